#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

namespace drelko::host::update {

// An installation that can update itself on Linux keeps each version in its own folder and
// points at the one in use with a symbolic link:
//
//     <root>/versions/0.3.0/drelko     (and whatever else the package holds)
//     <root>/versions/0.4.0/drelko
//     <root>/current -> versions/0.4.0
//
// (<root> is typically <prefix>/lib/drelko, with <prefix>/bin/drelko linking to
// <root>/current/drelko.) A new version is unpacked beside the others and switched in by renaming
// a fresh link over `current`, which the system does in one step: a crash leaves one version or
// the other in use, never neither.
inline constexpr std::string_view kProgramFile = "drelko";

struct InstallLayout {
    std::filesystem::path root;
    std::filesystem::path runningFolder;  // <root>/versions/<running version>
};

// The layout the program at `executable` runs in, or why it cannot update itself (a program
// run from its build folder, say).
std::variant<InstallLayout, std::string> layoutOf(const std::filesystem::path& executable);

// Unpacks the verified package as `version` beside the running version and switches `current`
// to it; the new program's path, or why not. Whatever fails, the running version and the
// `current` link stay as they were and nothing half-unpacked is left behind.
std::variant<std::filesystem::path, std::string> installVersion(
    const InstallLayout& layout, const std::filesystem::path& package, std::string_view version);

}  // namespace drelko::host::update
