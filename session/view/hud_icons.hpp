#pragma once

#include <cstdint>

#include <gtkmm.h>

namespace drelko::session::view {

enum class HudIcon : std::uint8_t {
    Burger,  // the game-menu button's three bars, 18 x 18
    New,     // a card outline, tilted back
    Undo,    // three quarters of a circle ending in an arrowhead
    Hint,    // a bulb over its base
};

// A small drawn sign in the text colour of the button it sits in, so that a disabled or
// differently coloured button carries its icon along. Tool icons are 26 x 26.
class HudIconArea : public Gtk::DrawingArea {
  public:
    explicit HudIconArea(HudIcon icon);

  private:
    void draw(const Cairo::RefPtr<Cairo::Context>& cr, int width, int height) const;

    HudIcon icon_;
};

}  // namespace drelko::session::view
