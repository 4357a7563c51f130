#pragma once

#include <cairo.h>

#include <memory>

namespace drelko::table {

// Owning handles for the Cairo objects the art code creates. Each releases its one reference.

struct SurfaceRelease {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextRelease {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};
struct PatternRelease {
    void operator()(cairo_pattern_t* pattern) const { cairo_pattern_destroy(pattern); }
};
struct FontFaceRelease {
    void operator()(cairo_font_face_t* face) const { cairo_font_face_destroy(face); }
};
struct FontOptionsRelease {
    void operator()(cairo_font_options_t* options) const { cairo_font_options_destroy(options); }
};

using Surface = std::unique_ptr<cairo_surface_t, SurfaceRelease>;
using Context = std::unique_ptr<cairo_t, ContextRelease>;
using Pattern = std::unique_ptr<cairo_pattern_t, PatternRelease>;
using FontFace = std::unique_ptr<cairo_font_face_t, FontFaceRelease>;
using FontOptions = std::unique_ptr<cairo_font_options_t, FontOptionsRelease>;

// A new fully transparent ARGB32 image of width x height device pixels.
Surface newImage(int width, int height);

// A drawing context on the surface.
Context newContext(cairo_surface_t* surface);

// A linear gradient from (x0, y0) to (x1, y1) with no stops yet.
Pattern linearGradient(double x0, double y0, double x1, double y1);

}  // namespace drelko::table
