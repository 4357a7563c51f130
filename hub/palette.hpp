#pragma once

#include <string>
#include <string_view>

#include "hub/json_text.hpp"

namespace drelko::hub {

// Five colours, each "#rrggbb". Only `base` is ever checked; the others pass through as given.
struct Palette {
    std::string base;
    std::string deep;
    std::string light;
    std::string accent;
    std::string glow;

    bool operator==(const Palette&) const = default;
};

// True for "#" and six hexadecimal digits, in either case.
bool isHexColour(std::string_view text);

// The palette of a JSON object; a colour that is missing or not text reads as "".
Palette paletteFromJson(const Json& object);

Json toJson(const Palette& palette);

}  // namespace drelko::hub
