#pragma once

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "table/art/font.hpp"
#include "table/art/paint_colour.hpp"

namespace drelko::table::test {

// One pixel of an ARGB32 image, not premultiplied.
struct Pixel {
    int r = 0;
    int g = 0;
    int b = 0;
    int a = 0;
};

// The pixel that covers the point (x, y).
inline Pixel pixelAt(cairo_surface_t* image, double px, double py) {
    const int x = static_cast<int>(px);
    const int y = static_cast<int>(py);
    cairo_surface_flush(image);
    const unsigned char* row =
        cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
    std::uint32_t argb = 0;
    std::memcpy(&argb, row + 4 * x, sizeof argb);
    const int a = static_cast<int>(argb >> 24);
    const auto unpremultiply = [a](std::uint32_t c) {
        return a == 0 ? 0
                      : static_cast<int>((c * 255 + static_cast<std::uint32_t>(a) / 2) /
                                         static_cast<std::uint32_t>(a));
    };
    return Pixel{unpremultiply((argb >> 16) & 0xff), unpremultiply((argb >> 8) & 0xff),
                 unpremultiply(argb & 0xff), a};
}

// True when the pixel is opaque and each channel is within `tolerance` of the colour.
inline bool near(Pixel p, Rgb colour, int tolerance = 2) {
    return p.a == 255 && std::abs(p.r - colour.r) <= tolerance &&
           std::abs(p.g - colour.g) <= tolerance && std::abs(p.b - colour.b) <= tolerance;
}

// The colour `top` at `alpha` over `under`, as an opaque colour.
inline Rgb over(Rgb top, double alpha, Rgb under) {
    const auto mix = [alpha](int t, int u) {
        return static_cast<std::uint8_t>(t * alpha + u * (1 - alpha) + 0.5);
    };
    return Rgb{mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b)};
}

inline std::filesystem::path fontsFolder() {
    return std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "resources" / "fonts";
}

inline std::optional<CardFont> loadBoldFont() {
    const auto bytes = readFontFile(fontsFolder() / "Fredoka_700Bold.ttf");
    if (!bytes) return std::nullopt;
    return loadCardFont(*bytes);
}

}  // namespace drelko::table::test
