#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/clock.hpp"
#include "session/profile.hpp"
#include "session/screen_actions.hpp"
#include "session/screen_content.hpp"
#include "session/screen_presenter.hpp"
#include "session/screen_surface.hpp"
#include "session/sound.hpp"
#include "table/theme.hpp"

namespace drelko::session {

// Everything the player sees outside the card table: the overlay screens, the heads-up display
// and the splash's companion, the Continue label. One screen at most is shown at a time, each
// built afresh from the profile; every press on a screen or the heads-up display comes to one
// dispatcher, `onClick`. The screens never change the game: they call the controller's actions,
// and change the shared profile only for themes, settings and the reset.
class Screens final : public ScreenSurface {
  public:
    Screens(ScreenPresenter& presenter, Sound& sound, platform::Clock& clock);
    Screens(const Screens&) = delete;
    Screens& operator=(const Screens&) = delete;

    // The profile (owned by the controller) and the controller's actions; nothing is shown
    // before this.
    void attach(Profile& profile, ScreenActions& actions);

    // The dispatcher. Unknown actions are ignored.
    void onClick(const ScreenAction& press);
    // Escape: the in-game menu during play, else one screen back. Returns whether it did
    // anything. `playing` is whether a game is current and not yet won.
    bool escape(bool playing);

    void showMenu() override;
    void showModes();
    void showStats();
    void showThemes();
    void showSettings();
    void showGameMenu();
    void showHow();
    void showResults(const WinResult& result) override;
    void close() override;
    void showHud(const engine::Game& game, std::string_view modeKey) override;
    void updateHud(const engine::Game& game, bool finish) override;
    void setSaved(std::string label) override { saved_ = std::move(label); }

    const std::string& saved() const { return saved_; }
    // The name of the screen shown ("menu", "settings", ...), "" when the panel is closed.
    const std::string& shown() const { return shown_; }
    bool resetArmed() const { return resetArmed_; }
    // Counts the screens presented and closed so far: a change tells the window that what the
    // panel shows changed.
    std::uint64_t changes() const { return changes_; }

  private:
    void present(const ScreenContent& content);
    void chooseLook(std::string& chosen, std::span<const table::ThemeEntry> catalogue,
                    const std::string& id);
    void toggle(std::string_view setting);
    void reset();

    ScreenPresenter& presenter_;
    Sound& sound_;
    platform::Clock& clock_;
    Profile* save_ = nullptr;
    ScreenActions* act_ = nullptr;
    std::string saved_;
    std::string shown_;
    bool resetArmed_ = false;
    std::uint64_t changes_ = 0;
};

}  // namespace drelko::session
