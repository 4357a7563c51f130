#pragma once

#include <string_view>

#include "table/art/paint_handles.hpp"

namespace drelko::table {

class LookBacks;

inline constexpr int kBackPreviewWidth = 84;
inline constexpr int kBackPreviewHeight = 118;

// A new image of a card back, width x height device pixels: the back registered in `lookBacks`
// under the id, else the catalogue back with that id, else the first catalogue back.
Surface paintBack(std::string_view backId, int width, int height, const LookBacks& lookBacks);

// The back at 84 x 118 pixels for the Themes screen, whatever the display scale.
Surface backPreview(std::string_view backId, const LookBacks& lookBacks);

}  // namespace drelko::table
