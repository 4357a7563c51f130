#include <gtest/gtest.h>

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

struct FanCase {
    std::string name;
    Family family;
    int variant;
    int tabPile;
    int down, up;             // cards in the column
    double stepDown, stepUp;  // expected steps
};

TEST(Fan, StepsNaturalOrTightened) {
    const std::vector<FanCase> cases = {
        // Natural: 0.13 of a card after a face-down card, 0.28 (Spider 0.24) after a face-up one.
        {"klondike short", Family::Klondike, 1, 6, 2, 3, 18.72, 40.32},
        {"spider short", Family::Spider, 4, 9, 4, 2, 131 * 0.13, 131 * 0.24},
        {"freecell short", Family::FreeCell, 0, 8, 0, 7, 18.72, 40.32},
        {"empty column", Family::Klondike, 1, 12, 0, 0, 18.72, 40.32},
        // 6 down and 13 up need 740.16 px of 486.08: f = 0.5738.
        {"klondike 19 cards", Family::Klondike, 1, 6, 6, 13, 10.742, 23.135},
        // Factor below a quarter: the steps stay at a quarter of natural.
        {"klondike 66 cards", Family::Klondike, 1, 6, 6, 60, 18.72 / 4, 40.32 / 4},
    };
    for (const auto& c : cases) {
        const auto game = gameOf(c.family, c.variant, {{c.tabPile, cards(0, c.down, c.up)}});
        const TableView view = viewOf(game, 1100, 800);
        const FanSteps steps = view.offsets(c.tabPile);
        EXPECT_NEAR(steps.down, c.stepDown, 1e-3) << c.name;
        EXPECT_NEAR(steps.up, c.stepUp, 1e-3) << c.name;
    }
}

TEST(Fan, TightenedColumnEndsAtTheColumnBottom) {
    const auto game = gameOf(Family::Klondike, 1, {{6, cards(0, 6, 13)}});
    const TableView view = viewOf(game, 1100, 800);
    const auto targets = view.targets();
    const CardPlace* topCard = targets.find(18);
    ASSERT_NE(topCard, nullptr);
    EXPECT_NEAR(topCard->y + view.ch, view.slots[6].y + view.slots[6].h, 1e-9);

    // Past the quarter floor the column runs over the bottom band.
    const auto longer = gameOf(Family::Klondike, 1, {{6, cards(0, 6, 60)}});
    const TableView overflowing = viewOf(longer, 1100, 800);
    const auto longTargets = overflowing.targets();
    const CardPlace* last = longTargets.find(65);
    ASSERT_NE(last, nullptr);
    EXPECT_GT(last->y + overflowing.ch, overflowing.slots[6].y + overflowing.slots[6].h);
}

TEST(Fan, ColumnLoosensAgainAsItShrinks) {
    const auto game = gameOf(Family::Klondike, 1, {{6, cards(0, 6, 13)}});
    const TableView view = viewOf(game, 1100, 800);
    EXPECT_NEAR(view.offsets(6).up, 23.135, 1e-3);

    // 6 down and 6 up need 457.92 px: they fit, the steps are natural again.
    auto& column = game->piles[6].cards;
    column.resize(12);
    EXPECT_EQ(view.offsets(6), (FanSteps{144 * 0.13, 144 * 0.28}));
    EXPECT_NEAR(view.targets().find(11)->y, view.slots[6].y + 6 * 144 * 0.13 + 5 * 144 * 0.28,
                1e-9);
}

TEST(Fan, NoStepsWithoutAGameOrForAPileOutOfRange) {
    TableView view;
    EXPECT_EQ(view.offsets(6), FanSteps{});
    const TableView shown = viewOf(gameOf(Family::Klondike, 1, {}), 1100, 800);
    EXPECT_EQ(shown.offsets(13), FanSteps{});
    EXPECT_EQ(shown.offsets(-1), FanSteps{});
}

}  // namespace
}  // namespace drelko::table
