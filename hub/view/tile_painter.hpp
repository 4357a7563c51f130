#pragma once

#include <cairo.h>

#include <functional>

#include "hub/panel_content.hpp"

namespace drelko::hub::view {

// Paints a look tile over (0, 0)-(width, height) in logical pixels; the context is already
// scaled to the backing store. The host plugs in the hub's tile art.
using TilePainter = std::function<void(cairo_t*, double width, double height, const TileSpec&)>;

}  // namespace drelko::hub::view
