#include "host/app/host_screens.hpp"

#include "engine/modes.hpp"

namespace drelko::host {

std::string hudTitle(const engine::Game& game, std::string_view modeKey) {
    if (game.daily) return "Daily deal";
    const auto mode = engine::modeByKey(modeKey);
    if (!mode) return "";
    return std::string(mode->name) + " \u00b7 " + std::string(mode->sub);
}

void HostScreens::showMenu() {
    hud_.hide();
    if (noMenu_) noMenu_();
}

void HostScreens::showHud(const engine::Game& game, std::string_view modeKey) {
    hud_.show(hudTitle(game, modeKey));
}

void HostScreens::updateHud(const engine::Game& game, bool finish) {
    hud_.update(game, finish);
}

void HostScreens::showResults(const session::WinResult&) {
    // The results screen comes with the screens; the cascade and the heads-up display (New
    // stays open) carry the win until then.
}

}  // namespace drelko::host
