#pragma once

#include <gtkmm.h>

#include "session/screen_content.hpp"
#include "session/view/build_context.hpp"

namespace drelko::session::view {

// A screen's top bar, at least 40 px high: the brand line or the "← Back" button on the left,
// the level pill on the right.
Gtk::Widget& makeTopBar(const TopBar& bar, BuildContext& context);

// The level pill: the level in gold, then a 60 x 8 bar filled in tenths.
Gtk::Widget& makeLevelPill(int level, int tenths);

// The brand line, a link: the 36 x 17 brand mark, "a ", "kavoru" in bold brand green and
// " game · by quorvel". A press emits the action "brand".
Gtk::Button& makeBrandLine(BuildContext& context);

}  // namespace drelko::session::view
