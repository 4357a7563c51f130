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

struct DropCase {
    std::string name;
    double x, y;  // where the lowest held card is drawn
    int expected;
};

// Klondike at 1100 x 800: cards 103 x 144 (reference point 51.5 right of and 48 below the held
// card's corner), gap 13, columns at x 151, 267, 383, 499 from y 233.92 down to y 720; the
// foundations at x 499 ... 847, y 64. Column 0 holds one face-up card, column 1 a face-down and
// two face-up cards (top card at y 292.96); columns 2 and 3 and the foundations are empty.
TEST(Drop, KlondikeTable) {
    const auto game = gameOf(Family::Klondike, 1, {{6, cards(0, 0, 1)}, {7, cards(10, 1, 2)}});
    const TableView view = viewOf(game, 1100, 800);
    const std::vector<DropCase> cases = {
        {"on an empty column", 383, 233.92, 8},
        {"between two columns, nearer the short one", 210, 240, 6},
        {"between two columns, nearer the long one's top card", 210, 300, 7},
        {"equally near two empty columns: the lower index", 441, 233.92, 8},
        {"over its own column and no other", 160, 250, 6},
        {"low in a column: columns take their whole height", 151, 600, 6},
        {"below the columns", 151, 700, -1},
        {"left edge of the column's box", 151 - 13 - 51.5, 300, 6},
        {"just left of it", 151 - 13 - 52, 300, -1},
        {"on a foundation", 499, 100, 2},
        {"half a card above a foundation", 499, 64 - 72 - 48, 2},
        {"higher still", 499, 64 - 72 - 49, -1},
        {"where a foundation and a column meet, the nearer", 499, 160, 9},
        {"on the stock: any pile can be named", 151, 64, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(view.dropTarget(c.x, c.y), c.expected) << c.name;
}

TEST(Drop, FollowsTheHeldRunOfADrag) {
    // A run dragged from column 1 towards column 2 by its corner.
    const auto game = gameOf(Family::Klondike, 1, {{7, cards(0, 2, 3)}, {8, cards(10, 0, 1)}});
    TableView view = viewOf(game, 1100, 800);
    view.startDrag(7, 2, 300, 300);
    ASSERT_TRUE(view.drag);
    EXPECT_EQ(view.dropTarget(view.drag->x, view.drag->y), 7);
    view.drag->x += 100;
    EXPECT_EQ(view.dropTarget(view.drag->x, view.drag->y), 8);
}

TEST(Drop, NoTargetWithoutAGame) {
    TableView view;
    view.layout(1100, 800, 1);
    EXPECT_EQ(view.dropTarget(151, 233.92), -1);
}

}  // namespace
}  // namespace drelko::table
