#pragma once

#include <gtk/gtk.h>

#include "table/art/paint_handles.hpp"
#include "table/widget/cairo_nodes.hpp"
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

// Draws the image stretched over the rectangle, logical pixels. For the Cairo renderer the node
// comes from `reuse` when given (an image that is not drawn into again), else it is new.
void appendImage(GtkSnapshot* snapshot, const DrawnImage& drawn, bool cairoRenderer, double x,
                 double y, double w, double h, CairoNodes* reuse = nullptr);

// For a window-sized image, placed over w x h logical pixels of a window drawn at `scale` device
// pixels each. The Cairo renderer gets it in tiles of about 512 device pixels, so a frame that
// repaints a small part of the window (a pulsing hint, a dragged card) replays and copies only
// the tiles there, not the whole image; with `pixelated` an image smaller than the window is
// magnified by repeating its pixels instead of blending them.
void appendTiledImage(GtkSnapshot* snapshot, const DrawnImage& drawn, bool cairoRenderer, double w,
                      double h, double scale, CairoNodes& reuse, bool pixelated = false);

}  // namespace drelko::table
