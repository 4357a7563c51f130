/*
 * Checks which mark a pile's slot carries and how the slot images come out when painted. The first
 * two tests put real games to slotMark, one over a table of pile kinds and one along the life of a
 * stock. The other two paint images with cairo and read single pixels back through `pixel`. Slot
 * images are compared with a fill colour sampled from a slot without a mark, so the expectations
 * don't depend on the exact opacity.
 */
#include "table/art/slot_art.hpp"

#include <gtest/gtest.h>

#include <cairo.h>

#include "engine/game.hpp"

namespace drelko::table {
namespace {

using engine::Family;
using engine::PileKind;

SlotMark markOfFirst(const engine::Game& game, PileKind kind) {
    return slotMark(game, game.pileRange(kind).first);
}

TEST(SlotArt, MarksFollowTheFamilyAndPileKind) {
    const engine::Game klondike(Family::Klondike, 1, 4);
    const engine::Game spider(Family::Spider, 1, 4);
    const engine::Game freecell(Family::FreeCell, 0, 4);
    // Holds the game by reference, so the three games above must outlive the table of cases.
    struct Case {
        const engine::Game& game;
        PileKind kind;
        SlotMark mark;
    };
    const Case cases[] = {
        {klondike, PileKind::Found, SlotMark::Ace},  {klondike, PileKind::Tab, SlotMark::King},
        {klondike, PileKind::Waste, SlotMark::None}, {klondike, PileKind::Stock, SlotMark::None},
        {spider, PileKind::Found, SlotMark::King},   {spider, PileKind::Tab, SlotMark::None},
        {spider, PileKind::Stock, SlotMark::None},   {freecell, PileKind::Found, SlotMark::Ace},
        {freecell, PileKind::Cell, SlotMark::Free},  {freecell, PileKind::Tab, SlotMark::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(markOfFirst(c.game, c.kind), c.mark)
            << engine::pileKindName(c.kind) << " in family " << static_cast<int>(c.game.mode);
    }
    // Indices below the first pile and past the last give no mark, so a caller may pass a pile
    // number that hits nothing.
    EXPECT_EQ(slotMark(klondike, -1), SlotMark::None);
    EXPECT_EQ(slotMark(klondike, 99), SlotMark::None);
}

TEST(SlotArt, RecycleMarkOnlyWhileTheStockIsEmptyAndTheWasteHoldsCards) {
    engine::Game game(Family::Klondike, 1, 4);
    const int stock = game.pileRange(PileKind::Stock).first;
    EXPECT_EQ(slotMark(game, stock), SlotMark::None);  // a full stock
    ASSERT_TRUE(game.stock());
    EXPECT_EQ(slotMark(game, stock), SlotMark::Recycle);  // cards on both: the mark is covered
    while (!game.piles[static_cast<std::size_t>(stock)].cards.empty()) ASSERT_TRUE(game.stock());
    EXPECT_EQ(slotMark(game, stock), SlotMark::Recycle);
    ASSERT_TRUE(game.stock());  // recycles the waste into the stock
    EXPECT_TRUE(
        game.piles[static_cast<std::size_t>(game.pileRange(PileKind::Waste).first)].cards.empty());
    // With stock and waste swapped back there is nothing left to recycle, so the mark goes away
    // again.
    EXPECT_EQ(slotMark(game, stock), SlotMark::None);
}

// Premultiplied ARGB of one device pixel.
std::uint32_t pixel(cairo_surface_t* image, int x, int y) {
    // The stride counts bytes and may include padding, so the row is found on the byte pointer
    // before the cast to 32-bit pixels.
    const auto* row = cairo_image_surface_get_data(image) +
                      static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(image);
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

TEST(SlotArt, SlotImageIsDevicePixelSizedWithItsMarkInTheMiddle) {
    const Surface plain = paintSlot(SlotMark::None, 103, 144, 2, nullptr, nullptr);
    ASSERT_EQ(cairo_image_surface_get_width(plain.get()), 206);
    ASSERT_EQ(cairo_image_surface_get_height(plain.get()), 288);
    // Outside the rounded corner nothing is drawn; inside, the dark fill.
    EXPECT_EQ(pixel(plain.get(), 0, 0), 0u);
    const std::uint32_t fill = pixel(plain.get(), 40, 40);
    EXPECT_NE(fill, 0u);
    EXPECT_EQ(fill & 0xffffffu, 0u) << "the fill is black at low opacity";
    // 206 x 288 device pixels put the centre at (103, 144), where a mark would be drawn.
    EXPECT_EQ(pixel(plain.get(), 103, 144), fill);

    // A recycle mark is a ring: its centre stays the plain fill, its radius is lit.
    const Surface recycle = paintSlot(SlotMark::Recycle, 103, 144, 2, nullptr, nullptr);
    EXPECT_EQ(pixel(recycle.get(), 103, 144), fill);
    // In device pixels: 0.22 * 103 * 2 = 45.32, cut to 45, so the lit pixel is looked for at x =
    // 58.
    const int radius = static_cast<int>(0.22 * 103 * 2);
    EXPECT_NE(pixel(recycle.get(), 103 - radius, 144), fill) << "left of the centre, on the arc";
}

TEST(SlotArt, DealsLeftCountIsWhiteOnClear) {
    const Surface five = paintDealsLeft(5, 31, 1, nullptr);
    ASSERT_EQ(cairo_image_surface_get_width(five.get()), 62);
    int lit = 0;
    for (int y = 0; y < 62; ++y) {
        for (int x = 0; x < 62; ++x) {
            const std::uint32_t p = pixel(five.get(), x, y);
            if (p == 0) continue;
            ++lit;
            const std::uint32_t alpha = p >> 24;
            // Premultiplied white has colour bytes equal to its alpha, even on soft edges: half
            // coverage gives 0x80808080.
            EXPECT_EQ(p & 0xffu, alpha) << "white, premultiplied";
        }
    }
    // Without this an empty image would pass, as the loop skips clear pixels.
    EXPECT_GT(lit, 50);
    EXPECT_EQ(pixel(five.get(), 0, 0), 0u);
}

}  // namespace
}  // namespace drelko::table
