#pragma once

#include <vector>

#include <gtkmm.h>

#include "session/screen_content.hpp"
#include "session/view/build_context.hpp"

namespace drelko::session::view {

// The widgets of one screen item, styled by the screens' stylesheet.
Gtk::Widget& makeItem(const ScreenItem& item, BuildContext& context);

// Appends the widgets of `items` to `box` in order. The main menu's subtitle and tag line stand
// 4 px closer together than other items.
void appendItems(Gtk::Box& box, const std::vector<ScreenItem>& items, BuildContext& context);

}  // namespace drelko::session::view
