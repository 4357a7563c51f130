#pragma once

#include <gtk/gtk.h>

#include "hub/art/effects.hpp"
#include "hub/art/repaint_plan.hpp"
#include "table/art/paint_handles.hpp"
#include "ui/render_node.hpp"

namespace drelko::hub::view {

// A particle's own render node: `sprite` (a kSpriteSide square image) painted over the draw's
// 2r x 2r square, centred on it, turned by its angle and at its opacity, inside a node whose
// bounds are `box`. Kept from frame to frame until the particle is painted anew, the node tells
// the toolkit nothing changed there; a new one damages its box alone.
ui::RenderNode particleNode(const ParticleDraw& draw, const SpriteBox& box,
                            cairo_surface_t* sprite);

}  // namespace drelko::hub::view
