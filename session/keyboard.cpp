#include "engine/advice.hpp"
#include "session/controller.hpp"
#include "session/pile_description.hpp"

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
    if (key.special != KeyPress::Special::None) return cursorKey(key);
    const bool command = key.ctrl || key.meta;
    switch (key.key) {
        case U'z':
        case U'Z':
            if (!command) return false;
            undo();
            showCursor();
            return true;
        case U'h':
        case U'H': {
            // A lost game's hint is its toast, which the words for a screen reader carry too.
            if (verdictNow() == engine::Verdict::Lost) {
                hint();
                showCursor();
                return false;
            }
            // The key shows no toast when there is no hint; only the button does. The words
            // for a screen reader say it either way.
            const engine::Hint h = engine::hint(*game_, solver_);
            if (h.kind != engine::Hint::Kind::None) view_.showHint(h);
            news_ = hintDescription(*game_, h);
            showCursor();
            return false;
        }
        case U'u':
        case U'U':
            // Takes up the offer to undo back to a winning position, while one stands.
            if (command || !undoToWinningLine()) return false;
            showCursor();
            return true;
        case U' ':
            if (game_->mode == engine::Family::FreeCell) return false;
            // The stock changes the table under a held run: it goes back first.
            cursor_.putBack();
            pressStock();
            showCursor();
            return true;
        case U'.':
            if (command) return false;
            return cursorKey(key);
        default:
            if (!command && key.key >= U'0' && key.key <= U'9') return cursorKey(key);
            return false;
    }
}

}  // namespace drelko::session
