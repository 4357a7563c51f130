#pragma once

#include "engine/game.hpp"
#include "table/layout.hpp"

namespace drelko::table {

// The vertical distance from a card of a column to the next card above it, after a face-down
// card and after a face-up card.
struct FanSteps {
    double down = 0;
    double up = 0;

    friend bool operator==(const FanSteps&, const FanSteps&) = default;
};

// The natural steps of the family for cards `ch` high.
FanSteps naturalSteps(engine::Family family, int ch);

// The steps of pile `pile` as it is now: natural, or shrunk so that the pile fits its slot's
// height, but never below a quarter of natural. Zero steps for a pile the table does not have.
FanSteps fanSteps(const engine::Game& game, const TableGeometry& geo, int pile);

}  // namespace drelko::table
