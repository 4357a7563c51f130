#pragma once

#include <cairo.h>

#include <functional>

#include <gtkmm.h>

namespace drelko::ui {

// Paints art of `width` x `height` logical pixels with Cairo at `scale` device pixels per
// logical pixel (the context is already scaled, so the painter works in logical pixels) and
// returns it as a texture. For art painted once and drawn many times.
Glib::RefPtr<Gdk::Texture> paintTexture(int width, int height, int scale,
                                        const std::function<void(cairo_t*)>& painter);

// A widget of a fixed size that draws one texture stretched over itself.
class TextureArea : public Gtk::Widget {
  public:
    TextureArea(Glib::RefPtr<Gdk::Texture> texture, int width, int height);

  protected:
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural,
                       int& minimumBaseline, int& naturalBaseline) const override;
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

  private:
    Glib::RefPtr<Gdk::Texture> texture_;
    int width_;
    int height_;
};

}  // namespace drelko::ui
