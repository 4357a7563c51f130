#pragma once

#include <gtkmm.h>

#include "session/screen_content.hpp"
#include "session/view/build_context.hpp"

namespace drelko::session::view {

// A setting's row: its label on the left, a 46 x 26 switch on the right. The row is one button
// with the role of a switch and its checked state, so screen readers announce it as such. When
// the same screen showed the setting the other way a moment ago, the switch is built in that
// state and slides over (0.2 s) once drawn.
Gtk::Button& makeSettingToggle(const Toggle& toggle, BuildContext& context);

}  // namespace drelko::session::view
