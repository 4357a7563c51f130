#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace drelko::platform {

// File names travel as UTF-8 text on every system: GLib, SQLite and our own messages take them
// so. A path's plain string() would be the ANSI code page on Windows, and a path made from a
// plain string would read the text in it.
inline std::string utf8Text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

inline std::filesystem::path pathFromUtf8(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace drelko::platform
