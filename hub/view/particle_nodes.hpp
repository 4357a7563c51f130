#pragma once

#include <gtk/gtk.h>

#include "hub/art/effects.hpp"
#include "hub/art/repaint_plan.hpp"
#include "table/art/paint_handles.hpp"
#include "ui/render_node.hpp"

namespace drelko::hub::view {

// `sprite` (a kSpriteSide square image) shrunk once, with a good filter, to a 2r x 2r square of
// logical pixels at `scale` device pixels each: what one particle shows.
table::Surface sizedSprite(cairo_surface_t* sprite, double r, int scale);

// A particle's own render node: `sized` (its sizedSprite) centred on the draw, turned by its
// angle and at its opacity, inside a node whose bounds are `box`. Kept from frame to frame until
// the particle is painted anew, the node tells the toolkit nothing changed there; a new one
// damages its box alone.
ui::RenderNode particleNode(const ParticleDraw& draw, const SpriteBox& box, cairo_surface_t* sized);

}  // namespace drelko::hub::view
