#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace drelko::testing {

// Version 0.3.0 installed under `root` (a prefix's lib/drelko) in the versioned layout the updater
// switches: a stand-in program, a script that prints `says`, and `current` pointing at it.
inline void installRunningVersion(const std::filesystem::path& root, const std::string& says) {
    namespace fs = std::filesystem;
    const fs::path program = root / "versions/0.3.0/drelko";
    fs::create_directories(program.parent_path());
    std::ofstream(program, std::ios::binary) << "#!/bin/sh\necho " << says << "\n";
    fs::permissions(program, fs::perms::owner_all);
    fs::create_directory_symlink("versions/0.3.0", root / "current");
}

}  // namespace drelko::testing
