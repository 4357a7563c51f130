#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace drelko::host::update {

// Bounds on what one package may unpack to, so that a small archive cannot fill the disk.
struct UnpackLimits {
    std::uintmax_t maxBytes = std::uintmax_t{1} << 30;
    std::size_t maxEntries = 10'000;
};

// Unpacks a tar archive (gzip- or xz-compressed) into the empty folder `into`, with libarchive.
// Only folders, regular files and symbolic links that point inside `into` are taken; an entry
// with an absolute path, a ".." segment, a link out of the folder, a hard link or a device is
// refused, and so is the whole archive with it. Permission bits are kept (the program stays
// executable), owners are not. None on success, else why not; on failure what was unpacked stays
// for the caller to remove.
std::optional<std::string> unpackPackage(const std::filesystem::path& archive,
                                         const std::filesystem::path& into,
                                         const UnpackLimits& limits = {});

// Whether an archive entry's path stays inside the folder it is unpacked into: relative, with no
// "..", "." or empty segment.
bool staysInside(std::string_view entryPath);

// Whether a symbolic link at `entryPath` pointing at `target` resolves inside the folder.
bool linkStaysInside(std::string_view entryPath, std::string_view target);

}  // namespace drelko::host::update
