/*
 * Computes the table background on the CPU and writes it straight into the memory of a Cairo
 * image. Colours are floats from 0 to 1 until the end: each pixel takes its felt colour, then
 * grain, glow and vignette, and is packed into 32 bits last. What depends on the column alone is
 * worked out once before the pixel loop.
 */
#include "table/art/felt.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "table/art/grain.hpp"

namespace drelko::table {

namespace {

constexpr float kGrainOpacity = 0.09F;
constexpr float kGlowAlpha = 0.14F;
constexpr float kVignetteAlpha = 0.45F;
constexpr float kWarm[3] = {255 / 255.0F, 248 / 255.0F, 220 / 255.0F};

struct Colour {
    float c[3];
};

Colour unit(Rgb rgb) {
    return {{rgb.r / 255.0F, rgb.g / 255.0F, rgb.b / 255.0F}};
}

// Overlay of a grey source on the backdrop b, mixed in at the grain's opacity.
float grainOver(float b, float grey) {
    // Mid grey leaves b as it is in both branches; lighter grey brightens and darker grey darkens.
    // For b = 0.2 and grey = 1 the blend is 0.4, and the result 0.2 + 0.09 * 0.2 = 0.218.
    const float blended = b <= 0.5F ? 2 * b * grey : 1 - 2 * (1 - b) * (1 - grey);
    return b + kGrainOpacity * (blended - b);
}

std::uint32_t pack(const float c[3]) {
    const auto channel = [](float v) {
        // Clamping comes first, because a value above 1 would spill into the neighbouring channel.
        // Adding 0.5 makes the cast round to nearest.
        return static_cast<std::uint32_t>(std::clamp(v, 0.0F, 1.0F) * 255.0F + 0.5F);
    };
    return 0xFF000000U | channel(c[0]) << 16 | channel(c[1]) << 8 | channel(c[2]);
}

}  // namespace

Surface paintFelt(double W, double H, double dpr, const ThemeEntry& table) {
    // At least one pixel each way, so an empty window still gets a valid image.
    const int width = std::max(1, static_cast<int>(std::lround(W * dpr)));
    const int height = std::max(1, static_cast<int>(std::lround(H * dpr)));
    Surface image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    // Cairo requires a flush before its pixels are written directly, and the mark_dirty call after
    // the loop so that it notices the change.
    cairo_surface_flush(image.get());
    unsigned char* data = cairo_image_surface_get_data(image.get());
    const int stride = cairo_image_surface_get_stride(image.get());
    // A surface in an error state has no data; it is returned unpainted.
    if (!data) return image;

    const GrainTexture& grain = grainTexture();
    const Colour inner = unit(table.felt[0]);
    const Colour outer = unit(table.felt[1]);
    const auto far = static_cast<float>(std::max(W, H));
    const auto near = static_cast<float>(std::min(W, H));
    // For 1100 x 800 the felt reaches 825 and the glow 605, and the vignette runs from 280 over a
    // span of 600 to 880.
    const float feltReach = 0.75F * far;
    const float glowReach = 0.55F * far;
    const float vignetteFrom = 0.35F * near;
    const float vignetteSpan = 0.8F * far - vignetteFrom;
    const auto cx = static_cast<float>(W / 2);
    const auto scale = static_cast<float>(dpr);

    // Per column: the squared distance from the centre line and the grain column.
    std::vector<float> across(static_cast<std::size_t>(width));
    std::vector<int> grainColumn(static_cast<std::size_t>(width));
    for (int i = 0; i < width; ++i) {
        // Samples at the pixel's centre, in logical pixels: at dpr 2, column 3 lies at 1.75 and
        // uses grain column 1.
        const float lx = (static_cast<float>(i) + 0.5F) / scale;
        across[static_cast<std::size_t>(i)] = (lx - cx) * (lx - cx);
        // The mask wraps the grain and relies on kGrainSize being a power of two: 130 & 127 is 2.
        grainColumn[static_cast<std::size_t>(i)] =
            static_cast<int>(std::floor(lx)) & (kGrainSize - 1);
    }

    for (int j = 0; j < height; ++j) {
        const float ly = (static_cast<float>(j) + 0.5F) / scale;
        const float feltDown = ly - 0.4F * static_cast<float>(H);
        const float glowDown = ly - 0.3F * static_cast<float>(H);
        const float vignetteDown = ly - 0.5F * static_cast<float>(H);
        const std::uint8_t* grainRow =
            grain.data() + (static_cast<int>(std::floor(ly)) & (kGrainSize - 1)) * kGrainSize;
        // The stride is in bytes and may include padding, so the row is located before the cast to
        // 32-bit pixels.
        auto* row =
            reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(j) * stride);
        for (int i = 0; i < width; ++i) {
            const float dx2 = across[static_cast<std::size_t>(i)];
            const float tFelt = std::min(1.0F, std::sqrt(dx2 + feltDown * feltDown) / feltReach);
            const float tGlow = std::min(1.0F, std::sqrt(dx2 + glowDown * glowDown) / glowReach);
            // The lower clamp keeps the middle untouched: nearer than vignetteFrom the quotient is
            // negative.
            const float tVignette = std::clamp(
                (std::sqrt(dx2 + vignetteDown * vignetteDown) - vignetteFrom) / vignetteSpan, 0.0F,
                1.0F);
            const float grey = grainRow[grainColumn[static_cast<std::size_t>(i)]] / 255.0F;
            const float glow = kGlowAlpha * (1 - tGlow);
            const float keep = 1 - kVignetteAlpha * tVignette;
            float c[3];
            for (int k = 0; k < 3; ++k) {
                // The order matters: grain works on the bare felt, the glow then pulls toward the
                // warm colour, and the vignette scales the sum, down to 0.55 at full strength.
                float v = inner.c[k] + (outer.c[k] - inner.c[k]) * tFelt;
                v = grainOver(v, grey);
                v += (kWarm[k] - v) * glow;
                c[k] = v * keep;
            }
            row[i] = pack(c);
        }
    }
    cairo_surface_mark_dirty(image.get());
    return image;
}

}  // namespace drelko::table
