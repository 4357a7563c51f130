/*
 * Checks how a drag begins and ends in the table view. startDrag takes a pile, an index in it and
 * the pointer position, and records the cards from that index to the top, where the grabbed card
 * is drawn and how far into it the pointer lies. That offset lets the run follow the pointer
 * without a jump.
 */
#include <gtest/gtest.h>

#include <vector>

#include "table/table_view.hpp"
#include "tests/table/view_fixtures.hpp"

namespace drelko::table {
namespace {

using engine::Family;
using fixtures::cards;
using fixtures::gameOf;
using fixtures::viewOf;

TEST(Drag, StartTakesTheRunToTheTopGrabbedWhereItIsDrawn) {
    const auto game = gameOf(Family::Klondike, 1, {{9, cards(30, 2, 4)}});
    TableView view = viewOf(game, 1100, 800);
    // Card 33 (index 3) is still gliding towards its place.
    drawnOf(view)[33] = CardVis{420, 380, 1, Lift::Gliding};
    // Index 3 is card 33, and its drawn corner (420, 380) counts, not its target, so the offset is
    // 450 - 420 = 30 and 400 - 380 = 20.
    view.startDrag(9, 3, 450, 400);
    ASSERT_TRUE(view.drag);
    EXPECT_EQ(*view.drag, (DragState{9, 3, {33, 34, 35}, 30, 20, 420, 380, false, 450, 400}));
}

TEST(Drag, StartOnARestingCard) {
    const auto game = gameOf(Family::FreeCell, 0, {{2, cards(7, 0, 1)}});
    TableView view = viewOf(game, 1100, 800);
    const Slot cell = view.slots[2];
    view.startDrag(2, 0, cell.x + 10, cell.y + 12);
    ASSERT_TRUE(view.drag);
    EXPECT_EQ(view.drag->ids, std::vector<int>{7});
    EXPECT_EQ(view.drag->dx, 10);
    EXPECT_EQ(view.drag->dy, 12);
    EXPECT_EQ(view.drag->x, cell.x);
    EXPECT_EQ(view.drag->y, cell.y);
}

TEST(Drag, CardNeverDrawnIsGrabbedAtItsTargetPlace) {
    const auto game = gameOf(Family::Klondike, 1, {{6, cards(0, 0, 2)}});
    TableView view = viewOf(game, 1100, 800);
    // With no drawn state left, the grab falls back on the target: one face-up step of 0.28 * 144
    // = 40.32 below the column's top.
    drawnOf(view).clear();
    view.startDrag(6, 1, 200, 300);
    ASSERT_TRUE(view.drag);
    EXPECT_EQ(view.drag->x, 151);
    EXPECT_NEAR(view.drag->y, 233.92 + 40.32, 1e-9);
    EXPECT_NEAR(view.drag->dy, 300 - (233.92 + 40.32), 1e-9);
}

TEST(Drag, StartOutsideThePilesChangesNothing) {
    const auto game = gameOf(Family::Klondike, 1, {{6, cards(0, 0, 2)}});
    TableView view = viewOf(game, 1100, 800);
    // In turn: one past the top card, a negative index, an empty pile, one past the last pile and
    // a negative pile.
    for (const auto& [pile, at] :
         {std::pair{6, 2}, std::pair{6, -1}, std::pair{7, 0}, std::pair{13, 0}, std::pair{-1, 0}}) {
        view.startDrag(pile, at, 10, 10);
        EXPECT_FALSE(view.drag) << pile << " " << at;
    }
    TableView empty;
    empty.startDrag(0, 0, 10, 10);
    EXPECT_FALSE(empty.drag);
}

TEST(Drag, NewGameClearsIt) {
    const auto game = gameOf(Family::Klondike, 1, {{6, cards(0, 0, 2)}});
    TableView view = viewOf(game, 1100, 800);
    view.startDrag(6, 0, 160, 240);
    ASSERT_TRUE(view.drag);
    // Setting the very same game again still ends the drag.
    view.setGame(game, true);
    EXPECT_FALSE(view.drag);
}

}  // namespace
}  // namespace drelko::table
