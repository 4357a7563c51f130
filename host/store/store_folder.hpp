#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace drelko::host {

// The folder that holds the store: `overrideDir` (the DRELKO_DATA_DIR environment variable) when
// it is set and not empty, else "drelko" inside the user's data folder.
std::filesystem::path storeFolderFrom(std::optional<std::string_view> overrideDir,
                                      std::string_view userDataDir);

// The same for this process: DRELKO_DATA_DIR, else the platform's per-user data folder
// ($XDG_DATA_HOME or ~/.local/share on Linux, %LOCALAPPDATA% on Windows) + "/drelko".
std::filesystem::path storeFolder();

}  // namespace drelko::host
