#pragma once

#include <functional>
#include <string>

#include "session/screen_surface.hpp"
#include "session/view/hud_view.hpp"

namespace drelko::host {

// The screens as far as they exist: the heads-up display. The main menu is not built yet, so a
// request for it hands over to `noMenu` (which starts a game) rather than leaving the player on
// an empty table with no buttons.
class HostScreens final : public session::ScreenSurface {
  public:
    HostScreens(session::view::HudView& hud, std::function<void()> noMenu)
        : hud_(hud), noMenu_(std::move(noMenu)) {}

    void showMenu() override;
    void close() override {}
    void showHud(const engine::Game& game, std::string_view modeKey) override;
    void updateHud(const engine::Game& game, bool finish) override;
    void showResults(const session::WinResult& result) override;
    void setSaved(std::string label) override { saved_ = std::move(label); }

    const std::string& saved() const { return saved_; }

  private:
    session::view::HudView& hud_;
    std::function<void()> noMenu_;
    std::string saved_;
};

}  // namespace drelko::host
