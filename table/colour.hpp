#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace drelko::table {

// An opaque colour, 8 bits per channel.
struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    friend constexpr bool operator==(Rgb, Rgb) = default;
};

// "#rrggbb" (either case) as a colour; anything else is none.
constexpr std::optional<Rgb> parseHex(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    int channels[3] = {0, 0, 0};
    for (std::size_t i = 1; i < 7; ++i) {
        const char c = text[i];
        int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        channels[(i - 1) / 2] = channels[(i - 1) / 2] * 16 + digit;
    }
    return Rgb{static_cast<std::uint8_t>(channels[0]), static_cast<std::uint8_t>(channels[1]),
               static_cast<std::uint8_t>(channels[2])};
}

// A colour written in code as "#rrggbb"; a malformed literal does not compile.
consteval Rgb hexColour(std::string_view text) {
    const auto colour = parseHex(text);
    if (!colour) throw "not a #rrggbb colour";
    return *colour;
}

// The colour as "#rrggbb" in lower case.
std::string toHex(Rgb colour);

}  // namespace drelko::table
