#pragma once

#include <gio/gio.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

#include "host/update/update_manifest.hpp"

namespace drelko::host::update {

// Where an update goes and where it may come from.
struct InstallPlace {
    std::filesystem::path executable;  // the running program
    std::filesystem::path downloads;   // a folder of the player's data for the package in transit
    std::string portalBase;            // packages come from this origin only
};

// What starts once the update is in place: on Linux the new version's program, on Windows the
// verified installer.
struct Handover {
    std::filesystem::path program;
};

// The whole installation of an offered update, blocking: the package is fetched from the portal
// into a temporary file under `place.downloads` (at most 200 MiB), checked against the minisign
// `publicKey`, and installed. A package that fails the check is deleted and nothing is
// installed. On Linux the running program must sit in the versioned layout (versioned_install);
// on Windows the installer is kept for the handover. The handover, or why not.
std::variant<Handover, std::string> downloadAndInstall(const UpdateOffer& offer,
                                                       std::string_view publicKey,
                                                       const InstallPlace& place,
                                                       GCancellable* cancellable);

}  // namespace drelko::host::update
