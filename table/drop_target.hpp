#pragma once

#include "engine/game.hpp"
#include "table/layout.hpp"

namespace drelko::table {

// The pile a held run would land on when its lowest card is drawn with its top-left corner at
// (x, y), or -1 when no pile is near. Any pile can be named, the run's own included: the game
// decides whether the move is legal.
int dropTarget(const engine::Game& game, const TableGeometry& geo, double x, double y);

}  // namespace drelko::table
