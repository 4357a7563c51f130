#include "table/deals_left.hpp"

#include <cmath>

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
    label.x = slot.x + geometry.cw / 2.0;
    label.y = slot.y + geometry.ch + 0.22 * geometry.cw;
    label.size = static_cast<int>(std::lround(0.3 * geometry.cw));
    return label;
}

}  // namespace drelko::table
