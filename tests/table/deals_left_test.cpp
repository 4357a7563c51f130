// Where Spider's count of deals left is drawn: at every window size its box lies in the part of
// the window the table owns and clear of every pile, so no card is ever drawn over it and it is
// never drawn over a card.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/game.hpp"
#include "table/deals_left.hpp"
#include "table/table_view.hpp"
#include "table/targets.hpp"
#include "tests/table/view_fixtures.hpp"

namespace drelko::table {
namespace {

using engine::Family;
using fixtures::viewOf;

struct Box {
    double left, top, right, bottom;
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "[" << b.left << ", " << b.top << " .. " << b.right << ", " << b.bottom << "]";
}

bool overlaps(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

Box boxOf(const DealsLeft& label) {
    const double half = label.side() / 2;
    return {label.x - half, label.y - half, label.x + half, label.y + half};
}

// Where a pile's cards may lie: a column's whole height, and every card as placed now.
std::vector<Box> areasOf(const TableView& view, int pile) {
    const Slot& slot = view.slots[static_cast<std::size_t>(pile)];
    std::vector<Box> areas{
        {slot.x, slot.y, slot.x + view.cw, slot.y + std::max(slot.h, 0.0 + view.ch)}};
    for (const CardPlace& place : pilePlaces(*view.game(), view, pile)) {
        areas.push_back({place.x, place.y, place.x + view.cw, place.y + view.ch});
    }
    return areas;
}

struct WindowSize {
    double width, height;
};

TEST(DealsLeft, ClearOfEveryPileAndInsideTheTableAtEveryWindowSize) {
    const WindowSize sizes[] = {{360, 520},  {360, 800},   {400, 900},   {520, 360},
                                {640, 480},  {800, 600},   {1024, 768},  {1100, 800},
                                {1280, 720}, {1280, 1024}, {1366, 768},  {1440, 900},
                                {1600, 900}, {1920, 1080}, {1080, 1920}, {2560, 600}};
    for (const int stockCards : {50, 30, 10}) {
        auto game = std::make_shared<engine::Game>(Family::Spider, 1, 3);
        const engine::PileRange stock = game->pileRange(engine::PileKind::Stock);
        game->piles[static_cast<std::size_t>(stock.first)].cards.resize(
            static_cast<std::size_t>(stockCards));
        for (const bool leftHand : {false, true}) {
            for (const WindowSize& size : sizes) {
                SCOPED_TRACE(std::to_string(static_cast<int>(size.width)) + "x" +
                             std::to_string(static_cast<int>(size.height)) +
                             (leftHand ? " left-handed, " : ", ") + std::to_string(stockCards) +
                             " cards in the stock");
                const TableView view = viewOf(game, size.width, size.height, leftHand);
                const auto label = view.dealsLeft();
                ASSERT_TRUE(label);
                EXPECT_EQ(label->count, stockCards / 10);
                const Box box = boxOf(*label);
                EXPECT_GE(box.left, 0) << box;
                EXPECT_LE(box.right, size.width) << box;
                // Below the heads-up display's top band, above the tableau.
                EXPECT_GE(box.top, view.top) << box;
                const engine::PileRange columns = game->pileRange(engine::PileKind::Tab);
                EXPECT_LE(box.bottom, view.slots[static_cast<std::size_t>(columns.first)].y) << box;
                for (int pile = 0; pile < static_cast<int>(view.slots.size()); ++pile) {
                    for (const Box& area : areasOf(view, pile)) {
                        EXPECT_FALSE(overlaps(box, area))
                            << "pile " << pile << " at " << area << ", label at " << box;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace drelko::table
