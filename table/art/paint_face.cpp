/*
 * Draws playing-card faces with Cairo, laid out in shares of the card's width and height. The
 * steps pass one Face along, which carries the context and the measures, and paint over each
 * other: body, then a panel for ranks above 10, then index and suit marks. One paintFace runs the
 * whole sequence on a new image. The other copies a ready blank and adds only the marks, so a deck
 * shares the gradients and hatching painted by faceBlanks.
 */
#include "table/art/paint_face.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "table/art/paint_text.hpp"
#include "table/art/paths.hpp"

namespace drelko::table {

namespace {

constexpr Rgb kWhite = hexColour("#ffffff");
constexpr Rgb kBlack = hexColour("#000000");
constexpr Rgb kCream = hexColour("#f1ece0");
constexpr Rgb kCrownGold = hexColour("#ffcf4a");

// What every step of a face shares.
struct Face {
    cairo_t* cr;
    const CardFont* font;
    int suit;
    // 1 is the Ace and 13 the King; blanks pass 0, since the body and panel steps do not read it.
    int rank;
    double w;
    double h;
    bool red;
    Rgb ink;
};

void fillGlyph(const Face& f, double cx, double cy, double size, Rgb colour, double alpha = 1.0) {
    suitPath(f.cr, f.suit, cx, cy, size);
    setSource(f.cr, colour, alpha);
    cairo_fill(f.cr);
}

void paintBody(const Face& f) {
    const double r = 0.09 * f.w;
    // Cairo centres a stroke on its path, so the half-pixel inset keeps a 1 px border wholly
    // inside the image.
    roundRectPath(f.cr, 0.5, 0.5, f.w - 1, f.h - 1, r);
    const Pattern body = linearGradient(0, 0, f.w, f.h);
    addStop(body.get(), 0, kWhite);
    addStop(body.get(), 1, kCream);
    cairo_set_source(f.cr, body.get());
    cairo_fill_preserve(f.cr);
    cairo_set_line_width(f.cr, std::max(1.0, 0.012 * f.w));
    setSource(f.cr, kBlack, 0.35);
    cairo_stroke(f.cr);

    const double inset = 0.035 * f.w;
    roundRectPath(f.cr, inset, inset, f.w - 2 * inset, f.h - 2 * inset, 0.7 * r);
    cairo_set_line_width(f.cr, std::max(0.6, 0.008 * f.w));
    if (f.red) {
        setSource(f.cr, kRedInk, 0.14);
    } else {
        setSource(f.cr, kBlackInk, 0.12);
    }
    cairo_stroke(f.cr);
}

void paintIndex(const Face& f) {
    // The label "10" has two characters and gets a smaller size: 34 px on a card 100 px wide,
    // where other ranks get 38.
    const double px = std::round((f.rank == 10 ? 0.34 : 0.38) * f.w);
    setSource(f.cr, f.ink);
    drawText(f.cr, f.font, rankLabel(f.rank), 0.07 * f.w, 0.035 * f.h, px, TextAlign::Left,
             TextBaseline::Top);
    fillGlyph(f, 0.78 * f.w, 0.11 * f.h, 0.26 * f.w, f.ink);
}

void paintPip(const Face& f) {
    const bool ace = f.rank == 1;
    fillGlyph(f, 0.5 * f.w, 0.62 * f.h, (ace ? 0.62 : 0.5) * f.w, f.ink);
    // A faint white copy, up and to the left of the Ace's centre, serves as a highlight, so it
    // must come after the ink.
    if (ace) fillGlyph(f, 0.44 * f.w, 0.58 * f.h, 0.18 * f.w, kWhite, 0.35);
}

// The picture panel of a Jack, Queen or King.
struct Panel {
    double x;
    double y;
    double w;
    double h;
};

void panelPath(const Face& f, const Panel& p) {
    roundRectPath(f.cr, p.x, p.y, p.w, p.h, 0.06 * f.w);
}

void paintPanelGround(const Face& f, const Panel& p) {
    panelPath(f, p);
    const Pattern ground = linearGradient(0, p.y, 0, p.y + p.h);
    addStop(ground.get(), 0, f.red ? hexColour("#ffe3e6") : hexColour("#e3e8f5"));
    addStop(ground.get(), 1, f.red ? hexColour("#ffc2c9") : hexColour("#c9d2ea"));
    cairo_set_source(f.cr, ground.get());
    cairo_fill_preserve(f.cr);

    // Diagonal hatching, clipped to the panel.
    cairo_save(f.cr);
    // Clipping clears the path, so the hatch lines start afresh. The clip lasts until
    // cairo_restore; without that, the frame and marks would be cut off at the panel's edge.
    cairo_clip(f.cr);
    const double step = 0.07 * f.w;
    for (int k = 0;; ++k) {
        // The lines slant down to the left by the panel's height, so those with e between 0 and
        // p.w + p.h cross the panel and the rest are clipped away. The card's width must be above
        // 0, or the step would never advance e.
        const double e = -p.h + k * step;
        if (e >= p.w + p.h) break;
        cairo_move_to(f.cr, p.x + e, p.y);
        cairo_line_to(f.cr, p.x + e - p.h, p.y + p.h);
    }
    cairo_set_line_width(f.cr, std::max(1.0, 0.012 * f.w));
    if (f.red) {
        setSource(f.cr, kRedInk, 0.12);
    } else {
        setSource(f.cr, kBlackInk, 0.12);
    }
    cairo_stroke(f.cr);
    cairo_restore(f.cr);
}

void paintPanelFrame(const Face& f, const Panel& p) {
    panelPath(f, p);
    const Pattern gold = linearGradient(p.x, p.y, p.x + p.w, p.y + p.h);
    addStop(gold.get(), 0, hexColour("#fff0b0"));
    addStop(gold.get(), 0.5, hexColour("#d9a63a"));
    addStop(gold.get(), 1, hexColour("#9a6c18"));
    cairo_set_source(f.cr, gold.get());
    cairo_set_line_width(f.cr, std::max(2.0, 0.035 * f.w));
    cairo_stroke(f.cr);

    roundRectPath(f.cr, p.x + 0.03 * f.w, p.y + 0.03 * f.w, p.w - 0.06 * f.w, p.h - 0.06 * f.w,
                  0.04 * f.w);
    setSource(f.cr, f.ink);
    cairo_set_line_width(f.cr, std::max(1.0, 0.012 * f.w));
    cairo_stroke(f.cr);
}

// The outline climbs the left side, passes three spikes and comes down the right; closing it draws
// the base. On a 100 x 140 card g is 34 and b about 62.2, so the middle spike peaks at y 54 and
// the base lies near 71.7.
void paintCrown(const Face& f, const Panel& p) {
    const double cx = 0.5 * f.w;
    const double b = p.y + 0.24 * p.h;
    const double g = 0.5 * p.w;
    const std::array<std::array<double, 2>, 7> points = {{
        {cx - g / 2, b + 0.28 * g},
        {cx - g / 2, b - 0.12 * g},
        {cx - g / 4, b + 0.06 * g},
        {cx, b - 0.24 * g},
        {cx + g / 4, b + 0.06 * g},
        {cx + g / 2, b - 0.12 * g},
        {cx + g / 2, b + 0.28 * g},
    }};
    cairo_new_path(f.cr);
    for (const auto& [x, y] : points) cairo_line_to(f.cr, x, y);
    cairo_close_path(f.cr);
    setSource(f.cr, kCrownGold);
    cairo_fill_preserve(f.cr);
    setSource(f.cr, kBlackInk);
    cairo_set_line_width(f.cr, std::max(1.0, 0.015 * f.w));
    cairo_stroke(f.cr);
}

// Blanks and marks both take the panel from here, which keeps the letter and crown aligned with a
// panel painted earlier. The side margins match: 0.16 + 0.68 leaves 0.16.
Panel panelOf(const Face& f) {
    return Panel{0.16 * f.w, 0.3 * f.h, 0.68 * f.w, 0.6 * f.h};
}

// What a picture card adds to its blank: the crown, the letter and two small suits.
void paintPictureMarks(const Face& f) {
    const Panel p = panelOf(f);
    // The Jack gets no crown, only the Queen and King.
    if (f.rank >= 12) paintCrown(f, p);
    setSource(f.cr, f.ink);
    drawText(f.cr, f.font, rankLabel(f.rank), 0.5 * f.w, p.y + 0.66 * p.h, std::round(0.62 * p.w),
             TextAlign::Centre, TextBaseline::Middle);
    const double y = p.y + 0.88 * p.h;
    fillGlyph(f, p.x + 0.2 * p.w, y, 0.16 * p.w, f.ink);
    fillGlyph(f, p.x + 0.8 * p.w, y, 0.16 * p.w, f.ink);
}

// Suits 1 and 2 count as red here, in inkOf and in paintFace's choice of blank; the three tests
// must agree, or ink and background would differ in colour.
Face faceOn(cairo_t* cr, const CardFont* font, int suit, int rank, int width, int height) {
    return Face{cr,
                font,
                suit,
                rank,
                static_cast<double>(width),
                static_cast<double>(height),
                suit == 1 || suit == 2,
                inkOf(suit)};
}

// Everything a face draws over its blank.
void paintMarks(const Face& f) {
    paintIndex(f);
    if (f.rank <= 10) {
        paintPip(f);
    } else {
        paintPictureMarks(f);
    }
}

Surface copyOf(cairo_surface_t* image) {
    Surface copy =
        newImage(cairo_image_surface_get_width(image), cairo_image_surface_get_height(image));
    const Context cr = newContext(copy.get());
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr.get(), image, 0, 0);
    cairo_paint(cr.get());
    return copy;
}

}  // namespace

std::string_view rankLabel(int rank) {
    constexpr std::array<std::string_view, 13> labels = {"A", "2", "3",  "4", "5", "6", "7",
                                                         "8", "9", "10", "J", "Q", "K"};
    return rank >= 1 && rank <= 13 ? labels[static_cast<std::size_t>(rank - 1)] : "";
}

FaceBlanks faceBlanks(int width, int height) {
    FaceBlanks blanks;
    blanks.w = width;
    blanks.h = height;
    for (const int suit : {0, 1}) {  // one black and one red suit stand for their colour
        // Suits 0 and 1 equal the indices for black and red; paintFace has to work the index out,
        // because suit 2 is red and suit 3 black.
        const auto red = static_cast<std::size_t>(suit);
        blanks.plain[red] = newImage(width, height);
        {
            const Context cr = newContext(blanks.plain[red].get());
            paintBody(faceOn(cr.get(), nullptr, suit, 0, width, height));
        }
        blanks.picture[red] = copyOf(blanks.plain[red].get());
        const Context cr = newContext(blanks.picture[red].get());
        const Face f = faceOn(cr.get(), nullptr, suit, 0, width, height);
        paintPanelGround(f, panelOf(f));
        paintPanelFrame(f, panelOf(f));
    }
    return blanks;
}

Surface paintFace(const FaceBlanks& blanks, int suit, int rank, const CardFont* font) {
    const auto red = static_cast<std::size_t>(suit == 1 || suit == 2);
    // The split at 10 must match the one in paintMarks, or picture marks would land on a blank
    // with no panel.
    Surface image = copyOf(rank <= 10 ? blanks.plain[red].get() : blanks.picture[red].get());
    const Context cr = newContext(image.get());
    paintMarks(faceOn(cr.get(), font, suit, rank, blanks.w, blanks.h));
    // Finishes pending drawing, so the pixels can be read directly.
    cairo_surface_flush(image.get());
    return image;
}

Surface paintFace(int suit, int rank, int width, int height, const CardFont* font) {
    Surface image = newImage(width, height);
    const Context cr = newContext(image.get());
    const Face f = faceOn(cr.get(), font, suit, rank, width, height);
    paintBody(f);
    if (rank > 10) {
        paintPanelGround(f, panelOf(f));
        paintPanelFrame(f, panelOf(f));
    }
    paintMarks(f);
    cairo_surface_flush(image.get());
    return image;
}

}  // namespace drelko::table
