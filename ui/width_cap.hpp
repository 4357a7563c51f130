#pragma once

#include <gtkmm.h>

namespace drelko::ui {

// A layer over the window that lays its one child over its whole height at a share of its width,
// capped in pixels, centred across (a column "92 % of the window, at most 460 px"). The child
// places itself within that strip by its own alignment and margins; the strip is never narrower
// than the child's minimum width. The layer itself asks for no size: it takes the window's.
class WidthCap : public Gtk::Widget {
  public:
    WidthCap(double share, int maxWidth);
    ~WidthCap() override;
    WidthCap(const WidthCap&) = delete;
    WidthCap& operator=(const WidthCap&) = delete;

    // The child must outlive this widget or be unset first.
    void setChild(Gtk::Widget* child);

  protected:
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural,
                       int& minimumBaseline, int& naturalBaseline) const override;
    void size_allocate_vfunc(int width, int height, int baseline) override;

  private:
    int stripWidth(int width) const;

    double share_;
    int maxWidth_;
    Gtk::Widget* child_ = nullptr;
};

}  // namespace drelko::ui
