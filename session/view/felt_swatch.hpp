#pragma once

#include <gtkmm.h>

#include "table/colour.hpp"

namespace drelko::session::view {

// A table felt's swatch on the themes screen: 76 x 54, radius 10, a radial gradient from the
// felt's first colour at 40 % across and 35 % down to its second, a 2 px border of black at 40 %.
// Drawn from render nodes, so it costs nothing to build.
class FeltSwatch : public Gtk::Widget {
  public:
    static constexpr int kWidth = 76;
    static constexpr int kHeight = 54;

    FeltSwatch(table::Rgb light, table::Rgb dark);

  protected:
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural,
                       int& minimumBaseline, int& naturalBaseline) const override;
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

  private:
    table::Rgb light_;
    table::Rgb dark_;
};

}  // namespace drelko::session::view
