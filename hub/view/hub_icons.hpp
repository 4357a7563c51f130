#pragma once

#include <cairo.h>

#include <cstdint>

namespace drelko::hub::view {

// The hub's small signs, painted with Cairo once per display scale.
enum class HubIcon : std::uint8_t {
    Gem,   // 14 x 14 rhombus in a blue gradient
    Coin,  // 14 x 14 gold disc
    Gift,  // 18 x 14 box with a ribbon band
    Bag,   // 18 x 21: an 18 x 14 bag outline under its 7 px handle
    Tick,  // 14 x 8 check mark
    Send,  // 18 x 18 arrow-head
};

struct IconSize {
    int width = 0;
    int height = 0;
};

IconSize iconSize(HubIcon icon);

// Paints the icon over (0, 0)-iconSize in logical pixels.
void paintHubIcon(cairo_t* cr, HubIcon icon);

// The CSS class naming the icon ("hub-icon-gem", ...).
const char* iconClass(HubIcon icon);

}  // namespace drelko::hub::view
