#pragma once

#include <string>
#include <string_view>

#include "engine/game.hpp"

namespace drelko::session {

// A time in seconds as "<minutes>:<seconds>": whole minutes, not padded and without limit, then
// the whole seconds within the minute as two digits ("2:05", "75:30"). Negative, infinite or
// undefined times read "0:00".
std::string formatTime(double seconds);

// What the heads-up display shows of a game, as one text: whole seconds, moves, the final score,
// whether there is anything to undo, and the finish flag, joined by "|". The display is rewritten
// only when this text changes, which is at most about once a second while the player waits.
std::string hudKey(const engine::Game& game, bool finish);

// The heads-up display's title: "Daily deal" for the daily deal, else the mode's name and
// subtitle ("Spider · 2 suits"); empty for an unknown mode key.
std::string hudTitle(const engine::Game& game, std::string_view modeKey);

}  // namespace drelko::session
