#pragma once

// A release published on a game portal's data folder as the maker publishes one: the package, its
// minisign signature and the manifest under updates/drelko/; and a program installed in the
// versioned layout that updates itself.
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tests/host/signing_tools.hpp"
#include "tests/host/tar_builder.hpp"

namespace drelko::e2e {

inline constexpr const char* kManifestPath = "/updates/drelko/linux.json";
inline constexpr const char* kPackagePath = "/updates/drelko/drelko-0.4.0-linux-x86_64.tar.gz";

// Publishes version 0.4.0 holding `entries`, signed with `signer`, on the portal whose data
// folder is `portalData` and whose address is `base`.
inline void publishRelease(const std::filesystem::path& portalData, const std::string& base,
                           const std::vector<testing::TarEntry>& entries,
                           const testing::KeyPair& signer) {
    const std::filesystem::path folder = portalData / "updates/drelko";
    std::filesystem::create_directories(folder);
    const std::filesystem::path package = portalData / std::string(kPackagePath).substr(1);
    testing::writeTarGz(package, entries);
    const std::string signature = testing::fileText(testing::sign(package, signer));
    testing::writeFile(portalData / std::string(kManifestPath).substr(1),
                       R"({"version": "0.4.0", "notes": "Smoother deals.", )"
                       R"("pub_date": "2026-12-15T09:00:00Z", "platforms": {"linux-x86_64": )"
                       R"({"url": ")" +
                           base + kPackagePath + R"(", "signature": ")" +
                           testing::base64(signature) + R"("}}})");
}

// Puts `program` into `root` as version 0.3.0 of the versioned layout (a hard link where the
// file system allows, else a copy) with `current` pointing at it; the installed program's path.
inline std::filesystem::path installRunningVersion(const std::filesystem::path& root,
                                                   const std::filesystem::path& program) {
    const std::filesystem::path folder = root / "versions/0.3.0";
    std::filesystem::create_directories(folder);
    std::error_code ec;
    std::filesystem::create_hard_link(program, folder / "drelko", ec);
    if (ec) std::filesystem::copy_file(program, folder / "drelko");
    std::filesystem::create_directory_symlink("versions/0.3.0", root / "current");
    return folder / "drelko";
}

// A stand-in for the new version's program: it writes the arguments it was started with to
// `marker`, which proves it was started in the old one's place.
inline testing::TarEntry markerProgram(const std::filesystem::path& marker) {
    return testing::tarProgram("drelko", "printf '%s\\n' \"$@\" > '" + marker.string() + "'\n");
}

}  // namespace drelko::e2e
