#include <gtest/gtest.h>

#include <optional>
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

struct HitCase {
    std::string name;
    double x, y;
    std::optional<HitResult> expected;
};

// Klondike draw 3 at 1100 x 800: cards 103 x 144, columns 116 apart from x 151, first row at
// y 64, columns at y 233.92 with steps 18.72 (down) and 40.32 (up).
TEST(Hit, KlondikeTable) {
    const auto game = gameOf(Family::Klondike, 3,
                             {{0, cards(0, 4, 0)},     // stock: 4 cards
                              {1, cards(10, 0, 5)},    // waste: 5 cards, top three spread
                              {6, cards(20, 2, 3)}});  // column 0: 2 down, 3 up
    const TableView view = viewOf(game, 1100, 800);
    const double c0 = 151;                           // column 0
    const double c1 = 267;                           // column 1, empty
    const double ty = view.slots[6].y;               // 233.92
    const double topY = view.targets().find(24)->y;  // the column's top card
    const double d = 18.72, u = 40.32;
    const double wx = 267;  // waste slot
    const double f2 = 499;  // first foundation, empty
    ASSERT_NEAR(topY, ty + 2 * d + 2 * u, 1e-9);

    const std::vector<HitCase> cases = {
        {"column bottom card, top-left corner", c0, ty, HitResult{6, 0}},
        {"right edge included", c0 + 103, ty, HitResult{6, 0}},
        {"in the gap right of the column", c0 + 103.5, ty, std::nullopt},
        {"hidden part of the first card finds the card over it", c0 + 50, ty + d + 2,
         HitResult{6, 1}},
        {"visible strip of the first face-up card", c0 + 50, ty + 2 * d + 1, HitResult{6, 2}},
        {"covered by three cards finds the top one", c0 + 50, ty + 2 * d + 2 * u + 5,
         HitResult{6, 4}},
        {"bottom edge of the top card", c0, topY + 144, HitResult{6, 4}},
        {"below the top card", c0, topY + 144.5, std::nullopt},
        {"empty column, its top card-sized part", c1 + 10, ty + 10, HitResult{7, -1}},
        {"empty column, bottom edge of that part", c1 + 10, ty + 144, HitResult{7, -1}},
        {"empty column, lower part", c1 + 10, ty + 150, std::nullopt},
        {"stock finds its top card", c0 + 5, 70, HitResult{0, 3}},
        {"waste top card, spread to the right", wx + 0.56 * 103 + 100, 70, HitResult{1, 4}},
        {"waste second from top", wx + 0.28 * 103 + 5, 70, HitResult{1, 3}},
        {"waste third from top lies over the lower cards", wx + 5, 70, HitResult{1, 2}},
        {"empty foundation", f2 + 1, 64 + 1, HitResult{2, -1}},
        {"empty top-row column, past the spread waste", 383 + 90, 100, std::nullopt},
        {"spread waste reaches into the empty column", 383 + 40, 100, HitResult{1, 4}},
        {"above the table", c0 + 5, 63.5, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(view.hit(c.x, c.y), c.expected) << c.name;
}

TEST(Hit, FreeCellsAndSpider) {
    // FreeCell at 1100 x 800: X0 93, columns 116 apart.
    const auto freeCell = gameOf(Family::FreeCell, 0, {{1, cards(0, 0, 1)}, {8, cards(5, 0, 3)}});
    const TableView fc = viewOf(freeCell, 1100, 800);
    EXPECT_EQ(fc.hit(93 + 5, 70), (HitResult{0, -1}));  // empty cell
    EXPECT_EQ(fc.hit(209 + 5, 70), (HitResult{1, 0}));  // occupied cell
    EXPECT_EQ(fc.hit(93 + 5, 233.92 + 2 * 40.32 + 1), (HitResult{8, 2}));

    // Spider at 360 x 520: stock of 20 in two stacks, the top stack 0.14 card widths left.
    const auto spider = gameOf(Family::Spider, 1, {{0, cards(0, 20, 0)}});
    const TableView sp = viewOf(spider, 360, 520);
    EXPECT_EQ(sp.hit(322 - 4, 70), (HitResult{0, 19}));
    EXPECT_EQ(sp.hit(322 + 31, 70), (HitResult{0, 9}));  // the stack beneath shows on the right
    EXPECT_EQ(sp.hit(7, 117), (HitResult{9, -1}));
    EXPECT_EQ(sp.hit(7, 117 + 44), std::nullopt);
}

TEST(Hit, UsesTargetPlacesNotDrawnPositions) {
    const auto game = gameOf(Family::Klondike, 1, {{6, cards(0, 0, 1)}});
    TableView view = viewOf(game, 1100, 800);
    drawnOf(view)[0] = CardVis{600, 400, 1, Lift::Gliding};  // still on its way
    EXPECT_EQ(view.hit(151 + 5, 233.92 + 5), (HitResult{6, 0}));
    EXPECT_EQ(view.hit(600 + 5, 400 + 5), std::nullopt);
}

TEST(Hit, NothingWithoutAGame) {
    TableView view;
    view.layout(1100, 800, 1);
    EXPECT_EQ(view.hit(200, 300), std::nullopt);
}

}  // namespace
}  // namespace drelko::table
