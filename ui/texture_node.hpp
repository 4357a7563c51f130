#pragma once

#include <cairo.h>
#include <gtk/gtk.h>

namespace drelko::ui {

// Keeps with `texture` the Cairo image its pixels come from (a new reference), for appendTexture.
void keepImage(GdkTexture* texture, cairo_surface_t* image);

// Keeps with `texture` a Cairo image of its pixels, downloaded once now: for textures the renderer
// made, which have no image of their own.
void keepDownloadedImage(GdkTexture* texture);

// Appends `texture` stretched over `bounds`. Under the toolkit's Cairo renderer a texture kept
// with its image is drawn as a Cairo node painting that image: the renderer would otherwise
// convert the texture's every pixel through floating point on each frame that repaints anything
// in the window, wherever the change is. The node is kept with the texture and handed out again
// for the same bounds, so that drawing the widget anew damages nothing where nothing changed.
void appendTexture(GtkSnapshot* snapshot, GtkWidget* widget, GdkTexture* texture,
                   const graphene_rect_t& bounds);

}  // namespace drelko::ui
