#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace drelko::tools {

// At most `limit` bytes from the start of the regular file named by `utf8Path` (UTF-8 on every
// system: on Windows the name is opened as UTF-16). None when it cannot be opened or read, or
// names no regular file (a directory, a device or a pipe: /dev/zero would never end).
std::optional<std::string> readRegularFile(const std::string& utf8Path, std::size_t limit);

}  // namespace drelko::tools
