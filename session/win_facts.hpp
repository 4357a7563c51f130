#pragma once

#include <optional>
#include <string>
#include <utility>

#include "engine/game.hpp"

namespace drelko::session {

// What the win bookkeeping needs to know about a won game.
struct WinFacts {
    std::string key;  // mode key ("klondike1" for a daily deal)
    double time = 0;  // the game's clock at the win, seconds, unrounded
    int moves = 0;
    int score = 0;                     // the game's final score
    bool usedUndo = false;             // an undo was made in the game (kept across a resume)
    std::optional<std::string> daily;  // the deal's date for a daily deal
};

inline WinFacts winFacts(const engine::Game& game, std::string key, bool usedUndo) {
    return {std::move(key), game.time, game.moves, game.finalScore(), usedUndo, game.daily};
}

// Klondike (draw 1 or 3, daily deals included) won in under three minutes.
bool isFastWin(const WinFacts& facts);

}  // namespace drelko::session
