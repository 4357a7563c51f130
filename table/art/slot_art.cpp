/*
 * Chooses the mark for a pile's empty place and paints that place, and also paints the count of
 * deals left. slotMark only reads the game state, and its result is what paintSlot takes to draw
 * over the outline. Both painters size their image in device pixels and then scale the context by
 * dpr, so the drawing after that works in logical pixels.
 */
#include "table/art/slot_art.hpp"

#include <cmath>
#include <numbers>
#include <string>

#include "table/art/paint_text.hpp"
#include "table/art/paths.hpp"
#include "table/round_rect.hpp"

namespace drelko::table {

namespace {

int devicePixels(double logical, double dpr) {
    // A length of 85 at 1.25 gives 106.25 and so 106; a result below 1 becomes 1, so an image is
    // never empty.
    return std::max(1, static_cast<int>(std::lround(logical * dpr)));
}

}  // namespace

SlotMark slotMark(const engine::Game& game, int pile) {
    if (pile < 0 || pile >= static_cast<int>(game.piles.size())) return SlotMark::None;
    switch (game.piles[static_cast<std::size_t>(pile)].kind) {
        case engine::PileKind::Found:
            return game.mode == engine::Family::Spider ? SlotMark::King : SlotMark::Ace;
        case engine::PileKind::Tab:
            return game.mode == engine::Family::Klondike ? SlotMark::King : SlotMark::None;
        case engine::PileKind::Cell:
            return SlotMark::Free;
        case engine::PileKind::Stock: {
            if (game.mode != engine::Family::Klondike) return SlotMark::None;
            // The waste may span several piles, and one card in any of them is enough for the
            // recycle mark.
            const auto waste = game.pileRange(engine::PileKind::Waste);
            for (int p = waste.first; p < waste.first + waste.count; ++p) {
                if (!game.piles[static_cast<std::size_t>(p)].cards.empty()) {
                    return SlotMark::Recycle;
                }
            }
            return SlotMark::None;
        }
        case engine::PileKind::Waste:
            return SlotMark::None;
    }
    return SlotMark::None;
}

Surface paintSlot(SlotMark mark, int cw, int ch, double dpr, const CardFont* bold,
                  const CardFont* semiBold) {
    Surface image = newImage(devicePixels(cw, dpr), devicePixels(ch, dpr));
    const Context context = newContext(image.get());
    cairo_t* cr = context.get();
    cairo_scale(cr, dpr, dpr);

    // The 1.5 px outline reaches 0.75 px to either side of its path, so an inset of 1 keeps it
    // inside the image.
    roundRectPath(cr, 1, 1, cw - 2, ch - 2, cardRadius(cw));
    cairo_set_source_rgba(cr, 0, 0, 0, 0.12);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.28);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);

    const double cx = cw / 2.0;
    const double cy = ch / 2.0;
    switch (mark) {
        case SlotMark::Ace:
        case SlotMark::King:
            cairo_set_source_rgba(cr, 1, 1, 1, 0.3);
            drawText(cr, bold, mark == SlotMark::Ace ? "A" : "K", cx, cy, std::round(0.36 * cw),
                     TextAlign::Centre, TextBaseline::Middle);
            break;
        case SlotMark::Free:
            cairo_set_source_rgba(cr, 1, 1, 1, 0.3);
            drawText(cr, semiBold, "free", cx, cy, std::round(0.2 * cw), TextAlign::Centre,
                     TextBaseline::Middle);
            break;
        case SlotMark::Recycle:
            // Clockwise on screen from -0.4 rad round to 1.6 pi, leaving a gap at the upper
            // right.
            cairo_new_path(cr);
            // A full turn from -0.4 would end near 5.88 rad; 1.6 pi is about 5.03, which leaves a
            // gap of some 0.86 rad, or 49 degrees.
            cairo_arc(cr, cx, cy, 0.22 * cw, -0.4, 1.6 * std::numbers::pi);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
            cairo_set_line_width(cr, std::max(2.0, 0.06 * cw));
            cairo_stroke(cr);
            break;
        case SlotMark::None:
            break;
    }
    cairo_surface_flush(image.get());
    return image;
}

Surface paintDealsLeft(int count, int size, double dpr, const CardFont* bold) {
    // Twice the text size leaves room around the digits. A size below 1 counts as 1 here, so the
    // side is at least 2.
    const int side = 2 * std::max(1, size);
    Surface image = newImage(devicePixels(side, dpr), devicePixels(side, dpr));
    const Context context = newContext(image.get());
    cairo_t* cr = context.get();
    cairo_scale(cr, dpr, dpr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    drawText(cr, bold, std::to_string(count), side / 2.0, side / 2.0, size, TextAlign::Centre,
             TextBaseline::Middle);
    cairo_surface_flush(image.get());
    return image;
}

}  // namespace drelko::table
