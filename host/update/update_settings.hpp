#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/update/endpoint_address.hpp"
#include "host/update/update_manifest.hpp"

namespace drelko::host::update {

// How this build looks for its updates.
struct UpdateSettings {
    // The manifest's address: a path on the game portal ("/updates/drelko/linux.json") or a whole
    // address, possibly with placeholders (see expandEndpoint).
    std::string endpoint;
    // The maker's minisign public key: the Base64 text of its public-key file.
    std::string publicKey;
    std::string runningVersion;
    PlatformKey platform;

    EndpointValues endpointValues() const {
        return {runningVersion, platform.target, platform.arch, platform.bundleType};
    }
};

// The settings the program was built with (the DRELKO_UPDATE_* cache variables).
UpdateSettings builtInUpdateSettings();

// The built-in settings; in a debug build the key is replaced by DRELKO_UPDATE_PUBKEY when
// that is set, since the tests sign with keys of their own.
UpdateSettings updateSettingsFromEnvironment();

// How long after the hub's start the check runs.
inline constexpr unsigned kCheckDelayMs = 2500;

// Whether this run checks for updates: not under the developer switch or test automation,
// unless DRELKO_UPDATE_CHECK forces it ("1" on, "0" off).
bool checkWanted(bool developer, bool automation, std::optional<std::string_view> forced);

}  // namespace drelko::host::update
