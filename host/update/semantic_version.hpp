#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drelko::host::update {

// A release number "MAJOR.MINOR.PATCH", optionally with a pre-release ("-rc.1") and build
// metadata ("+linux"), ordered by semantic-version precedence: numbers compare as numbers (0.10.0
// is newer than 0.3.0), a pre-release comes before its release, and build metadata is ignored.
struct SemanticVersion {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::vector<std::string> preRelease;  // dot-separated identifiers, empty for a release

    std::strong_ordering operator<=>(const SemanticVersion& other) const;
    bool operator==(const SemanticVersion& other) const {
        return (*this <=> other) == std::strong_ordering::equal;
    }
};

// The version a text spells, or none when it is not a semantic version (leading zeros, empty
// identifiers and characters outside [0-9A-Za-z-] are refused).
std::optional<SemanticVersion> parseVersion(std::string_view text);

}  // namespace drelko::host::update
