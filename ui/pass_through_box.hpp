#pragma once

#include <gtkmm.h>

namespace drelko::ui {

// A box that is never the target of a press itself: a press that hits none of its pickable
// children goes on to whatever lies below it in the window's overlay (the card table).
class PassThroughBox : public Gtk::Box {
  public:
    explicit PassThroughBox(Gtk::Orientation orientation = Gtk::Orientation::HORIZONTAL,
                            int spacing = 0)
        : Gtk::Box(orientation, spacing) {}

  protected:
    bool contains_vfunc(double, double) const override { return false; }
};

}  // namespace drelko::ui
