#pragma once

#include <functional>
#include <vector>

#include <gtkmm.h>

namespace drelko::session::view {

// Children laid over one another, each filling the whole widget, first child lowest. Before it
// lays them out it tells `onWidth` its width, so that parts sized from the window's width (the
// logo word, the splash's logo) can follow it in the same layout pass.
class FillingLayers : public Gtk::Widget {
  public:
    FillingLayers();
    ~FillingLayers() override;
    FillingLayers(const FillingLayers&) = delete;
    FillingLayers& operator=(const FillingLayers&) = delete;

    // The child must outlive this widget or be removed first.
    void append(Gtk::Widget& child);
    void remove(Gtk::Widget& child);

    std::function<void(int width)> onWidth;

  protected:
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural,
                       int& minimumBaseline, int& naturalBaseline) const override;
    void size_allocate_vfunc(int width, int height, int baseline) override;

  private:
    std::vector<Gtk::Widget*> children_;
};

}  // namespace drelko::session::view
