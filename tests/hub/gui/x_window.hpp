#pragma once

#include <gdk/gdk.h>

#include <string>

namespace drelko::testing {

// The X window id of a surface of the X11 backend, in decimal, for xdotool. Kept out of the
// test's own file: the X headers must not meet gtkmm's or GoogleTest's.
std::string xWindowId(GdkSurface* surface);

}  // namespace drelko::testing
