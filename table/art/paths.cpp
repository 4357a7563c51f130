#include "table/art/paths.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace drelko::table {

void arcTo(cairo_t* cr, double x1, double y1, double x2, double y2, double r) {
    if (!cairo_has_current_point(cr)) cairo_move_to(cr, x1, y1);
    double x0 = 0;
    double y0 = 0;
    cairo_get_current_point(cr, &x0, &y0);

    // Unit vectors from the corner back to the start and on to the end.
    double ux = x0 - x1;
    double uy = y0 - y1;
    double vx = x2 - x1;
    double vy = y2 - y1;
    const double lu = std::hypot(ux, uy);
    const double lv = std::hypot(vx, vy);
    if (r <= 0 || lu == 0 || lv == 0) {
        cairo_line_to(cr, x1, y1);
        return;
    }
    ux /= lu;
    uy /= lu;
    vx /= lv;
    vy /= lv;
    const double sine = ux * vy - uy * vx;
    if (std::abs(sine) < 1e-12) {
        cairo_line_to(cr, x1, y1);
        return;
    }

    // The circle sits on the bisector of the corner, touching both legs.
    const double half = std::acos(std::clamp(ux * vx + uy * vy, -1.0, 1.0)) / 2;
    const double toTangent = r / std::tan(half);
    const double toCentre = r / std::sin(half);
    const double bx = ux + vx;
    const double by = uy + vy;
    const double lb = std::hypot(bx, by);
    const double cx = x1 + bx / lb * toCentre;
    const double cy = y1 + by / lb * toCentre;
    const double t1x = x1 + ux * toTangent;
    const double t1y = y1 + uy * toTangent;
    const double t2x = x1 + vx * toTangent;
    const double t2y = y1 + vy * toTangent;
    const double from = std::atan2(t1y - cy, t1x - cx);
    const double to = std::atan2(t2y - cy, t2x - cx);

    // Cairo's positive direction is clockwise on screen (y grows downward); a corner that turns
    // clockwise is rounded by a clockwise arc.
    cairo_line_to(cr, t1x, t1y);
    const double turn = (x1 - x0) * (y2 - y1) - (y1 - y0) * (x2 - x1);
    if (turn > 0) {
        cairo_arc(cr, cx, cy, r, from, to);
    } else {
        cairo_arc_negative(cr, cx, cy, r, from, to);
    }
}

void roundRectPath(cairo_t* cr, double x, double y, double width, double height, double r) {
    cairo_new_path(cr);
    cairo_move_to(cr, x + r, y);
    arcTo(cr, x + width, y, x + width, y + height, r);
    arcTo(cr, x + width, y + height, x, y + height, r);
    arcTo(cr, x, y + height, x, y, r);
    arcTo(cr, x, y, x + width, y, r);
    cairo_close_path(cr);
}

namespace {

// Glyph coordinates: (a, b) is (cx + a * size, cy + b * size).
struct Glyph {
    cairo_t* cr;
    double cx;
    double cy;
    double size;

    void moveTo(double a, double b) const { cairo_move_to(cr, cx + a * size, cy + b * size); }
    void lineTo(double a, double b) const { cairo_line_to(cr, cx + a * size, cy + b * size); }
    void curveTo(double a1, double b1, double a2, double b2, double a3, double b3) const {
        cairo_curve_to(cr, cx + a1 * size, cy + b1 * size, cx + a2 * size, cy + b2 * size,
                       cx + a3 * size, cy + b3 * size);
    }
    // A full circle as its own closed figure, traced clockwise like the club's stem.
    void circle(double a, double b, double radius) const {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + a * size, cy + b * size, radius * size, 0, 2 * std::numbers::pi);
        cairo_close_path(cr);
    }
    void close() const { cairo_close_path(cr); }
};

void heart(const Glyph& g) {
    g.moveTo(0, 0.45);
    g.curveTo(-0.6, 0.05, -0.5, -0.5, 0, -0.18);
    g.curveTo(0.5, -0.5, 0.6, 0.05, 0, 0.45);
    g.close();
}

void diamond(const Glyph& g) {
    g.moveTo(0, -0.5);
    g.lineTo(0.38, 0);
    g.lineTo(0, 0.5);
    g.lineTo(-0.38, 0);
    g.close();
}

void spade(const Glyph& g) {
    g.moveTo(0, -0.5);
    g.curveTo(0.15, -0.25, 0.55, -0.05, 0.45, 0.18);
    g.curveTo(0.38, 0.36, 0.12, 0.32, 0.04, 0.2);
    g.lineTo(0.14, 0.5);
    g.lineTo(-0.14, 0.5);
    g.lineTo(-0.04, 0.2);
    g.curveTo(-0.12, 0.32, -0.38, 0.36, -0.45, 0.18);
    g.curveTo(-0.55, -0.05, -0.15, -0.25, 0, -0.5);
    g.close();
}

void club(const Glyph& g) {
    g.circle(0, -0.22, 0.21);
    g.circle(-0.24, 0.08, 0.21);
    g.circle(0.24, 0.08, 0.21);
    // The three lobes and the stem leave a small gap between them at the centre; the triangle
    // joining the lobes' centres fills it. Its edges lie inside the lobes and the stem, so the
    // outline of the glyph stays the same.
    g.moveTo(0, -0.22);
    g.lineTo(0.24, 0.08);
    g.lineTo(-0.24, 0.08);
    g.close();
    g.moveTo(-0.06, 0.05);
    g.lineTo(0.06, 0.05);
    g.lineTo(0.15, 0.5);
    g.lineTo(-0.15, 0.5);
    g.close();
}

}  // namespace

void suitPath(cairo_t* cr, int suit, double cx, double cy, double size) {
    cairo_new_path(cr);
    const Glyph glyph{cr, cx, cy, size};
    switch (suit) {
        case 0:
            spade(glyph);
            break;
        case 1:
            heart(glyph);
            break;
        case 2:
            diamond(glyph);
            break;
        case 3:
            club(glyph);
            break;
        default:
            break;
    }
}

}  // namespace drelko::table
