#pragma once

#include <cairo.h>

#include <array>
#include <string_view>

#include "table/colour.hpp"

namespace drelko::hub {

// The thirteen motif names, in their catalogue order.
inline constexpr std::array<std::string_view, 13> kMotifs = {
    "snowflake", "firework", "crescent", "lantern", "blossom", "sun",     "leaf",
    "pumpkin",   "star",     "heart",    "gift",    "bat",     "confetti"};

// True for one of the thirteen motif names.
bool isMotif(std::string_view name);

// A "#rrggbb" text as a colour; anything else reads as black (a drawing surface's default).
table::Rgb colourOf(std::string_view hex);

// Replaces the current path with a closed star polygon centred on (cx, cy): 2 * points
// vertices, the even ones at `radius`, the odd ones at radius * inner, the first straight up.
void starPath(cairo_t* cr, double cx, double cy, double radius, int points = 5,
              double inner = 0.45);

// Draws the named motif centred on (cx, cy) at `size` in `colour`, with `second` as its second
// colour, every part at `opacity` times its own (like a canvas's global opacity). Draws nothing
// for a name outside kMotifs. The context's drawing state (path aside) is unchanged afterwards.
void drawMotif(cairo_t* cr, std::string_view name, double cx, double cy, double size,
               table::Rgb colour, table::Rgb second, double opacity = 1.0);

// The same with the colours as "#rrggbb" text; an empty second colour is the first.
void drawMotif(cairo_t* cr, std::string_view name, double cx, double cy, double size,
               std::string_view colour, std::string_view second = {}, double opacity = 1.0);

}  // namespace drelko::hub
