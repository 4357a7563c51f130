#pragma once

#include <string>

#include "engine/card.hpp"

namespace drelko::engine {

// The table exactly: every card in its place, face up or down, pile by pile. Two tables with
// one key are the same table, unlike `Game::key`, which folds some apart positions together
// (harmless for finding a win, wrong for remembering that a position is lost).
std::string exactTableKey(const Piles& piles);

}  // namespace drelko::engine
