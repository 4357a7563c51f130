/*
 * Parses version texts and orders the results by precedence. parseVersion takes a text apart from
 * its end: the build metadata is checked and cut off, then the pre-release, and what remains must
 * be exactly three numbers. The comparison builds on those checks, since it orders numeric
 * identifiers by their length and so needs them free of leading zeros.
 */
#include "host/update/semantic_version.hpp"

#include <algorithm>
#include <charconv>

namespace drelko::host::update {
namespace {

bool isDigits(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

bool isIdentifier(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               c == '-';
    });
}

// A numeric part: digits without a leading zero (except "0" itself) that fit 64 bits.
std::optional<std::uint64_t> number(std::string_view text) {
    if (!isDigits(text) || (text.size() > 1 && text.front() == '0')) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A value beyond 64 bits comes back as an error, so 18446744073709551616 is refused instead of
    // wrapping to 0.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Empty pieces are kept: "1..2" gives "1", "" and "2", and an empty text gives one empty piece.
// The checks on each piece therefore also refuse leading, doubled and trailing separators. The
// pieces are views into the caller's text.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    while (true) {
        const auto at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

// Pre-release identifiers: numeric ones compare as numbers and sort before alphanumeric ones.
std::strong_ordering compareIdentifier(std::string_view a, std::string_view b) {
    const bool numericA = isDigits(a);
    const bool numericB = isDigits(b);
    if (numericA && numericB) {
        // Without leading zeros the longer run of digits is the larger number, so "9" sorts before
        // "10" without conversion or a size limit. At equal length, text order is number order.
        if (a.size() != b.size()) return a.size() <=> b.size();
        return a.compare(b) <=> 0;
    }
    if (numericA != numericB)
        return numericA ? std::strong_ordering::less : std::strong_ordering::greater;
    return a.compare(b) <=> 0;
}

}  // namespace

std::strong_ordering SemanticVersion::operator<=>(const SemanticVersion& other) const {
    if (const auto order = major <=> other.major; order != 0) return order;
    if (const auto order = minor <=> other.minor; order != 0) return order;
    if (const auto order = patch <=> other.patch; order != 0) return order;
    // A release outranks every pre-release of the same number.
    if (preRelease.empty() || other.preRelease.empty()) {
        // At least one side is empty here, so equal sizes mean that both are releases.
        return other.preRelease.size() == preRelease.size() ? std::strong_ordering::equal
               : preRelease.empty()                         ? std::strong_ordering::greater
                                                            : std::strong_ordering::less;
    }
    const std::size_t shared = std::min(preRelease.size(), other.preRelease.size());
    for (std::size_t i = 0; i < shared; ++i) {
        if (const auto order = compareIdentifier(preRelease[i], other.preRelease[i]); order != 0) {
            return order;
        }
    }
    // The shared identifiers are equal, so the longer list ranks higher: "rc" comes before "rc.1".
    return preRelease.size() <=> other.preRelease.size();
}

std::optional<SemanticVersion> parseVersion(std::string_view text) {
    // Build metadata names a build, not a release: it is checked and then set aside.
    if (const auto plus = text.find('+'); plus != std::string_view::npos) {
        for (const auto identifier : split(text.substr(plus + 1), '.')) {
            if (!isIdentifier(identifier)) return std::nullopt;
        }
        // Cut before the search for a dash, because build metadata may hold one: "1.2.3+a-b" has
        // no pre-release.
        text = text.substr(0, plus);
    }
    SemanticVersion version;
    if (const auto dash = text.find('-'); dash != std::string_view::npos) {
        for (const auto identifier : split(text.substr(dash + 1), '.')) {
            if (!isIdentifier(identifier)) return std::nullopt;
            // Only all-digit identifiers are held to this: "01" is refused, "0a" passes.
            if (isDigits(identifier) && identifier.size() > 1 && identifier.front() == '0') {
                return std::nullopt;
            }
            version.preRelease.emplace_back(identifier);
        }
        text = text.substr(0, dash);
    }
    // Signs, spaces and a fourth part all fail below, by count or by number().
    const auto parts = split(text, '.');
    if (parts.size() != 3) return std::nullopt;
    const auto major = number(parts[0]);
    const auto minor = number(parts[1]);
    const auto patch = number(parts[2]);
    if (!major || !minor || !patch) return std::nullopt;
    version.major = *major;
    version.minor = *minor;
    version.patch = *patch;
    return version;
}

}  // namespace drelko::host::update
