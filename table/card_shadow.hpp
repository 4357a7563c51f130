#pragma once

#include <span>

#include "table/card_vis.hpp"

namespace drelko::table {

// One black card-sized rounded rectangle under a card, offset from the card's drawn corner.
struct CardShadow {
    double dx = 0;
    double dy = 0;
    double alpha = 0;

    friend bool operator==(const CardShadow&, const CardShadow&) = default;
};

// The shadows under a card, farthest first: a lifted card (gliding or held) casts a deep, soft
// pair, a resting one a thin edge.
std::span<const CardShadow> cardShadows(Lift lift);

}  // namespace drelko::table
