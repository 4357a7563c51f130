#include "engine/advice.hpp"
#include "session/controller.hpp"

namespace drelko::session {

// Keys work whenever a game is current, whichever screen is shown.
bool Controller::keyPress(const KeyPress& key) {
    // F2 and Ctrl+N deal a new game, from the table or from the menus.
    if (key.special == KeyPress::Special::F2 ||
        (key.ctrl && (key.key == U'n' || key.key == U'N'))) {
        newGame();
        return true;
    }
    if (!game_) return false;
    switch (key.key) {
        case U'z':
        case U'Z':
            if (!key.ctrl && !key.meta) return false;
            undo();
            return true;
        case U'h':
        case U'H':
            // The key stays silent when there is no hint; only the button says so.
            if (const engine::Hint h = engine::hint(*game_, solver_);
                h.kind != engine::Hint::Kind::None) {
                view_.showHint(h);
            }
            return false;
        case U' ':
            if (game_->mode == engine::Family::FreeCell) return false;
            playerActs();
            game_->stock();
            after();
            return true;
        default:
            return false;
    }
}

}  // namespace drelko::session
