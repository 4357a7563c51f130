#pragma once

#include <string>
#include <string_view>

#include "engine/game.hpp"
#include "session/record_win.hpp"

namespace drelko::session {

// What the controller asks of the screens and heads-up display. Toasts are not here: the
// controller keeps the toast column, and the heads-up display shows it.
class ScreenSurface {
  public:
    virtual ~ScreenSurface() = default;

    virtual void showMenu() = 0;
    // Closes the overlay screen; the heads-up display stays as it is.
    virtual void close() = 0;
    virtual void showHud(const engine::Game& game, std::string_view modeKey) = 0;
    virtual void updateHud(const engine::Game& game, bool finish) = 0;
    virtual void showResults(const WinResult& result) = 0;
    // The Continue label; "" for none.
    virtual void setSaved(std::string label) = 0;
};

}  // namespace drelko::session
