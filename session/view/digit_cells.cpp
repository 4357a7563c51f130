#include "session/view/digit_cells.hpp"

#include <algorithm>

namespace drelko::session::view {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

// One character. A digit asks for the width of the widest digit in its current font.
class DigitCells::Cell : public Gtk::Label {
  public:
    Cell() {
        set_can_target(false);
        set_xalign(0.5F);
    }

    void setChar(char c) {
        if (c == shown_) return;
        const bool digitBefore = isDigit(shown_);
        shown_ = c;
        set_text(std::string(1, c));
        if (isDigit(c) != digitBefore) {
            if (isDigit(c)) {
                add_css_class("digit");
            } else {
                remove_css_class("digit");
            }
        }
    }

  protected:
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural,
                       int& minimumBaseline, int& naturalBaseline) const override {
        Gtk::Label::measure_vfunc(orientation, forSize, minimum, natural, minimumBaseline,
                                  naturalBaseline);
        if (orientation != Gtk::Orientation::HORIZONTAL || !isDigit(shown_)) return;
        const int cell = widestDigit();
        minimum = std::max(minimum, cell);
        natural = std::max(natural, cell);
    }

  private:
    int widestDigit() const {
        // Reading the pango context creates it on first use; nothing the label shows changes.
        const Glib::RefPtr<Pango::Context> context = const_cast<Cell*>(this)->get_pango_context();
        const Pango::FontDescription font = context->get_font_description();
        if (cellWidth_ >= 0 && font == cellFont_) return cellWidth_;
        const Glib::RefPtr<Pango::Layout> layout = Pango::Layout::create(context);
        int widest = 0;
        for (char c = '0'; c <= '9'; ++c) {
            layout->set_text(std::string(1, c));
            widest = std::max(widest, layout->get_pixel_logical_extents().get_width());
        }
        cellFont_ = font;
        cellWidth_ = widest;
        return widest;
    }

    char shown_ = '\0';
    mutable Pango::FontDescription cellFont_;
    mutable int cellWidth_ = -1;
};

DigitCells::DigitCells() : Gtk::Box(Gtk::Orientation::HORIZONTAL, 0) {
    add_css_class("digit-cells");
    set_can_target(false);
}

void DigitCells::setText(std::string_view text) {
    if (text == text_) return;
    text_ = text;
    while (cells_.size() < text.size()) {
        Cell* cell = Gtk::make_managed<Cell>();
        append(*cell);
        cells_.push_back(cell);
    }
    while (cells_.size() > text.size()) {
        remove(*cells_.back());
        cells_.pop_back();
    }
    for (std::size_t i = 0; i < text.size(); ++i) cells_[i]->setChar(text[i]);
}

}  // namespace drelko::session::view
