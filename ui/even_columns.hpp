#pragma once

#include <vector>

#include <gtkmm.h>

namespace drelko::ui {

// Children in rows of equal columns, `gap` pixels apart both ways. Either a fixed number of
// columns (buttons side by side, the award grid, the result boxes) or, with a fixed count of 0,
// as many columns of at least `minColumnWidth` as fit (the theme tiles). Every child of a row
// gets the row's tallest height. Keyboard focus follows the children's order.
class EvenColumns : public Gtk::Widget {
  public:
    EvenColumns(int fixedColumns, int minColumnWidth, int gap);
    ~EvenColumns() override;
    EvenColumns(const EvenColumns&) = delete;
    EvenColumns& operator=(const EvenColumns&) = delete;

    // The child is managed by this widget's tree from now on.
    void append(Gtk::Widget& child);

    // The number of columns at a given width.
    int columnsAt(int width) const;

  protected:
    Gtk::SizeRequestMode get_request_mode_vfunc() const override;
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural,
                       int& minimumBaseline, int& naturalBaseline) const override;
    void size_allocate_vfunc(int width, int height, int baseline) override;

  private:
    void releaseChildren();
    int columnWidth(int width, int columns) const;
    int widestMinimum() const;
    // Each row's height when laid out `width` wide.
    std::vector<int> rowHeights(int width) const;

    int fixedColumns_;
    int minColumnWidth_;
    int gap_;
    std::vector<Gtk::Widget*> children_;
};

}  // namespace drelko::ui
