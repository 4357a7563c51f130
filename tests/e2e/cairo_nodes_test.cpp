// The Cairo nodes the table hands the toolkit's Cairo renderer: an unmoved image keeps its node
// from frame to frame (so the renderer sees nothing changed there), and the felt drawn in tiles
// is the same picture, pixel for pixel, as the felt drawn whole.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "table/art/paint_handles.hpp"
#include "table/widget/cairo_nodes.hpp"
#include "table/widget/card_nodes.hpp"
#include "table/widget/drawn_image.hpp"
#include "tests/support/render_node.hpp"

namespace drelko::table {
namespace {

graphene_rect_t rect(float x, float y, float w, float h) {
    graphene_rect_t r;
    graphene_rect_init(&r, x, y, w, h);
    return r;
}

// An opaque image whose every pixel differs from its neighbours, so any misplaced, doubled or
// missing pixel shows.
Surface patternImage(int width, int height) {
    Surface image = newImage(width, height);
    cairo_surface_flush(image.get());
    unsigned char* data = cairo_image_surface_get_data(image.get());
    const int stride = cairo_image_surface_get_stride(image.get());
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            row[x] = 0xff000000u | static_cast<std::uint32_t>((x * 7 + y * 13) & 0xff) << 16 |
                     static_cast<std::uint32_t>((x * 3) & 0xff) << 8 |
                     static_cast<std::uint32_t>(y & 0xff);
        }
    }
    cairo_surface_mark_dirty(image.get());
    return image;
}

bool samePixels(cairo_surface_t* a, cairo_surface_t* b) {
    const int height = cairo_image_surface_get_height(a);
    const int rowBytes = cairo_image_surface_get_width(a) * 4;
    if (height != cairo_image_surface_get_height(b) ||
        rowBytes != cairo_image_surface_get_width(b) * 4) {
        return false;
    }
    for (int y = 0; y < height; ++y) {
        if (std::memcmp(cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a),
                        cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b),
                        static_cast<std::size_t>(rowBytes)) != 0) {
            return false;
        }
    }
    return true;
}

// Render nodes need the toolkit's node types registered, which its start does; no window is
// opened.
class CairoNodesTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { started_ = gtk_init_check(); }
    void SetUp() override {
        if (!started_) GTEST_SKIP() << "needs a display (run through CTest)";
    }
    static inline bool started_ = false;
};

TEST_F(CairoNodesTest, AnUnmovedImageKeepsItsNodeAndAnUnusedNodeIsDropped) {
    const Surface image = patternImage(20, 30);
    CairoNodes nodes;
    GskRenderNode* first = nodes.node(image.get(), rect(5, 5, 10, 15));
    EXPECT_EQ(nodes.node(image.get(), rect(5, 5, 10, 15)), first) << "asked twice in a frame";
    nodes.endFrame();
    EXPECT_EQ(nodes.node(image.get(), rect(5, 5, 10, 15)), first) << "asked again next frame";
    GskRenderNode* moved = nodes.node(image.get(), rect(6, 5, 10, 15));
    EXPECT_NE(moved, first) << "a moved image is a new node";
    EXPECT_EQ(nodes.size(), 2u);

    nodes.endFrame();  // both used in the frame that ended
    EXPECT_EQ(nodes.node(image.get(), rect(6, 5, 10, 15)), moved);
    nodes.endFrame();  // the frame did not ask for `first`
    EXPECT_EQ(nodes.size(), 1u);
    nodes.endFrame();
    nodes.endFrame();
    EXPECT_EQ(nodes.size(), 0u);
}

TEST_F(CairoNodesTest, ANodeShowsOnlyItsPartOfThePlacedImage) {
    const Surface image = patternImage(8, 8);
    CairoNodes nodes;
    GskRenderNode* rightHalf = nodes.node(image.get(), rect(0, 0, 8, 8), rect(4, 0, 4, 8));
    const Surface drawn = testing::renderNode(rightHalf, 8, 8, 1);
    const Surface whole = testing::renderNode(nodes.node(image.get(), rect(0, 0, 8, 8)), 8, 8, 1);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            std::uint32_t got = 0;
            std::uint32_t full = 0;
            std::memcpy(&got,
                        cairo_image_surface_get_data(drawn.get()) +
                            y * cairo_image_surface_get_stride(drawn.get()) + 4 * x,
                        4);
            std::memcpy(&full,
                        cairo_image_surface_get_data(whole.get()) +
                            y * cairo_image_surface_get_stride(whole.get()) + 4 * x,
                        4);
            EXPECT_EQ(got, x < 4 ? 0u : full) << "pixel " << x << "," << y;
        }
    }
}

// The felt goes out in 512-pixel tiles: with tile edges inside and at the window's edge, at
// scale 1 and 2, the tiles together draw exactly the whole image.
TEST_F(CairoNodesTest, TiledImageDrawsTheSamePixelsAsTheWholeImage) {
    struct Case {
        int w, h, scale;
    };
    for (const Case c : {Case{1100, 800, 1}, Case{700, 530, 2}, Case{512, 512, 1}}) {
        const Surface image = patternImage(c.w * c.scale, c.h * c.scale);
        const DrawnImage drawn = sharedImage(image.get());
        CairoNodes nodes;
        GtkSnapshot* snapshot = gtk_snapshot_new();
        appendTiledImage(snapshot, drawn, true, c.w, c.h, c.scale, nodes);
        GskRenderNode* tiled = gtk_snapshot_free_to_node(snapshot);
        ASSERT_NE(tiled, nullptr);
        const Surface shown = testing::renderNode(tiled, c.w * c.scale, c.h * c.scale, c.scale);
        gsk_render_node_unref(tiled);
        EXPECT_TRUE(samePixels(shown.get(), image.get()))
            << c.w << "x" << c.h << " at scale " << c.scale;
        const std::size_t tiles =
            static_cast<std::size_t>(((c.w * c.scale + 511) / 512) * ((c.h * c.scale + 511) / 512));
        EXPECT_EQ(nodes.size(), tiles);
    }
}

// A felt painted at logical size for a window drawn at scale 2 is magnified by repeating its
// pixels: every image pixel covers exactly two by two window pixels, across tile edges too.
TEST_F(CairoNodesTest, PixelatedTilesRepeatEachPixelTwoByTwo) {
    const int w = 300;
    const int h = 280;
    const Surface image = patternImage(w, h);
    const DrawnImage drawn = sharedImage(image.get());
    CairoNodes nodes;
    GtkSnapshot* snapshot = gtk_snapshot_new();
    appendTiledImage(snapshot, drawn, true, w, h, 2, nodes, true);
    GskRenderNode* tiled = gtk_snapshot_free_to_node(snapshot);
    ASSERT_NE(tiled, nullptr);
    const Surface shown = testing::renderNode(tiled, 2 * w, 2 * h, 2);
    gsk_render_node_unref(tiled);

    const auto pixel = [](cairo_surface_t* surface, int x, int y) {
        std::uint32_t value = 0;
        std::memcpy(&value,
                    cairo_image_surface_get_data(surface) +
                        y * cairo_image_surface_get_stride(surface) + 4 * x,
                    4);
        return value;
    };
    int wrong = 0;
    for (int y = 0; y < 2 * h; ++y) {
        for (int x = 0; x < 2 * w; ++x) {
            if (pixel(shown.get(), x, y) != pixel(image.get(), x / 2, y / 2)) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0) << "window pixels that are not their image pixel";
}

// The cards go to the renderer one translated picture each: the toolkit pairs two frames' nodes
// by their translation, so a card changing its place in the drawing order (lifted onto the top)
// must leave every other card's node exactly as it was, and the translation must be by whole
// pixels, or the Cairo renderer resamples the picture.
TEST_F(CairoNodesTest, ACardThatMovesLeavesTheOtherCardsNodesAsTheyWere) {
    const Surface image = patternImage(20, 30);
    const DrawnImage drawn = sharedImage(image.get());
    const CardLook look{20, 30, Rgb{255, 200, 0}, 1, true};
    const auto card = [](int id, double x, double y, Lift lift) {
        DrawnCard c;
        c.id = id;
        c.face = true;
        c.x = c.baseX = x;
        c.y = c.baseY = y;
        c.w = 20;
        c.h = 30;
        c.lift = lift;
        return c;
    };
    const DrawnCard a = card(1, 10, 10, Lift::Resting);
    const DrawnCard b = card(2, 40, 10.5, Lift::Resting);
    const DrawnCard c = card(3, 70, 10, Lift::Resting);
    CairoNodes images;
    CardNodes cards;
    GskRenderNode* a1 = cards.node(a, drawn, look, images);
    GskRenderNode* b1 = cards.node(b, drawn, look, images);
    GskRenderNode* c1 = cards.node(c, drawn, look, images);
    cards.endFrame();
    images.endFrame();

    // B is picked up and drawn last.
    EXPECT_EQ(cards.node(a, drawn, look, images), a1);
    EXPECT_EQ(cards.node(c, drawn, look, images), c1);
    GskRenderNode* b2 = cards.node(card(2, 44, 16.5, Lift::Held), drawn, look, images);
    EXPECT_NE(b2, b1);

    for (GskRenderNode* node : {a1, b2, c1}) {
        ASSERT_EQ(gsk_render_node_get_node_type(node), GSK_TRANSFORM_NODE);
        float dx = 0;
        float dy = 0;
        gsk_transform_to_translate(gsk_transform_node_get_transform(node), &dx, &dy);
        EXPECT_EQ(dx, std::floor(dx));
        EXPECT_EQ(dy, std::floor(dy));
    }
}

// Whatever the split between the whole-pixel translation and the picture, the card's face lands
// where the card lies.
TEST_F(CairoNodesTest, ACardAtAFractionalPlaceIsDrawnWhereItLies) {
    const Surface image = patternImage(20, 30);
    const DrawnImage drawn = sharedImage(image.get());
    DrawnCard c;
    c.face = true;
    c.x = c.baseX = 10.5;
    c.y = c.baseY = 20.25;
    c.w = 20;
    c.h = 30;
    CairoNodes images;
    CardNodes cards;
    const Surface shown = testing::renderNode(
        cards.node(c, drawn, CardLook{20, 30, Rgb{}, 1, true}, images), 64, 64, 1);

    const Surface expected = newImage(64, 64);
    cairo_t* cr = cairo_create(expected.get());
    paintPlaced(cr, image.get(), rect(10.5f, 20.25f, 20, 30), rect(10.5f, 20.25f, 20, 30),
                CAIRO_FILTER_GOOD);
    cairo_destroy(cr);
    cairo_surface_flush(expected.get());

    const auto channels = [](cairo_surface_t* surface, int x, int y) {
        return cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface) +
               4 * x;
    };
    int wrong = 0;
    // The inside of the card, where its opaque face hides the shadow beneath.
    for (int y = 21; y < 50; ++y) {
        for (int x = 11; x < 30; ++x) {
            for (int k = 0; k < 4; ++k) {
                const int got = channels(shown.get(), x, y)[k];
                const int want = channels(expected.get(), x, y)[k];
                if (std::abs(got - want) > 1) ++wrong;
            }
        }
    }
    EXPECT_EQ(wrong, 0) << "channels of the card's face that are not where it lies";
}

// For the Cairo renderer a card's shadows are drawn once into an image and copied in each frame
// after: the very pixels the shadow shapes give, for every lift, a place on a fraction of a pixel,
// and a turning card (which leaves its outline uncovered).
TEST_F(CairoNodesTest, BakedShadowsDrawTheSamePixelsAsTheShadowShapes) {
    struct Case {
        Lift lift;
        double x, y, w;
    };
    for (const Case& c : {Case{Lift::Resting, 10.5, 20.25, 20}, Case{Lift::Gliding, 14, 9, 20},
                          Case{Lift::Held, 3, 4, 20}, Case{Lift::Resting, 10, 20, 7},
                          Case{Lift::Gliding, 12.5, 8, 11}}) {
        SCOPED_TRACE(::testing::Message() << int(c.lift) << " at " << c.x << "," << c.y);
        DrawnCard card;
        card.baseX = c.x;
        card.baseY = c.y;
        card.x = c.x + (20 - c.w) / 2;
        card.y = c.y;
        card.w = c.w;
        card.h = 30;
        card.lift = c.lift;
        // No face: only the shadows are drawn.
        const DrawnImage none;
        CairoNodes images;
        CardNodes baked;
        CardNodes shapes;
        const Surface fromImage = testing::renderNode(
            baked.node(card, none, CardLook{20, 30, Rgb{}, 1, true}, images), 64, 64, 1);
        const Surface fromShapes = testing::renderNode(
            shapes.node(card, none, CardLook{20, 30, Rgb{}, 1, false}, images), 64, 64, 1);
        EXPECT_TRUE(samePixels(fromImage.get(), fromShapes.get()));
    }
}

// For the Cairo renderer the still cards of a pile go as one recorded node: it must draw the
// very pixels of the cards drawn one by one, be kept while the pile lies still, and be made
// afresh when one of its cards changes.
TEST_F(CairoNodesTest, AStillPileIsOneNodeDrawingTheSamePixelsAsItsCards) {
    const Surface image = patternImage(20, 30);
    const DrawnImage drawn = sharedImage(image.get());
    const CardLook look{20, 30, Rgb{255, 200, 0}, 1, true};
    std::vector<DrawnCard> fan;
    for (int i = 0; i < 4; ++i) {
        DrawnCard c;
        c.id = i;
        c.face = i > 1;
        c.x = c.baseX = 12.5;
        c.y = c.baseY = 8.25 + 9.5 * i;
        c.w = 20;
        c.h = 30;
        c.pile = 6;
        c.settled = true;
        fan.push_back(c);
    }
    const auto imageOf = [&](const DrawnCard&) -> const DrawnImage& { return drawn; };
    CairoNodes images;
    CardNodes cards;
    GskRenderNode* pile = cards.stillPile(fan, imageOf, look, images);
    const Surface together = testing::renderNode(pile, 64, 96, 1);

    CairoNodes singleImages;
    CardNodes single;
    Surface oneByOne = newImage(64, 96);
    cairo_t* cr = cairo_create(oneByOne.get());
    for (const DrawnCard& c : fan)
        gsk_render_node_draw(single.node(c, drawn, look, singleImages), cr);
    cairo_destroy(cr);
    cairo_surface_flush(oneByOne.get());
    EXPECT_TRUE(samePixels(together.get(), oneByOne.get()));

    cards.endFrame();
    images.endFrame();
    EXPECT_EQ(cards.stillPile(fan, imageOf, look, images), pile) << "kept while nothing changed";
    cards.endFrame();
    images.endFrame();
    fan.back().y += 1;
    fan.back().baseY += 1;
    EXPECT_NE(cards.stillPile(fan, imageOf, look, images), pile) << "made again when a card moved";
}

}  // namespace
}  // namespace drelko::table
