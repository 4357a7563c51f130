/*
 * Fills an update endpoint's placeholders and turns a portal path into a whole address. The
 * expansion walks the text once from left to right, at each position either putting an encoded
 * value in place of a placeholder or copying one character. The functions keep no state and return
 * new strings.
 */
#include "host/update/endpoint_address.hpp"

#include <array>
#include <cctype>
#include <utility>

namespace drelko::host::update {
namespace {

std::string percentEncoded(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : value) {
        // The unsigned byte keeps values above 127 from becoming negative, which std::isalnum does
        // not accept. A '+' is 0x2B, so its halves 2 and 11 give "%2B".
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        }
    }
    return out;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string expandEndpoint(std::string_view endpoint, const EndpointValues& values) {
    const std::array<std::pair<std::string_view, const std::string*>, 4> names{{
        {"current_version", &values.currentVersion},
        {"target", &values.target},
        {"arch", &values.arch},
        {"bundle_type", &values.bundleType},
    }};
    std::string out;
    std::size_t at = 0;
    while (at < endpoint.size()) {
        bool replaced = false;
        for (const auto& [name, value] : names) {
            const std::string plain = "{{" + std::string(name) + "}}";
            const std::string encoded = "%7B%7B" + std::string(name) + "%7D%7D";
            for (const std::string& form : {plain, encoded}) {
                // Near the end substr returns fewer characters than the form has, and the size
                // test in sameIgnoringCase then rejects it.
                const auto candidate = endpoint.substr(at, form.size());
                if (sameIgnoringCase(candidate, form)) {
                    out += percentEncoded(*value);
                    // Going past the placeholder leaves the inserted value unscanned, so a value
                    // is never expanded again.
                    at += form.size();
                    replaced = true;
                    break;
                }
            }
            if (replaced) break;
        }
        // An unknown name such as "{{other}}" is copied as it stands.
        if (!replaced) out += endpoint[at++];
    }
    return out;
}

std::string endpointAddress(std::string_view endpoint, std::string_view portalBase) {
    if (endpoint.starts_with('/')) return std::string(portalBase) + std::string(endpoint);
    return std::string(endpoint);
}

}  // namespace drelko::host::update
