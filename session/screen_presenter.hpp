#pragma once

#include <string_view>

#include "engine/game.hpp"
#include "session/screen_content.hpp"

namespace drelko::session {

// What the screens ask of the window: the overlay panel and the heads-up display. The window's
// screen layer implements it with widgets; tests record what it is given.
class ScreenPresenter {
  public:
    virtual ~ScreenPresenter() = default;

    // Replaces the panel's whole content, sets its style and scrolls it to the top.
    virtual void present(const ScreenContent& content) = 0;
    // Hides the panel and empties it.
    virtual void closePanel() = 0;
    // Shows the heads-up display titled `modeName`; the next update rewrites every figure.
    virtual void showHud(std::string_view modeName) = 0;
    virtual void hideHud() = 0;
    // Brings the heads-up display's figures and buttons up to date.
    virtual void updateHud(const engine::Game& game, bool finish) = 0;
};

}  // namespace drelko::session
