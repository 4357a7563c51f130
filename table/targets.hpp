#pragma once

#include <vector>

#include "engine/game.hpp"
#include "table/layout.hpp"
#include "table/target_map.hpp"

namespace drelko::table {

// The target places of one pile's cards, bottom card first; empty for a pile the table does
// not have.
std::vector<CardPlace> pilePlaces(const engine::Game& game, const TableGeometry& geo, int pile);

// The target place of every card of every pile, piles in index order, each bottom card first.
TargetMap targetPlaces(const engine::Game& game, const TableGeometry& geo);

}  // namespace drelko::table
