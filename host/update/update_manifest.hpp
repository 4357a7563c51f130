#pragma once

#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/http_client.hpp"

namespace drelko::host::update {

// The messages a check ends with when the manifest cannot be used.
inline constexpr std::string_view kNoValidRelease =
    "Could not fetch a valid release JSON from the remote";
inline constexpr std::string_view kNoUrl = "the `url` field was not set on the updater response";
inline constexpr std::string_view kNoSignature =
    "the `signature` field was not set on the updater response";

// Which package fits this program: the operating system and processor ("linux", "x86_64") and
// the package form ("tar.gz"), as the manifest's `platforms` keys name them.
struct PlatformKey {
    std::string target;
    std::string arch;
    std::string bundleType;

    // "<target>-<arch>": the start of every fitting key.
    std::string prefix() const { return target + "-" + arch; }
};

// A newer release on offer: what the check answers when there is one.
struct UpdateOffer {
    std::string currentVersion;
    std::string version;
    std::string date;  // `pub_date` as given (RFC 3339), empty when absent
    std::string body;  // `notes`
    std::string url;   // the package for this platform
    // The minisign signature of the package: the Base64 text of its signature file.
    std::string signature;
    nlohmann::ordered_json rawJson;
};

// Nothing newer than the running version.
struct NoUpdate {};

// Why a check failed, as the status shows it after "error: ".
struct CheckFailure {
    std::string message;
};

using CheckAnswer = std::variant<NoUpdate, UpdateOffer, CheckFailure>;

// Reads the endpoint's answer: a newer release with this platform's package, nothing newer, or
// the failure. An answer that is not a 2xx, not a JSON object or lacks a semantic `version` is
// kNoValidRelease; a `pub_date` that is not RFC 3339 is "invalid value for `pub_date`: <value>";
// a newer release without a package for this platform, or whose package lacks `url` or
// `signature`, is a failure too. The package is the entry of `platforms` whose key is the
// platform prefix, optionally followed by "-" and a package form (the own form preferred), or
// else the top-level `url` and `signature`.
CheckAnswer readManifest(const platform::HttpAnswer& answer, std::string_view runningVersion,
                         const PlatformKey& platform);

// Whether a text is an RFC 3339 date and time ("2026-11-28T00:00:00Z", "…T09:30:00.5+01:00").
bool isRfc3339(std::string_view text);

// The status line a check ends with on its own: "current", "error: <message>", or for an offer
// "update <version>".
std::string describe(const CheckAnswer& answer);

}  // namespace drelko::host::update
