#pragma once

#include <cairo.h>

#include <string_view>

#include "hub/palette.hpp"

namespace drelko::hub {

// The gold of a special tile's frame and of golden effects' light colour.
inline constexpr std::string_view kGoldLight = "#ffe48a";

// True for the tile styles that carry a gold frame: "deluxe" and "supporter".
bool hasGoldFrame(std::string_view style);

// Paints the look tile of a season or hub look over (0, 0)-(width, height), in logical units
// (scale the context first for a denser image): a rounded rectangle with a `base` to `deep`
// gradient, a gold frame for "deluxe" and "supporter", six faint motifs in `light` at fixed
// places and the large motif in `light` and `accent` in the middle. An unknown motif leaves the
// gradient and frame only. The context's drawing state is unchanged afterwards.
void paintLookTile(cairo_t* cr, double width, double height, const Palette& palette,
                   std::string_view motif, std::string_view style);

}  // namespace drelko::hub
