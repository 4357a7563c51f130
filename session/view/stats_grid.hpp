#pragma once

#include <gtkmm.h>

#include "session/screen_content.hpp"

namespace drelko::session::view {

// The statistics table in its card: a header row and one row per game, every cell right-aligned
// but the first, a rule under each row. It scrolls sideways inside its card when too wide.
Gtk::Widget& makeStatsCard(const StatsTable& table);

}  // namespace drelko::session::view
