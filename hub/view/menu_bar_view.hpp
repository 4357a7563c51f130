#pragma once

#include <gtkmm.h>

#include "hub/panel_content.hpp"
#include "hub/view/hub_art.hpp"
#include "hub/view/hub_widgets.hpp"

namespace drelko::hub::view {

// The hub's bar for the game's main menu, as a new managed widget: the season button (when a
// season runs) with its tile and badge, then a row of "Daily gift" (glowing, with a dot, while
// the gift is ready), "Shop" and the gem count. Presses go to `emit`.
Gtk::Widget& menuBar(const MenuBar& bar, HubArt& art, const ActionSink& emit);

}  // namespace drelko::hub::view
