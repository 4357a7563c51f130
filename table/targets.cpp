#include "table/targets.hpp"

#include <algorithm>
#include <cmath>

#include "table/fan.hpp"

namespace drelko::table {

namespace {

using engine::Card;
using engine::PileKind;

// A column: each card below the next by the pile's step for its own face.
void placeColumn(const std::vector<Card>& cards, const Slot& slot, const FanSteps& steps,
                 std::vector<CardPlace>& out) {
    double y = slot.y;
    for (const Card& c : cards) {
        out.push_back({slot.x, y, c.up});
        y += c.up ? steps.up : steps.down;
    }
}

// The waste: in draw-3 the top three cards spread 0.28 of a card apart to the right, the rest
// under the third from the top; in draw-1 all on the slot. Always face up.
void placeWaste(const std::vector<Card>& cards, const Slot& slot, int variant, int cw,
                std::vector<CardPlace>& out) {
    const int m = static_cast<int>(cards.size());
    const int k = variant == 3 ? std::min(3, m) : 1;
    for (int i = 0; i < m; ++i) {
        out.push_back({slot.x + std::max(0, i - (m - k)) * 0.28 * cw, slot.y, true});
    }
}

// The Spider stock: stacks of ten face down, each further stack 0.14 of a card to the left.
void placeSpiderStock(const std::vector<Card>& cards, const Slot& slot, int cw,
                      std::vector<CardPlace>& out) {
    for (std::size_t i = 0; i < cards.size(); ++i) {
        out.push_back({slot.x - static_cast<double>(i / 10) * 0.14 * cw, slot.y, false});
    }
}

}  // namespace

std::vector<CardPlace> pilePlaces(const engine::Game& game, const TableGeometry& geo, int pile) {
    std::vector<CardPlace> out;
    if (pile < 0 || pile >= static_cast<int>(game.piles.size()) ||
        pile >= static_cast<int>(geo.slots.size())) {
        return out;
    }
    const engine::Pile& p = game.piles[static_cast<std::size_t>(pile)];
    const Slot& slot = geo.slots[static_cast<std::size_t>(pile)];
    out.reserve(p.cards.size());

    if (p.kind == PileKind::Tab) {
        placeColumn(p.cards, slot, fanSteps(game, geo, pile), out);
    } else if (p.kind == PileKind::Waste) {
        placeWaste(p.cards, slot, game.variant, geo.cw, out);
    } else if (p.kind == PileKind::Stock && game.mode == engine::Family::Spider) {
        placeSpiderStock(p.cards, slot, geo.cw, out);
    } else {
        for (const Card& c : p.cards) out.push_back({slot.x, slot.y, c.up});
    }
    return out;
}

TargetMap targetPlaces(const engine::Game& game, const TableGeometry& geo) {
    TargetMap map;
    for (int p = 0; p < static_cast<int>(game.piles.size()); ++p) {
        const auto places = pilePlaces(game, geo, p);
        const auto& cards = game.piles[static_cast<std::size_t>(p)].cards;
        for (std::size_t i = 0; i < places.size(); ++i) map.add(cards[i].id, places[i]);
    }
    return map;
}

}  // namespace drelko::table
