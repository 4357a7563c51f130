#include "host/update/update_settings.hpp"

#include <cstdlib>

#ifndef DRELKO_UPDATE_ENDPOINT
#error "DRELKO_UPDATE_ENDPOINT is set by the build"
#endif
#ifndef DRELKO_UPDATE_PUBKEY
#error "DRELKO_UPDATE_PUBKEY is set by the build"
#endif
#ifndef DRELKO_VERSION
#error "DRELKO_VERSION is set by the build"
#endif

namespace drelko::host::update {

UpdateSettings builtInUpdateSettings() {
    UpdateSettings settings;
    settings.endpoint = DRELKO_UPDATE_ENDPOINT;
    settings.publicKey = DRELKO_UPDATE_PUBKEY;
    settings.runningVersion = DRELKO_VERSION;
#ifdef _WIN32
    settings.platform = {"windows", "x86_64", "nsis"};
#else
    settings.platform = {"linux", "x86_64", "tar.gz"};
#endif
    return settings;
}

UpdateSettings updateSettingsFromEnvironment() {
    UpdateSettings settings = builtInUpdateSettings();
#ifndef NDEBUG
    // Tests sign their releases with keys of their own. A release build trusts its built-in key
    // alone: whoever can set a player's environment must not be able to choose what it installs.
    if (const char* key = std::getenv("DRELKO_UPDATE_PUBKEY"); key != nullptr && *key != '\0') {
        settings.publicKey = key;
    }
#endif
    return settings;
}

bool checkWanted(bool developer, bool automation, std::optional<std::string_view> forced) {
    if (forced == "1") return true;
    if (forced == "0") return false;
    return !developer && !automation;
}

}  // namespace drelko::host::update
