#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <gtkmm.h>

namespace drelko::session::view {

// A figure whose digits all take the width of the widest one, so that "1:11" and "8:08" are
// equally wide and the figure does not jiggle as it counts (the typeface has no tabular
// figures). One label per character; only the characters that changed are rewritten.
class DigitCells : public Gtk::Box {
  public:
    DigitCells();

    void setText(std::string_view text);
    const std::string& text() const { return text_; }

  private:
    class Cell;

    std::vector<Cell*> cells_;  // owned by the box
    std::string text_;
};

}  // namespace drelko::session::view
