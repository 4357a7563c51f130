#pragma once

#include <cstdint>
#include <string_view>

namespace drelko::engine {

// 32-bit FNV-1a over the text's UTF-16 code units (the text is given as UTF-8; a malformed
// byte counts as U+FFFD). For ASCII this equals FNV-1a over the bytes.
std::uint32_t fnv1a32(std::string_view utf8);
std::uint32_t fnv1a32(std::u16string_view utf16);

}  // namespace drelko::engine
