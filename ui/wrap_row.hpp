#pragma once

#include <vector>

#include <gtkmm.h>

namespace drelko::ui {

// Children side by side at their natural widths, `gap` pixels apart, going on to a new line
// when the next one would not fit (as words do); each line is as tall as its tallest child.
// Keyboard focus follows the children's order.
class WrapRow : public Gtk::Widget {
  public:
    explicit WrapRow(int gap);
    ~WrapRow() override;
    WrapRow(const WrapRow&) = delete;
    WrapRow& operator=(const WrapRow&) = delete;

    // The child is managed by this widget's tree from now on.
    void append(Gtk::Widget& child);

    // How many lines the children take at a given width.
    int linesAt(int width) const;

  protected:
    Gtk::SizeRequestMode get_request_mode_vfunc() const override;
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural,
                       int& minimumBaseline, int& naturalBaseline) const override;
    void size_allocate_vfunc(int width, int height, int baseline) override;

  private:
    struct Placed {
        int x = 0;
        int line = 0;
        int width = 0;
    };

    void releaseChildren();
    // Where each child goes at `width`, and each line's height.
    std::vector<Placed> place(int width, std::vector<int>& lineHeights) const;

    int gap_;
    std::vector<Gtk::Widget*> children_;
};

}  // namespace drelko::ui
