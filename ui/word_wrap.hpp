#pragma once

#include <gtkmm/label.h>

namespace drelko::ui {

// Lets a label wrap between words. Never between characters: the toolkit finds a wrapping
// label's narrowest width by laying it out at width zero, and with character breaks that puts
// every character on a line of its own and shapes the text once per line, which made a screen
// of a few paragraphs cost tens of milliseconds to measure. None of the game's words is wider
// than the narrowest column.
inline void wrapWords(Gtk::Label& label) {
    label.set_wrap(true);
    label.set_wrap_mode(Pango::WrapMode::WORD);
}

}  // namespace drelko::ui
