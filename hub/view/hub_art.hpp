#pragma once

#include <map>
#include <string>
#include <utility>

#include <gtkmm.h>

#include "hub/panel_content.hpp"
#include "hub/view/hub_icons.hpp"
#include "hub/view/tile_painter.hpp"

namespace drelko::hub::view {

// The painted parts of the hub's widgets: its icons and the look tiles. Each is painted once per
// display scale (capped at 2) into a texture and kept for the run, so rebuilding a panel after
// every action paints nothing new.
class HubArt {
  public:
    explicit HubArt(TilePainter painter);
    HubArt(const HubArt&) = delete;
    HubArt& operator=(const HubArt&) = delete;

    // Device pixels per logical pixel for what is painted from now on; 1 to 2.
    void setScale(int scale);
    int scale() const { return scale_; }

    // A new widget showing the icon at its size, classes "hub-icon" and iconClass(icon).
    Gtk::Widget& icon(HubIcon icon);

    // A new widget showing the tile at spec.size, with the CSS class given (its corner radius
    // comes from the stylesheet); a blank tile is an empty space of that size.
    Gtk::Widget& tile(const TileSpec& spec, const char* cssClass);

    // How many tile textures have been painted so far.
    int paintedTiles() const { return paintedTiles_; }

  private:
    Glib::RefPtr<Gdk::Texture> iconTexture(HubIcon icon);
    Glib::RefPtr<Gdk::Texture> tileTexture(const TileSpec& spec);

    TilePainter painter_;
    int scale_ = 1;
    int paintedTiles_ = 0;
    std::map<std::pair<HubIcon, int>, Glib::RefPtr<Gdk::Texture>> icons_;
    std::map<std::string, Glib::RefPtr<Gdk::Texture>> tiles_;
};

}  // namespace drelko::hub::view
