/*
 * Puts each new Cairo object straight into the handle that releases it.
 */
#include "table/art/paint_handles.hpp"

namespace drelko::table {

Surface newImage(int width, int height) {
    return Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
}

Context newContext(cairo_surface_t* surface) {
    // Cairo's context takes its own reference to the surface.
    return Context(cairo_create(surface));
}

Pattern linearGradient(double x0, double y0, double x1, double y1) {
    return Pattern(cairo_pattern_create_linear(x0, y0, x1, y1));
}

}  // namespace drelko::table
