#pragma once

#include <optional>

#include "engine/game.hpp"
#include "table/layout.hpp"

namespace drelko::table {

// Spider's count of deals left, white, centred at (x, y) in a square box `side()` wide.
struct DealsLeft {
    int count = 0;
    double x = 0;
    double y = 0;
    int size = 0;  // font size, whole pixels

    // The drawn image's side: room for the digit at `size` with a margin all round.
    double side() const { return 2.0 * size; }

    friend bool operator==(const DealsLeft&, const DealsLeft&) = default;
};

// The label beside Spider's stock while it holds cards ("5" after the deal); none in other games
// and once the stock is empty.
//
// It sits in the top row, level with the stock's middle, just left of the stock's leftmost stack,
// in the place of the column that the row leaves empty (eight foundations and the stock share ten
// places). The gap between the rows is narrower than the digit at every window size, so a label
// there would run into the top card of the rightmost column; in the top row no card ever covers
// it and it never covers a card.
std::optional<DealsLeft> dealsLeft(const engine::Game& game, const TableGeometry& geometry);

}  // namespace drelko::table
