#pragma once

#include <gtkmm.h>

#include "session/screen_content.hpp"
#include "session/view/build_context.hpp"

namespace drelko::session::view {

// A screen button: its label (and second line), its looks as CSS classes, its accessible name,
// and a press that emits its action. A disabled button is insensitive: drawn at 45 % and deaf.
Gtk::Button& makeScreenButton(const Button& button, BuildContext& context);

// Connects a press on `widget` to emitting `action`. The action is copied, so the press may
// rebuild the screen that holds the widget.
void emitOnClick(Gtk::Button& widget, const ScreenAction& action, BuildContext& context);

}  // namespace drelko::session::view
