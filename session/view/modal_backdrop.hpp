#pragma once

#include <gtkmm.h>

namespace drelko::session::view {

// The modal screens' backdrop: what lay behind the panel when it opened, blurred, under
// #080b13 at 72 %. The blur is rendered once into a texture by `capture`; drawing it afterwards
// costs one texture, whatever happens behind.
class ModalBackdrop : public Gtk::Widget {
  public:
    ModalBackdrop();

    // Renders the current frame of `source` blurred by 4 px: of its children drawn below the
    // one holding `panel` (the panel itself and what lies above it stay out of the picture), or
    // the whole source when the panel is not inside it. The source must be laid out, so take the
    // picture before changing anything inside it; without one the backdrop is only dimmed.
    void capture(Gtk::Widget& source, Gtk::Widget& panel);
    void clear();
    bool captured() const { return static_cast<bool>(frame_); }

  protected:
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural,
                       int& minimumBaseline, int& naturalBaseline) const override;
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

  private:
    Glib::RefPtr<Gdk::Texture> frame_;
};

}  // namespace drelko::session::view
