/*
 * Checks where TableView::targets() places each card and which face it shows. Tests of a single
 * pile fill it through gameOf with ids counting up from 0, so find(i) gives the i-th card from the
 * bottom; the others walk a real deal, change it under a living view, or leave the game out.
 * Expected places are offsets from the view's own slots, but the card sizes in them (103 x 144 in
 * Klondike, 93 wide in Spider) belong to a 1100 x 800 window and must change along with it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "table/table_view.hpp"
#include "tests/table/view_fixtures.hpp"

namespace drelko::table {
namespace {

using engine::Family;
using fixtures::cards;
using fixtures::gameOf;
using fixtures::viewOf;

TEST(Targets, ColumnFansByEachCardsFace) {
    // Down, down, up, down, up: a face-down card under a face-up one only happens in tests, but
    // the step always follows the face of the card below.
    auto column = cards(0, 0, 5);
    column[0].up = column[1].up = column[3].up = false;
    const auto game = gameOf(Family::Klondike, 1, {{8, column}});
    const TableView view = viewOf(game, 1100, 800);
    // Steps for a card 144 high: 18.72 below a face-down card and 40.32 below a face-up one. The
    // five cards thus lie 0, 18.72, 37.44, 77.76 and 96.48 below the slot.
    const double d = 144 * 0.13;
    const double u = 144 * 0.28;
    const Slot& s = view.slots[8];
    const std::vector<CardPlace> expected = {{s.x, s.y, false},
                                             {s.x, s.y + d, false},
                                             {s.x, s.y + 2 * d, true},
                                             {s.x, s.y + 2 * d + u, false},
                                             {s.x, s.y + 3 * d + u, true}};
    const auto targets = view.targets();
    ASSERT_EQ(targets.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const CardPlace* p = targets.find(static_cast<int>(i));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->x, expected[i].x) << i;
        // The steps may be added up in another order than here, so y gets a tolerance while x must
        // equal the slot's exactly.
        EXPECT_NEAR(p->y, expected[i].y, 1e-9) << i;
        EXPECT_EQ(p->up, expected[i].up) << i;
    }
}

struct WasteCase {
    int variant;
    int count;
    std::vector<int> spread;  // per card, bottom first: offset in 0.28 card widths
};

// Only the top three cards of draw three fan out, and the rest lie under the lowest of them. Of 10
// cards the first eight stay on the slot, and the last two move right by 28.84 and 57.68. Draw one
// never spreads.
TEST(Targets, WasteSpreadsTheTopThreeInDrawThree) {
    const std::vector<WasteCase> cases = {
        {3, 1, {0}},
        {3, 2, {0, 1}},
        {3, 3, {0, 1, 2}},
        {3, 4, {0, 0, 1, 2}},
        {3, 10, {0, 0, 0, 0, 0, 0, 0, 0, 1, 2}},
        {1, 1, {0}},
        {1, 5, {0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        // Face down in the pile: the waste shows every card face up all the same.
        const auto game = gameOf(Family::Klondike, c.variant, {{1, cards(0, c.count, 0)}});
        // The left-hand layout may move the slot, but the spread still runs to the right of it.
        for (const bool leftHand : {false, true}) {
            const TableView view = viewOf(game, 1100, 800, leftHand);
            const auto targets = view.targets();
            ASSERT_EQ(targets.size(), static_cast<std::size_t>(c.count));
            for (int i = 0; i < c.count; ++i) {
                const CardPlace* p = targets.find(i);
                ASSERT_NE(p, nullptr);
                EXPECT_EQ(p->x,
                          view.slots[1].x + c.spread[static_cast<std::size_t>(i)] * 0.28 * 103)
                    << "draw " << c.variant << " of " << c.count << " card " << i;
                EXPECT_EQ(p->y, view.slots[1].y);
                EXPECT_TRUE(p->up);
            }
        }
    }
}

// Each full ten cards shift the next stack left by 0.14 of a card width, 13.02 here. Integer
// division picks the stack: card 37 is in stack 3 and lies 39.06 left of the slot.
TEST(Targets, SpiderStockInStacksOfTen) {
    const auto game = gameOf(Family::Spider, 4, {{0, cards(0, 0, 50)}});
    const TableView view = viewOf(game, 1100, 800);
    const auto targets = view.targets();
    ASSERT_EQ(targets.size(), 50u);
    for (int i = 0; i < 50; ++i) {
        const CardPlace* p = targets.find(i);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->x, view.slots[0].x - (i / 10) * 0.14 * 93) << i;
        EXPECT_EQ(p->y, view.slots[0].y) << i;
        EXPECT_FALSE(p->up) << i;
    }
    // The last stack's shift as one product, 4 * 0.14 = 0.56; it may round differently from the
    // product in the loop, hence the tolerance.
    EXPECT_NEAR(targets.find(49)->x, view.slots[0].x - 0.56 * 93, 1e-9);
}

TEST(Targets, OtherPilesStackOnTheirSlot) {
    struct Case {
        Family family;
        int variant;
        int pile;
    };
    for (const Case c :
         {Case{Family::Klondike, 1, 0}, Case{Family::Klondike, 3, 3}, Case{Family::Spider, 1, 4},
          Case{Family::FreeCell, 0, 2}, Case{Family::FreeCell, 0, 7}}) {
        // Two cards down and three up, so the face flips at i = 2 while the place stays the same.
        const auto game = gameOf(c.family, c.variant, {{c.pile, cards(0, 2, 3)}});
        const TableView view = viewOf(game, 1100, 800);
        const auto targets = view.targets();
        ASSERT_EQ(targets.size(), 5u);
        for (int i = 0; i < 5; ++i) {
            const CardPlace* p = targets.find(i);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(*p, (CardPlace{view.slots[static_cast<std::size_t>(c.pile)].x,
                                     view.slots[static_cast<std::size_t>(c.pile)].y, i >= 2}))
                << "pile " << c.pile << " card " << i;
        }
    }
}

// Iterating the targets must give the piles in index order and each pile from the bottom up, the
// order in which cards have to be painted for upper ones to cover lower ones.
TEST(Targets, EveryCardInPileOrderBottomFirst) {
    for (const auto& [family, variant, count] :
         {std::tuple{Family::Klondike, 3, 52u}, std::tuple{Family::Spider, 2, 104u},
          std::tuple{Family::FreeCell, 0, 52u}}) {
        const auto game = std::make_shared<engine::Game>(family, variant, 7);
        const TableView view = viewOf(game, 1100, 800);
        std::vector<int> walk;
        for (const auto& pile : game->piles) {
            for (const auto& card : pile.cards) walk.push_back(card.id);
        }
        std::vector<int> order;
        for (const PlacedCard& c : view.targets()) order.push_back(c.id);
        EXPECT_EQ(order.size(), count);
        EXPECT_EQ(order, walk);
    }
}

// The view shares the game, and nothing tells it about the moves: neither setGame nor layout is
// called again. targets() therefore has to read the piles on each call, since a kept result would
// still show the drawn card on the stock.
TEST(Targets, FollowTheGameAtOnce) {
    const auto game = std::make_shared<engine::Game>(Family::Klondike, 1, 1);
    const TableView view = viewOf(game, 1100, 800);
    const int drawn = game->piles[0].cards.back().id;
    EXPECT_EQ(*view.targets().find(drawn), (CardPlace{view.slots[0].x, view.slots[0].y, false}));
    ASSERT_TRUE(game->stock());
    EXPECT_EQ(*view.targets().find(drawn), (CardPlace{view.slots[1].x, view.slots[1].y, true}));
    ASSERT_TRUE(game->undo());
    EXPECT_EQ(*view.targets().find(drawn), (CardPlace{view.slots[0].x, view.slots[0].y, false}));
}

TEST(Targets, NoneWithoutAGame) {
    // Laid out but given no game: the result is empty rather than an error.
    TableView view;
    view.layout(1100, 800, 1);
    EXPECT_TRUE(view.targets().empty());
}

}  // namespace
}  // namespace drelko::table
