#pragma once

#include <gtkmm.h>

#include "session/screen_content.hpp"
#include "session/view/build_context.hpp"

namespace drelko::session::view {

// A table felt's or card back's tile on the themes screen: the felt's swatch or the back's
// preview, the name and the status, stacked and centred. The tile in use has a gold border; a
// locked tile is insensitive (45 %, deaf to presses). Its accessible name is "<name>, <status>".
Gtk::Button& makeThemeTile(const ThemeTile& tile, BuildContext& context);

}  // namespace drelko::session::view
