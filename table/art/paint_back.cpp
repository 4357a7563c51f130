/*
 * Paints a card back in layers: cream card with a dark edge, gradient field, lattice, optional
 * stars, centre mark. resolve first turns the back id into colours and a kind of centre, so the
 * painting steps need not know where the back came from. Sizes are fractions of the width, which
 * keeps the pattern in proportion; backPreview runs the same steps at a fixed size.
 */
#include "table/art/paint_back.hpp"

#include <algorithm>
#include <array>
#include <numbers>

#include "table/art/look_backs.hpp"
#include "table/art/paint_colour.hpp"
#include "table/art/paths.hpp"
#include "table/theme.hpp"

namespace drelko::table {

namespace {

constexpr Rgb kBorderCream = hexColour("#fdfcf7");
constexpr Rgb kBlack = hexColour("#000000");
constexpr Rgb kWhite = hexColour("#ffffff");
constexpr int kStarCount = 22;

// The colours and centre mark of the back being painted.
struct BackLook {
    std::array<Rgb, 2> felt;
    Rgb accent;
    // Borrowed from the LookBacks, which must outlive the painting.
    const LookBack* look = nullptr;  // set for a hub back: a motif in the centre
    bool starry = false;
};

BackLook resolve(std::string_view backId, const LookBacks& lookBacks) {
    // Registered looks are searched first, so one with the id of a built-in back takes its place.
    if (const LookBack* look = lookBacks.find(backId)) {
        return BackLook{look->felt, look->accent, look, false};
    }
    const ThemeEntry* entry = findTheme(cardBacks(), backId);
    // An unknown id falls back to the first built-in back, which relies on that list not being
    // empty.
    if (entry == nullptr) entry = &cardBacks().front();
    return BackLook{entry->felt, entry->accent, nullptr, entry->id == "starry"};
}

void paintLattice(cairo_t* cr, double w, double h, Rgb accent) {
    const double step = 0.16 * w;
    for (int k = 0;; ++k) {
        // Each start point on the top line sends one 45-degree line down-left and one down-right.
        // Starting at -h and running to w + h lets the slanted lines reach the bottom corners. For
        // 100 x 140 the step is 16 and there are 24 starts, from -140 to 228. The width must be
        // positive, or the loop would not advance.
        const double e = -h + k * step;
        if (e >= w + h) break;
        cairo_move_to(cr, e, 0);
        cairo_line_to(cr, e - h, h);
        cairo_move_to(cr, e, 0);
        cairo_line_to(cr, e + h, h);
    }
    cairo_set_line_width(cr, std::max(1.0, 0.02 * w));
    setSource(cr, accent, 0.25);
    // All lines go into a single stroke, so crossings do not come out darker than the lines.
    cairo_stroke(cr);
}

// 2 x 2 device-pixel stars at fixed places, whatever the size.
void paintStars(cairo_t* cr, int w, int h) {
    setSource(cr, kWhite, 0.9);
    for (int k = 0; k < kStarCount; ++k) {
        // The remainder wraps each place into the card: on 100 x 140, star 3 lands at (11, 19).
        cairo_rectangle(cr, (37 * k) % w, (53 * k) % h, 2, 2);
        cairo_fill(cr);
    }
}

void paintCentreMark(cairo_t* cr, double w, double h, const BackLook& back) {
    // Without a fresh path, the arc would be joined by a line to a point left over from earlier
    // drawing.
    cairo_new_path(cr);
    cairo_arc(cr, w / 2, h / 2, 0.2 * w, 0, 2 * std::numbers::pi);
    setSource(cr, back.accent, 0.9);
    cairo_fill(cr);

    // An open chevron pointing down, in the second felt colour: on 100 x 140 it runs (40, 62),
    // (50, 79), (60, 62).
    cairo_move_to(cr, w / 2 - 0.1 * w, h / 2 - 0.08 * w);
    cairo_line_to(cr, w / 2, h / 2 + 0.09 * w);
    cairo_line_to(cr, w / 2 + 0.1 * w, h / 2 - 0.08 * w);
    setSource(cr, back.felt[1]);
    cairo_set_line_width(cr, std::max(2.0, 0.05 * w));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

}  // namespace

Surface paintBack(std::string_view backId, int width, int height, const LookBacks& lookBacks) {
    const BackLook back = resolve(backId, lookBacks);
    Surface image = newImage(width, height);
    const Context context = newContext(image.get());
    cairo_t* cr = context.get();
    const double w = width;
    const double h = height;
    const double r = 0.09 * w;

    // The half-pixel offset centres the edge on the outermost pixels, so a one-pixel line stays
    // sharp and inside the image.
    roundRectPath(cr, 0.5, 0.5, w - 1, h - 1, r);
    setSource(cr, kBorderCream);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, std::max(1.0, 0.012 * w));
    setSource(cr, kBlack, 0.35);
    cairo_stroke(cr);

    const double inset = 0.07 * w;
    roundRectPath(cr, inset, inset, w - 2 * inset, h - 2 * inset, 0.7 * r);
    const Pattern field = linearGradient(0, 0, w, h);
    addStop(field.get(), 0, back.felt[0]);
    addStop(field.get(), 1, back.felt[1]);
    cairo_set_source(cr, field.get());
    // The field's path is kept because the clip below uses it.
    cairo_fill_preserve(cr);

    // Confines lattice and stars to the rounded field; the restore lifts the clip before the
    // centre is drawn.
    cairo_save(cr);
    cairo_clip(cr);
    paintLattice(cr, w, h, back.accent);
    if (back.starry) paintStars(cr, width, height);
    cairo_restore(cr);

    if (back.look != nullptr) {
        lookBacks.drawMotif(cr, back.look->motif, w / 2, h / 2, 0.26 * w, back.look->light,
                            back.look->accent);
    } else {
        paintCentreMark(cr, w, h, back);
    }
    // Completes pending drawing, so the pixels can be read directly.
    cairo_surface_flush(image.get());
    return image;
}

Surface backPreview(std::string_view backId, const LookBacks& lookBacks) {
    return paintBack(backId, kBackPreviewWidth, kBackPreviewHeight, lookBacks);
}

}  // namespace drelko::table
