#pragma once

#include <functional>

#include <gtkmm.h>

namespace drelko::hub::view {

// Where the hub's panel sits on its backdrop: centred both ways, as wide as the place but at most
// `maxWidth`, and as tall as its content wants at that width but no taller than the place (the
// panel scrolls inside then). It asks for the panel's minimum height, so that in a window lower
// than even that the backdrop around it scrolls instead.
class PanelPlace : public Gtk::Widget {
  public:
    PanelPlace();
    ~PanelPlace() override;
    PanelPlace(const PanelPlace&) = delete;
    PanelPlace& operator=(const PanelPlace&) = delete;

    // The panel must outlive this widget or be unset first.
    void setPanel(Gtk::ScrolledWindow* panel);
    void setMaxWidth(int maxWidth);

    // Told the window's width before each layout, so parts sized from it can follow.
    std::function<void(int windowWidth)> onWindowWidth;

  protected:
    Gtk::SizeRequestMode get_request_mode_vfunc() const override;
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural,
                       int& minimumBaseline, int& naturalBaseline) const override;
    void size_allocate_vfunc(int width, int height, int baseline) override;

  private:
    int stripWidth(int width) const;
    // The panel's height with all its content showing, at a given width.
    int wholeHeight(int width) const;

    Gtk::ScrolledWindow* panel_ = nullptr;
    int maxWidth_ = 460;
};

}  // namespace drelko::hub::view
