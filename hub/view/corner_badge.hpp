#pragma once

#include <gtkmm.h>

namespace drelko::hub::view {

// A widget with a badge on its top right corner: the badge's own top right corner sits
// `outside` pixels up and to the right of the widget's, so it hangs over the edge as a
// notification count does. The badge takes no room of its own and never the pointer.
class CornerBadge : public Gtk::Widget {
  public:
    CornerBadge(Gtk::Widget& main, Gtk::Widget& badge, int outside);
    ~CornerBadge() override;
    CornerBadge(const CornerBadge&) = delete;
    CornerBadge& operator=(const CornerBadge&) = delete;

  protected:
    Gtk::SizeRequestMode get_request_mode_vfunc() const override;
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural,
                       int& minimumBaseline, int& naturalBaseline) const override;
    void size_allocate_vfunc(int width, int height, int baseline) override;

  private:
    void releaseChildren();

    Gtk::Widget* main_;
    Gtk::Widget* badge_;
    int outside_;
};

}  // namespace drelko::hub::view
