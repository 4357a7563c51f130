#include "table/deals_left.hpp"

#include <algorithm>
#include <cmath>

#include "table/targets.hpp"

namespace drelko::table {

std::optional<DealsLeft> dealsLeft(const engine::Game& game, const TableGeometry& geometry) {
    if (game.mode != engine::Family::Spider) return std::nullopt;
    const engine::PileRange stock = game.pileRange(engine::PileKind::Stock);
    if (stock.empty() || static_cast<std::size_t>(stock.first) >= geometry.slots.size()) {
        return std::nullopt;
    }
    const auto& cards = game.piles[static_cast<std::size_t>(stock.first)].cards;
    if (cards.empty()) return std::nullopt;
    const Slot& slot = geometry.slots[static_cast<std::size_t>(stock.first)];
    DealsLeft label;
    label.count = static_cast<int>(cards.size() / 10);
    label.size = static_cast<int>(std::lround(0.3 * geometry.cw));
    // The stock's stacks step to the left into the empty place; the box's right edge meets the
    // leftmost stack, so the label follows the stock as it shrinks. The box (0.6 cw) and five
    // stacks (0.56 cw) fit the place and the gaps either side of it (cw + 2 gap) at every size.
    double left = slot.x;
    for (const CardPlace& place : pilePlaces(game, geometry, stock.first)) {
        left = std::min(left, place.x);
    }
    label.x = left - label.side() / 2.0;
    label.y = slot.y + geometry.ch / 2.0;
    return label;
}

}  // namespace drelko::table
