#pragma once

#include "engine/card.hpp"
#include "engine/modes.hpp"

namespace drelko::engine {

// The card with this id as the family deals it, face down. Spider remaps suits by its number of
// suits; the id always keeps the nominal suit.
Card cardForId(Family family, int variant, int id);

// How many cards a game of the family holds: 104 in Spider, 52 otherwise.
constexpr int deckSize(Family family) {
    return family == Family::Spider ? 104 : 52;
}

}  // namespace drelko::engine
