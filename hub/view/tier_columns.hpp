#pragma once

#include <vector>

#include <gtkmm.h>

namespace drelko::hub::view {

// One line of the reward track: children in columns of fixed widths followed by columns that
// share the rest equally, `gap` pixels apart, all as tall as the tallest. The header and every
// tier row use the same columns, so their cells line up.
class TierColumns : public Gtk::Widget {
  public:
    TierColumns(std::vector<int> fixedWidths, int sharedColumns, int gap);
    ~TierColumns() override;
    TierColumns(const TierColumns&) = delete;
    TierColumns& operator=(const TierColumns&) = delete;

    // Fills the next column; the child is managed by this widget's tree from now on.
    void append(Gtk::Widget& child);

    // Each column's left edge and width at a given width.
    std::vector<std::pair<int, int>> columnsAt(int width) const;

  protected:
    Gtk::SizeRequestMode get_request_mode_vfunc() const override;
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural,
                       int& minimumBaseline, int& naturalBaseline) const override;
    void size_allocate_vfunc(int width, int height, int baseline) override;

  private:
    void releaseChildren();
    int fixedTotal() const;
    int widestSharedMinimum() const;

    std::vector<int> fixed_;
    int shared_;
    int gap_;
    std::vector<Gtk::Widget*> children_;
};

}  // namespace drelko::hub::view
