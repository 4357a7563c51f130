#pragma once

#include <initializer_list>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

#include "engine/game.hpp"
#include "table/table_view.hpp"

namespace drelko::table {

// Where the tests place cards as if a frame had drawn them there.
struct TableViewProbe {
    static VisMap& drawn(TableView& view) { return view.drawn_; }
};

inline VisMap& drawnOf(TableView& view) {
    return TableViewProbe::drawn(view);
}

// Readable test failures.
inline void PrintTo(const HitResult& h, std::ostream* os) {
    *os << "{pile " << h.pile << ", at " << h.at << "}";
}

}  // namespace drelko::table

namespace drelko::table::fixtures {

// `down` face-down cards and then `up` face-up ones, with ids counting up from `firstId`.
inline std::vector<engine::Card> cards(int firstId, int down, int up) {
    std::vector<engine::Card> out;
    for (int i = 0; i < down + up; ++i) {
        engine::Card c;
        c.id = static_cast<std::uint8_t>(firstId + i);
        c.suit = static_cast<std::uint8_t>(i % 4);
        c.rank = static_cast<std::uint8_t>(1 + i % 13);
        c.up = i >= down;
        out.push_back(c);
    }
    return out;
}

// A game of the family with every pile emptied and then given the listed cards, bottom first.
inline std::shared_ptr<engine::Game> gameOf(
    engine::Family family, int variant,
    std::initializer_list<std::pair<int, std::vector<engine::Card>>> piles) {
    auto g = std::make_shared<engine::Game>(family, variant, 1);
    for (engine::Pile& p : g->piles) p.cards.clear();
    for (const auto& [index, list] : piles) g->piles[static_cast<std::size_t>(index)].cards = list;
    return g;
}

// A view at W x H with the bands the controller sets (top 58; bottom 76 when the window is wider
// than high, else 82), showing `game` resumed, so every card rests at its place.
inline TableView viewOf(std::shared_ptr<const engine::Game> game, double W, double H,
                        bool leftHand = false) {
    TableView view;
    view.top = 58;
    view.bottom = W > H ? 76 : 82;
    view.leftHand = leftHand;
    view.layout(W, H, 1);
    view.setGame(std::move(game), true);
    return view;
}

}  // namespace drelko::table::fixtures
