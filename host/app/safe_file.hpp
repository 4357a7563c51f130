#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace drelko::host {

// Reading and replacing files in folders where anything may already sit at the name: a folder,
// a pipe, a link to a device or to somebody's document, left there by accident or on purpose.

// The bytes of `path` when it is itself a regular file (a link to one does not count) of at most
// `maxBytes`; none for anything else or on any failure. Never waits on a pipe or device and
// never reads more than `maxBytes` + 1 bytes.
std::optional<std::vector<std::byte>> readRegularFile(const std::filesystem::path& path,
                                                      std::size_t maxBytes);

// Puts `bytes` at `path` whole or not at all: they are written to a file created exclusively
// under a fresh name in the same folder, flushed, and renamed over `path`. A file or link at
// `path` is replaced, never written through. False on any failure, with nothing left behind.
bool replaceFile(const std::filesystem::path& path, std::span<const std::byte> bytes);

}  // namespace drelko::host
