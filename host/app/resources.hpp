#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drelko::host {

// Where the packaged resources live inside the executable.
inline constexpr std::string_view kResourceRoot = "/app/drelko/";

// The bytes of a packaged resource ("fonts/Fredoka_700Bold.ttf", "css/game.css"), or none.
std::optional<std::vector<std::byte>> packagedBytes(std::string_view path);

// The resource path of a packaged file.
std::string resourcePath(std::string_view path);

}  // namespace drelko::host
