#pragma once

#include <optional>

#include "engine/game.hpp"
#include "table/layout.hpp"

namespace drelko::table {

// Spider's count of deals left, white, centred at (x, y) in the space between the two rows.
struct DealsLeft {
    int count = 0;
    double x = 0;
    double y = 0;
    int size = 0;  // font size, whole pixels

    friend bool operator==(const DealsLeft&, const DealsLeft&) = default;
};

// The label under Spider's stock while it holds cards ("5" after the deal); none in other games
// and once the stock is empty.
std::optional<DealsLeft> dealsLeft(const engine::Game& game, const TableGeometry& geometry);

}  // namespace drelko::table
