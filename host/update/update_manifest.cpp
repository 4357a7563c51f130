/*
 * Turns the update endpoint's HTTP answer into an offer, "nothing newer" or a failure with its
 * message. readManifest checks in a fixed order, and the first failing check decides the answer:
 * status and JSON, offered version, date, running version, and then, for a newer release alone,
 * the package with its address and signature. A release that is not newer therefore needs no
 * package for this platform. describe turns the answer into the status text.
 */
#include "host/update/update_manifest.hpp"

#include <array>
#include <optional>

#include "engine/json_text.hpp"
#include "host/update/semantic_version.hpp"

namespace drelko::host::update {
namespace {

using Json = nlohmann::ordered_json;

// Digits at text[from, from + count) as a number, or -1.
int digits(std::string_view text, std::size_t from, std::size_t count) {
    if (from + count > text.size()) return -1;
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        // One character that is no digit fails the whole field; the callers' lower bounds then
        // refuse the -1.
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// By these rules 2024 and 2000 are leap years, 1900 is not.
bool leapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// `month` must be 1 to 12, as it indexes the table.
int daysIn(int year, int month) {
    static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leapYear(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

// The package entry for this platform: the own package form first, then the bare key, then any
// other form.
const Json* platformEntry(const Json& platforms, const PlatformKey& platform) {
    // Without an object there is no entry, and the caller falls back to the manifest's top level.
    // A pointer returned from here refers into `platforms` and lives no longer than it does.
    if (!platforms.is_object()) return nullptr;
    const std::string prefix = platform.prefix();
    const std::array preferred{prefix + "-" + platform.bundleType, prefix};
    // For Linux this tries "linux-x86_64-tar.gz", then "linux-x86_64".
    for (const std::string& key : preferred) {
        const auto found = platforms.find(key);
        if (found != platforms.end()) return &*found;
    }
    // ordered_json keeps the document's order, so the first fitting key in the manifest wins.
    for (const auto& [key, entry] : platforms.items()) {
        if (key.starts_with(prefix + "-")) return &entry;
    }
    return nullptr;
}

// An empty text counts as a missing one, so both get the same failure message.
std::optional<std::string> nonEmptyText(const Json& object, std::string_view key) {
    auto text = engine::textMember(object, key);
    if (!text || text->empty()) return std::nullopt;
    return text;
}

}  // namespace

// Checks the separators at their fixed columns, then the ranges, then the optional fraction and
// the required zone. The shortest valid text has 20 characters: 19 for date and time and one for
// "Z".
bool isRfc3339(std::string_view text) {
    // YYYY-MM-DDTHH:MM:SS
    if (text.size() < 20 || text[4] != '-' || text[7] != '-' || text[13] != ':' ||
        text[16] != ':') {
        return false;
    }
    if (text[10] != 'T' && text[10] != 't' && text[10] != ' ') return false;
    const int year = digits(text, 0, 4);
    const int month = digits(text, 5, 2);
    const int day = digits(text, 8, 2);
    const int hour = digits(text, 11, 2);
    const int minute = digits(text, 14, 2);
    const int second = digits(text, 17, 2);
    // The month is tested before daysIn uses it as an index. 2023-02-29 is refused here,
    // 2024-02-29 passes.
    if (year < 0 || month < 1 || month > 12 || day < 1 || day > daysIn(year, month)) return false;
    // A leap second may be written as :60.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 60) {
        return false;
    }
    std::size_t at = 19;
    if (text[at] == '.') {
        const std::size_t start = ++at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
        // A point needs at least one digit after it.
        if (at == start) return false;
    }
    if (at >= text.size()) return false;
    if (text[at] == 'Z' || text[at] == 'z') return at + 1 == text.size();
    if (text[at] != '+' && text[at] != '-') return false;
    // An offset such as "+01:00" takes exactly six characters, sign included, and must end the
    // text.
    if (text.size() != at + 6 || text[at + 3] != ':') return false;
    const int offsetHours = digits(text, at + 1, 2);
    const int offsetMinutes = digits(text, at + 4, 2);
    return offsetHours >= 0 && offsetHours <= 23 && offsetMinutes >= 0 && offsetMinutes <= 59;
}

CheckAnswer readManifest(const platform::HttpAnswer& answer, std::string_view runningVersion,
                         const PlatformKey& platform) {
    const CheckFailure invalid{std::string(kNoValidRelease)};
    if (!answer.ok()) return invalid;
    const auto manifest = engine::readJson(answer.body);
    if (!manifest || !manifest->is_object()) return invalid;
    const auto offered = engine::textMember(*manifest, "version");
    const auto offeredVersion = offered ? parseVersion(*offered) : std::nullopt;
    if (!offeredVersion) return invalid;
    std::string date;
    if (const auto found = manifest->find("pub_date"); found != manifest->end()) {
        // A value that is not text is shown as its JSON, so a `pub_date` of 5 ends the message
        // with "5".
        const std::string shown = found->is_string() ? found->get<std::string>() : found->dump();
        if (!found->is_string() || !isRfc3339(shown)) {
            return CheckFailure{"invalid value for `pub_date`: " + shown};
        }
        date = shown;
    }
    const auto running = parseVersion(runningVersion);
    if (!running) {
        return CheckFailure{"the running version `" + std::string(runningVersion) +
                            "` is not a semantic version"};
    }
    // Equal precedence is not newer either: 1.2.0+b is no update for 1.2.0.
    if (!(*offeredVersion > *running)) return NoUpdate{};

    // The package: this platform's entry, or the one at the top for the platform that asked.
    const Json* package = nullptr;
    if (const auto platforms = manifest->find("platforms"); platforms != manifest->end()) {
        package = platformEntry(*platforms, platform);
    }
    // One of the two fields is enough to choose the top level, so a manifest with only a `url`
    // there is reported as lacking its signature, not its package.
    if (package == nullptr) {
        if (manifest->contains("url") || manifest->contains("signature")) {
            package = &*manifest;
        } else {
            return CheckFailure{"the release has no package for " + platform.prefix()};
        }
    }
    const auto url = nonEmptyText(*package, "url");
    if (!url) return CheckFailure{std::string(kNoUrl)};
    const auto signature = nonEmptyText(*package, "signature");
    if (!signature) return CheckFailure{std::string(kNoSignature)};

    UpdateOffer offer;
    offer.currentVersion = std::string(runningVersion);
    // The text as the manifest spells it, build metadata included; the parsed form serves only the
    // comparison.
    offer.version = *offered;
    offer.date = date;
    // Notes come from the top level even when the package is an entry of `platforms`.
    offer.body = engine::textMember(*manifest, "notes").value_or("");
    offer.url = *url;
    offer.signature = *signature;
    offer.rawJson = *manifest;
    return offer;
}

std::string describe(const CheckAnswer& answer) {
    if (std::holds_alternative<NoUpdate>(answer)) return "current";
    if (const auto* failure = std::get_if<CheckFailure>(&answer)) {
        return "error: " + failure->message;
    }
    return "update " + std::get<UpdateOffer>(answer).version;
}

}  // namespace drelko::host::update
