#pragma once

#include "table/art/paint_handles.hpp"
#include "table/theme.hpp"

namespace drelko::table {

// The table's background for a W x H window (logical pixels) at `dpr` device pixels per logical
// pixel, as an opaque image of W x dpr by H x dpr device pixels (rounded): a radial felt from the
// first felt colour at (W/2, 0.4 H) to the second at 0.75 max(W, H), the grain laid over it in
// overlay blend at 0.09 (one grain pixel per logical pixel, repeated from the origin), a warm
// glow from (W/2, 0.3 H), and a vignette darkening toward the corners. All layers are computed
// together in one pass over the pixels.
Surface paintFelt(double W, double H, double dpr, const ThemeEntry& table);

}  // namespace drelko::table
