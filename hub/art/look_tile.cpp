/*
 * Paints a tile from back to front: gradient card, optional gold frame, faint scattered motifs,
 * then one large motif. Palette texts become colours through colourOf, and the motifs come from
 * drawMotif, so both follow its rules for unknown names. The whole painting sits between a save
 * and a restore.
 */
#include "hub/art/look_tile.hpp"

#include <algorithm>

#include "hub/art/motif.hpp"
#include "table/art/paint_colour.hpp"
#include "table/art/paint_handles.hpp"
#include "table/art/paths.hpp"

namespace drelko::hub {

namespace {

constexpr double kFaintOpacity = 0.18;

}  // namespace

bool hasGoldFrame(std::string_view style) {
    return style == "deluxe" || style == "supporter";
}

void paintLookTile(cairo_t* cr, double width, double height, const Palette& palette,
                   std::string_view motif, std::string_view style) {
    const double w = width;
    const double h = height;
    const double side = std::min(w, h);
    cairo_save(cr);

    // 1. The gradient card.
    table::roundRectPath(cr, 0, 0, w, h, 0.16 * side);
    // The gradient's axis runs from the top left corner to the bottom right one.
    const table::Pattern gradient = table::linearGradient(0, 0, w, h);
    table::addStop(gradient.get(), 0, colourOf(palette.base));
    table::addStop(gradient.get(), 1, colourOf(palette.deep));
    cairo_set_source(cr, gradient.get());
    cairo_fill(cr);

    // 2. The gold frame of the special styles.
    if (hasGoldFrame(style)) {
        table::roundRectPath(cr, 2, 2, w - 4, h - 4, 0.14 * side);
        table::setSource(cr, colourOf(kGoldLight));
        // A tile 100 wide gets a line of 5; from 40 down the width stays at 2.
        cairo_set_line_width(cr, std::max(2.0, 0.05 * w));
        cairo_stroke(cr);
    }

    // 3. Six faint motifs at fixed places, not clipped to the card.
    const table::Rgb light = colourOf(palette.light);
    for (int a = 0; a < 6; ++a) {
        // The remainders scatter the motifs without randomness: a = 3 gives 111 % 100 = 11 and 183
        // % 100 = 83, so 0.11 w and 0.83 h.
        const double x = ((37 * a) % 100) / 100.0 * w;
        const double y = ((61 * a) % 100) / 100.0 * h;
        drawMotif(cr, motif, x, y, 0.12 * w, light, light, kFaintOpacity);
    }

    // 4. The large motif.
    drawMotif(cr, motif, w / 2, h / 2, 0.3 * side, light, colourOf(palette.accent));
    cairo_restore(cr);
}

}  // namespace drelko::hub
