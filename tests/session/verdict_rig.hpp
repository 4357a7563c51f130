#pragma once

#include <gtest/gtest.h>

#include "engine/game.hpp"
#include "tests/engine/verdict_fixtures.hpp"

namespace drelko::testing {

// FreeCell with one cell free and the 6 of diamonds on the 7: a win is open (the 2 goes to the
// free cell, then every diamond goes home). Moving the 6 into the free cell instead leaves the
// stuck table, where nothing can move: that one move loses the game.
inline engine::Game oneMoveFromLost() {
    engine::Game game = engine::stuckDiamonds(engine::Family::FreeCell);
    game.piles[3].cards.clear();
    game.piles[9].cards.push_back(engine::cardOf("6D"));
    return game;
}

// The losing move: the 6 of diamonds from the second column into the free cell.
inline const engine::Move kLosingMove{9, 1, 3};

}  // namespace drelko::testing
