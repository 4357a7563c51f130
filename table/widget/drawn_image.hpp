#pragma once

#include <gtk/gtk.h>

#include "table/paint_handles.hpp"
#include "table/widget/texture.hpp"

namespace drelko::table {

// A painted image ready for either of the toolkit's renderers: the OpenGL renderer draws the
// texture, uploaded once; the Cairo renderer (no graphics card) is handed the image itself in a
// Cairo node, since it would copy a texture's pixels out again at every draw.
struct DrawnImage {
    Surface image;
    Glib::RefPtr<Gdk::Texture> texture;  // null when only the Cairo renderer draws it

    explicit operator bool() const { return image != nullptr; }
};

// The image with a texture over the same pixels; the surface must not be drawn into again.
DrawnImage sharedImage(cairo_surface_t* surface);

// For a surface that keeps being drawn into (the cascade's trail): the Cairo renderer records
// the image as it is now, and the texture, made only when `withTexture`, is a copy.
DrawnImage liveImage(cairo_surface_t* surface, bool withTexture);

// Draws the image stretched over the rectangle, logical pixels.
void appendImage(GtkSnapshot* snapshot, const DrawnImage& drawn, bool cairoRenderer, double x,
                 double y, double w, double h);

}  // namespace drelko::table
