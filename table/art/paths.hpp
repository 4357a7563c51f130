#pragma once

#include <cairo.h>

namespace drelko::table {

// From the current point, a straight line towards the corner (x1, y1) and an arc of radius r
// tangent to both (current point -> corner) and (corner -> (x2, y2)); the current point ends at
// the second tangent point. Without a current point it starts at the corner. A zero radius, a
// degenerate corner or collinear points give a plain line to the corner.
void arcTo(cairo_t* cr, double x1, double y1, double x2, double y2, double r);

// Replaces the current path with a closed rectangle whose corners are rounded by tangent arcs
// of radius r, traced clockwise from (x + r, y).
void roundRectPath(cairo_t* cr, double x, double y, double width, double height, double r);

// Replaces the current path with the glyph of the suit (0 spades, 1 hearts, 2 diamonds,
// 3 clubs) centred on (cx, cy), about `size` tall. Fill it with the non-zero rule.
void suitPath(cairo_t* cr, int suit, double cx, double cy, double size);

}  // namespace drelko::table
