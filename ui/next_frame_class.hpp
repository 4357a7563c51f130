#pragma once

#include <gtkmm.h>

namespace drelko::ui {

// Adds (or removes) a CSS class once the widget has been drawn a frame in its present style.
// A CSS transition only runs from a style the widget was already drawn with, so this is how an
// entrance that overshoots (unlike a keyframe animation) or a switch sliding over gets to play.
void setClassNextFrame(Gtk::Widget& widget, const Glib::ustring& cssClass, bool present = true);

}  // namespace drelko::ui
