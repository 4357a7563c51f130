#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/update/package_install.hpp"

namespace drelko::host::update {

// The arguments the Windows installer is started with: /P is the passive mode of the game's NSIS
// script (its progress shows, it asks nothing, and it starts the new version when it finishes);
// NSIS's own /S would show nothing at all.
inline constexpr const char* kInstallerPassiveSwitch = "/P";

// Hands the program over to what the update put in place, once the window has closed and the
// run is stored. On Linux the new version replaces this process (exec, with this run's
// arguments after its own path: no shell is involved); on Windows the installer starts in
// passive mode and this process ends. On Linux it returns only when the new version could not
// start; why not, or none once the installer runs.
std::optional<std::string> handOver(const Handover& handover, const std::vector<std::string>& args);

}  // namespace drelko::host::update
