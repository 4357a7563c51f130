#include "host/app/host_screens.hpp"

#include "session/hud_text.hpp"

namespace drelko::host {

void HostScreens::showMenu() {
    hud_.hide();
    if (noMenu_) noMenu_();
}

void HostScreens::showHud(const engine::Game& game, std::string_view modeKey) {
    hud_.show(session::hudTitle(game, modeKey));
}

void HostScreens::updateHud(const engine::Game& game, bool finish) {
    hud_.update(game, finish);
}

void HostScreens::showResults(const session::WinResult&) {
    // The results screen comes with the screens; the cascade and the heads-up display (New
    // stays open) carry the win until then.
}

}  // namespace drelko::host
