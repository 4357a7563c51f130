/*
 * Draws small vector pictures with cairo. drawMotif checks the name, moves the origin to the
 * motif's centre and hands a Pen to one drawing function, which builds paths in units of the
 * motif's size and paints them from back to front. Each fill or stroke uses up the current path,
 * so a shape must be painted before the next one in another colour begins. Changes to the context
 * last only until drawMotif restores it.
 */
#include "hub/art/motif.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "table/art/paint_colour.hpp"

namespace drelko::hub {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr table::Rgb kBlack{};
constexpr table::Rgb kStem = table::hexColour("#3a6b2a");

// Drawing in motif units about the origin: (a, b) is (a * s, b * s); every colour at `alpha`
// times its own opacity.
struct Pen {
    // Borrowed from the caller of drawMotif; Pen neither references nor destroys it.
    cairo_t* cr;
    double s;
    double alpha;

    void fill(table::Rgb colour, double opacity = 1.0) const {
        table::setSource(cr, colour, opacity * alpha);
        cairo_fill(cr);
    }
    void stroke(table::Rgb colour, double width, double opacity = 1.0) const {
        table::setSource(cr, colour, opacity * alpha);
        // The floor of one unit keeps thin lines visible on small motifs: at size 5 a width of
        // 0.08 would be 0.4, and 1 is used.
        cairo_set_line_width(cr, std::max(1.0, width * s));
        cairo_stroke(cr);
    }
    void moveTo(double a, double b) const { cairo_move_to(cr, a * s, b * s); }
    void lineTo(double a, double b) const { cairo_line_to(cr, a * s, b * s); }
    void segment(double a1, double b1, double a2, double b2) const {
        moveTo(a1, b1);
        lineTo(a2, b2);
    }
    void curveTo(double a1, double b1, double a2, double b2, double a3, double b3) const {
        cairo_curve_to(cr, a1 * s, b1 * s, a2 * s, b2 * s, a3 * s, b3 * s);
    }
    // A quadratic Bezier from the current point, as the cubic that traces the same curve.
    void quadTo(double qa, double qb, double a, double b) const {
        // The curve starts at the current point, so a moveTo or another curve must come first.
        // Each cubic control point lies two thirds of the way from an end to the quadratic one: in
        // the pumpkin's mouth, from (-0.4, 0.32) towards (0, 0.62), the first is about (-0.13,
        // 0.52).
        double x0 = 0;
        double y0 = 0;
        cairo_get_current_point(cr, &x0, &y0);
        const double qx = qa * s;
        const double qy = qb * s;
        const double x = a * s;
        const double y = b * s;
        cairo_curve_to(cr, x0 + 2.0 / 3.0 * (qx - x0), y0 + 2.0 / 3.0 * (qy - y0),
                       x + 2.0 / 3.0 * (qx - x), y + 2.0 / 3.0 * (qy - y), x, y);
    }
    // A circle of radius r * s centred on (a, b), as its own figure.
    void disc(double a, double b, double r) const {
        // Without a new sub-path, cairo would join the current point to the start of the arc with
        // a line.
        cairo_new_sub_path(cr);
        cairo_arc(cr, a * s, b * s, r * s, 0, 2 * kPi);
        cairo_close_path(cr);
    }
    // A circle of radius r * s at distance d * s from the origin in the direction `angle`.
    void discAt(double d, double angle, double r) const {
        disc(d * std::cos(angle), d * std::sin(angle), r);
    }
    // An ellipse with radii rx * s and ry * s centred on (a, b), turned by `rotation`.
    void ellipse(double a, double b, double rx, double ry, double rotation = 0) const {
        cairo_matrix_t saved;
        cairo_get_matrix(cr, &saved);
        cairo_new_sub_path(cr);
        cairo_translate(cr, a * s, b * s);
        cairo_rotate(cr, rotation);
        cairo_scale(cr, rx * s, ry * s);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_close_path(cr);
        // Path points are transformed as they are added, so the ellipse keeps its shape once the
        // matrix is put back. Doing so before painting keeps a later stroke's width even all
        // round.
        cairo_set_matrix(cr, &saved);
    }
    void rect(double a, double b, double w, double h) const {
        cairo_rectangle(cr, a * s, b * s, w * s, h * s);
    }
    // A ray at `angle` from radius `from` to radius `to`.
    void ray(double angle, double from, double to) const {
        const double c = std::cos(angle);
        const double n = std::sin(angle);
        segment(from * c, from * n, to * c, to * n);
    }
    // Unlike the other shapes, this starts a new path and so drops whatever is still unpainted.
    // Two stars cannot share one fill.
    void star(double a, double b, double r, int points, double inner) const {
        starPath(cr, a * s, b * s, r * s, points, inner);
    }
};

// The turns add up: six of 60 degrees make a full circle, and each pass draws one arm pointing up
// in the turned axes, with two side twigs.
void snowflake(const Pen& p, table::Rgb c1) {
    for (int i = 0; i < 6; ++i) {
        cairo_rotate(p.cr, kPi / 3);
        p.segment(0, 0, 0, -1);
        p.segment(0, -0.55, -0.28, -0.8);
        p.segment(0, -0.55, 0.28, -0.8);
        p.stroke(c1, 0.14);
    }
}

void firework(const Pen& p, table::Rgb c1, table::Rgb c2) {
    for (int k = 0; k < 12; ++k) p.ray(k * kPi / 6, 0.3, 0.85);
    p.stroke(c1, 0.1);
    // The offset of 0.26 radians is about half the 30 degree step, which puts the dots between the
    // rays.
    for (int k = 0; k < 12; ++k) p.discAt(1, k * kPi / 6 + 0.26, 0.09);
    p.fill(c2);
}

void crescent(const Pen& p, table::Rgb c1, table::Rgb c2) {
    p.disc(0, 0, 0.8);
    p.disc(0.35, -0.18, 0.66);
    // Under the even-odd rule, points inside both discs stay empty and points inside just one are
    // painted, so the second disc cuts the crescent out of the first. The winding rule returns
    // before the star is drawn.
    cairo_set_fill_rule(p.cr, CAIRO_FILL_RULE_EVEN_ODD);
    p.fill(c1);
    cairo_set_fill_rule(p.cr, CAIRO_FILL_RULE_WINDING);
    p.star(0.55, -0.45, 0.26, 5, 0.45);
    p.fill(c2);
}

void lantern(const Pen& p, table::Rgb c1, table::Rgb c2) {
    // The glow goes first, so that the cord, cap and body lie over it.
    p.disc(0, 0.1, 0.95);
    p.fill(c2, 0.35);
    p.segment(0, -1, 0, -0.75);
    p.stroke(c1, 0.08);
    p.moveTo(-0.3, -0.75);
    p.lineTo(0.3, -0.75);
    p.lineTo(0.42, -0.55);
    p.lineTo(-0.42, -0.55);
    cairo_close_path(p.cr);
    p.fill(c1);
    p.ellipse(0, 0.05, 0.42, 0.58);
    p.fill(c1);
    p.ellipse(0, 0.05, 0.2, 0.36);
    p.fill(c2);
    p.rect(-0.3, 0.6, 0.6, 0.12);
    p.fill(c1);
}

void blossom(const Pen& p, table::Rgb c1, table::Rgb c2) {
    // Five turns of 72 degrees come back to the start. Petals are filled one at a time, so where
    // they overlap at partial opacity the colour builds up.
    for (int i = 0; i < 5; ++i) {
        cairo_rotate(p.cr, 2 * kPi / 5);
        p.ellipse(0, -0.5, 0.32, 0.48);
        p.fill(c1);
    }
    p.disc(0, 0, 0.22);
    p.fill(c2);
}

void sun(const Pen& p, table::Rgb c1, table::Rgb c2) {
    // The rays start at 0.62, outside the disc's radius of 0.48, which leaves a ring of background
    // between them.
    for (int k = 0; k < 10; ++k) p.ray(k * kPi / 5, 0.62, 0.95);
    p.stroke(c2, 0.12);
    p.disc(0, 0, 0.48);
    p.fill(c1);
}

void leaf(const Pen& p, table::Rgb c1, table::Rgb c2) {
    p.moveTo(0, -1);
    p.curveTo(0.9, -0.5, 0.7, 0.5, 0, 0.8);
    p.curveTo(-0.7, 0.5, -0.9, -0.5, 0, -1);
    p.fill(c1);
    p.segment(0, -0.8, 0, 1);
    p.segment(0, -0.1, 0.35, -0.4);
    p.segment(0, 0.25, -0.35, -0.05);
    p.stroke(c2, 0.08);
}

void pumpkin(const Pen& p, table::Rgb c1, table::Rgb c2) {
    // The middle lobe comes last, to lie over the two side ones.
    for (const double a : {-0.42, 0.42, 0.0}) {
        p.ellipse(a, 0.1, 0.48, 0.68);
        p.fill(c1);
    }
    p.ellipse(-0.22, 0.1, 0.2, 0.62);
    p.ellipse(0.22, 0.1, 0.2, 0.62);
    // Two narrow outlines in quarter-strength black suggest the ribs.
    p.stroke(kBlack, 0.06, 0.25);
    p.rect(-0.08, -0.78, 0.16, 0.24);
    p.fill(kStem);
    // A three-pointed star with an inner ratio of 0.5 is a plain upright triangle, as the inner
    // vertices fall on the middles of its sides. Each eye is filled before the next star clears
    // the path.
    p.star(-0.3, 0, 0.14, 3, 0.5);
    p.fill(c2);
    p.star(0.3, 0, 0.14, 3, 0.5);
    p.fill(c2);
    p.moveTo(-0.4, 0.32);
    p.quadTo(0, 0.62, 0.4, 0.32);
    // Runs back along a shallower curve to the starting corner, so the mouth is the sliver between
    // the two curves.
    p.quadTo(0, 0.46, -0.4, 0.32);
    cairo_close_path(p.cr);
    p.fill(c2);
}

void star(const Pen& p, table::Rgb c1, table::Rgb c2) {
    p.star(0, 0, 1, 5, 0.45);
    p.fill(c1);
    p.star(0, 0, 0.4, 5, 0.45);
    p.fill(c2);
}

void heart(const Pen& p, table::Rgb c1) {
    p.moveTo(0, 0.85);
    p.curveTo(-1.2, 0, -0.6, -0.95, 0, -0.35);
    p.curveTo(0.6, -0.95, 1.2, 0, 0, 0.85);
    cairo_close_path(p.cr);
    p.fill(c1);
}

void gift(const Pen& p, table::Rgb c1, table::Rgb c2) {
    p.rect(-0.75, -0.35, 1.5, 1.1);
    p.fill(c1);
    // The ribbon bands go over the box, so they must follow its fill. The two tilted ellipses
    // above form the bow.
    p.rect(-0.12, -0.35, 0.24, 1.1);
    p.fill(c2);
    p.rect(-0.75, -0.05, 1.5, 0.22);
    p.fill(c2);
    p.ellipse(-0.25, -0.5, 0.25, 0.15, -0.5);
    p.ellipse(0.25, -0.5, 0.25, 0.15, 0.5);
    p.fill(c2);
}

void bat(const Pen& p, table::Rgb c1) {
    // The outline runs along the left wing, under the body and back along the right wing. The
    // right half mirrors the left, so a change to one side needs the same change, with the sign of
    // x flipped, on the other.
    p.moveTo(0, -0.2);
    p.quadTo(-0.4, -0.6, -1, -0.3);
    p.quadTo(-0.75, -0.1, -0.8, 0.2);
    p.quadTo(-0.5, 0, -0.3, 0.25);
    p.quadTo(0, 0.1, 0.3, 0.25);
    p.quadTo(0.5, 0, 0.8, 0.2);
    p.quadTo(0.75, -0.1, 1, -0.3);
    p.quadTo(0.4, -0.6, 0, -0.2);
    cairo_close_path(p.cr);
    p.fill(c1);
}

void confetti(const Pen& p, table::Rgb c1) {
    p.rect(-0.5, -0.25, 1, 0.5);
    p.fill(c1);
}

}  // namespace

bool isMotif(std::string_view name) {
    return std::find(kMotifs.begin(), kMotifs.end(), name) != kMotifs.end();
}

table::Rgb colourOf(std::string_view hex) {
    return table::parseHex(hex).value_or(kBlack);
}

void starPath(cairo_t* cr, double cx, double cy, double radius, int points, double inner) {
    cairo_new_path(cr);
    // The old path is already gone here, so a count below one leaves an empty path.
    if (points < 1) return;
    for (int i = 0; i < 2 * points; ++i) {
        // Five points give ten vertices 36 degrees apart. The start at -90 degrees is straight up
        // because y grows downwards. The first cairo_line_to acts as a move, as the path is empty.
        const double angle = -kPi / 2 + i * kPi / points;
        const double d = i % 2 == 0 ? radius : radius * inner;
        cairo_line_to(cr, cx + d * std::cos(angle), cy + d * std::sin(angle));
    }
    cairo_close_path(cr);
}

void drawMotif(cairo_t* cr, std::string_view name, double cx, double cy, double size,
               table::Rgb colour, table::Rgb second, double opacity) {
    // Returns before anything is touched, so an unknown name also leaves the caller's path alone.
    if (!isMotif(name)) return;
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_translate(cr, cx, cy);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    const Pen p{cr, size, opacity};
    const table::Rgb c1 = colour;
    const table::Rgb c2 = second;
    if (name == "snowflake") {
        snowflake(p, c1);
    } else if (name == "firework") {
        firework(p, c1, c2);
    } else if (name == "crescent") {
        crescent(p, c1, c2);
    } else if (name == "lantern") {
        lantern(p, c1, c2);
    } else if (name == "blossom") {
        blossom(p, c1, c2);
    } else if (name == "sun") {
        sun(p, c1, c2);
    } else if (name == "leaf") {
        leaf(p, c1, c2);
    } else if (name == "pumpkin") {
        pumpkin(p, c1, c2);
    } else if (name == "star") {
        star(p, c1, c2);
    } else if (name == "heart") {
        heart(p, c1);
    } else if (name == "gift") {
        gift(p, c1, c2);
    } else if (name == "bat") {
        bat(p, c1);
    } else {
        // Only "confetti" can get here after the isMotif check. A name added to kMotifs without
        // its own branch would be drawn as confetti.
        confetti(p, c1);
    }
    // The path is not part of what cairo_restore brings back, so it is cleared by hand to keep
    // leftovers out of the caller's next drawing.
    cairo_new_path(cr);
    cairo_restore(cr);
}

void drawMotif(cairo_t* cr, std::string_view name, double cx, double cy, double size,
               std::string_view colour, std::string_view second, double opacity) {
    const table::Rgb c1 = colourOf(colour);
    drawMotif(cr, name, cx, cy, size, c1, second.empty() ? c1 : colourOf(second), opacity);
}

}  // namespace drelko::hub
