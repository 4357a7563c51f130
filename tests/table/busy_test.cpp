/*
 * Checks when a table view reports cards still on their way. The tests with a game start from
 * cards at rest, then disturb the drawn states, the piles or the game set on the view, and ask
 * busy() again. A move made directly in the shared game is noticed without telling the view.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "table/table_view.hpp"
#include "tests/table/view_fixtures.hpp"

namespace drelko::table {
namespace {

using engine::Family;
using fixtures::cards;
using fixtures::gameOf;
using fixtures::viewOf;

struct BusyCase {
    std::string name;
    std::function<void(CardVis&)> change;  // applied to one card's drawn state
    bool busy;
};

// The limit is 1 px on each axis by itself, and exactly 1 px still counts as arrived: 1 px left
// and 1 px up is about 1.41 px away in a straight line, yet not busy. Turn and lift do not count.
TEST(Busy, OneCardAwayFromItsPlace) {
    const std::vector<BusyCase> cases = {
        {"at rest", [](CardVis&) {}, false},
        {"1 px right", [](CardVis& v) { v.x += 1; }, false},
        {"1 px up and left", [](CardVis& v) { v.x -= 1, v.y -= 1; }, false},
        {"just over 1 px right", [](CardVis& v) { v.x += 1.01; }, true},
        {"within 1 px across, 1.5 px down", [](CardVis& v) { v.x += 0.5, v.y += 1.5; }, true},
        {"turning and lifted", [](CardVis& v) { v.up = 0.3, v.lift = Lift::Held; }, false},
    };
    const auto game = gameOf(Family::Spider, 1, {{0, cards(0, 10, 0)}, {12, cards(20, 3, 2)}});
    for (const auto& c : cases) {
        TableView view = viewOf(game, 1100, 800);
        c.change(drawnOf(view).at(23));
        EXPECT_EQ(view.busy(), c.busy) << c.name;
    }
}

TEST(Busy, ACardWithoutADrawnStateHasNotArrived) {
    const auto game = gameOf(Family::FreeCell, 0, {{8, cards(0, 0, 3)}});
    TableView view = viewOf(game, 1100, 800);
    EXPECT_FALSE(view.busy());
    drawnOf(view).erase(1);
    EXPECT_TRUE(view.busy());
}

TEST(Busy, AfterAMoveUntilTheCardsArrive) {
    const auto game = gameOf(Family::Klondike, 1, {{6, cards(0, 0, 1)}});
    TableView view = viewOf(game, 1100, 800);
    EXPECT_FALSE(view.busy());
    // The view shares this game object, so card 0 gets a new target while its drawn state stays on
    // the old column until snap().
    game->piles[8].cards = game->piles[6].cards;
    game->piles[6].cards.clear();
    EXPECT_TRUE(view.busy());
    view.snap();
    EXPECT_FALSE(view.busy());
}

TEST(Busy, FreshDealGathersOnTheFirstSlotResumedGameRestsInPlace) {
    for (const auto& [family, variant] :
         {std::pair{Family::Klondike, 3}, std::pair{Family::Spider, 2},
          std::pair{Family::FreeCell, 0}}) {
        const auto game = std::make_shared<engine::Game>(family, variant, 11);
        TableView view = viewOf(game, 1100, 800);
        EXPECT_FALSE(view.busy());
        for (const PlacedCard& c : view.targets()) {
            EXPECT_EQ(drawnOf(view).at(c.id),
                      (CardVis{c.place.x, c.place.y, c.place.up ? 1.0 : 0.0, Lift::Resting}));
        }

        view.setGame(game);
        EXPECT_TRUE(view.busy());
        // Equal counts keep the loop below from passing on a map that lacks some of the placed
        // cards.
        EXPECT_EQ(drawnOf(view).size(), view.targets().size());
        for (const auto& [id, v] : drawnOf(view)) {
            EXPECT_EQ(v, (CardVis{view.slots[0].x, view.slots[0].y, 0, Lift::Gliding})) << id;
        }
    }
}

TEST(Busy, NeverWithoutAGame) {
    TableView view;
    EXPECT_FALSE(view.busy());
}

}  // namespace
}  // namespace drelko::table
