#pragma once

#include <cairo.h>

namespace drelko::session::view {

// The maker's mark: a pill of brand green holding three small dark cards fanned out. Painted
// into the box (x, y, width, height), whose proportions are meant to be about 36 : 17.
void paintBrandMark(cairo_t* cr, double x, double y, double width, double height);

// The maker's logo of the splash: the mark beside the word "kavoru", painted into a box of
// kMakerLogoWidth x kMakerLogoHeight logical pixels.
inline constexpr int kMakerLogoWidth = 340;
inline constexpr int kMakerLogoHeight = 96;
void paintMakerLogo(cairo_t* cr);

}  // namespace drelko::session::view
