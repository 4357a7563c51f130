// The table widget's frame step on a real display: it reports motion while anything moves or
// pulses and goes quiet once the table holds still, which is what lets the window stop asking
// for frames on an idle table.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <gtkmm.h>
#include <gtkmm/init.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/advice.hpp"
#include "engine/game.hpp"
#include "host/app/fonts.hpp"
#include "table/widget/focus_node.hpp"
#include "table/widget/table_widget.hpp"
#include "tests/support/render_node.hpp"

namespace drelko::table {
namespace {

constexpr double kFrame = 1.0 / 60;

class TableWidgetFrames : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        displayed_ = std::getenv("DISPLAY") != nullptr && gtk_init_check();
        if (displayed_) Gtk::init_gtkmm_internals();
    }
    void SetUp() override {
        if (!displayed_) GTEST_SKIP() << "needs a display (run through CTest)";
        widget_ = std::make_unique<TableWidget>(host::packagedCardFonts());
        widget_->layout(1100, 800, 1);
    }

    // Frames until the widget reports stillness; -1 when it never does within `limit`.
    int framesUntilStill(int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (!widget_->advance(kFrame)) return i;
        }
        return -1;
    }

    static inline bool displayed_ = false;
    std::unique_ptr<TableWidget> widget_;
};

TEST_F(TableWidgetFrames, ReportsMotionUntilTheDealLandsThenStaysQuiet) {
    widget_->setGame(std::make_shared<engine::Game>(engine::Family::Spider, 4, 7), false);
    EXPECT_TRUE(widget_->advance(kFrame)) << "a fresh deal glides out";
    // A frame whose time did not move on (the display's frame time can lag the clock the input
    // was handled at) moves nothing, but the cards are still on their way.
    EXPECT_TRUE(widget_->advance(0)) << "a frame of no time in the middle of the deal";
    EXPECT_TRUE(widget_->advance(0)) << "and another";
    const int frames = framesUntilStill();
    ASSERT_GT(frames, 20) << "the deal takes a while to land";
    ASSERT_NE(frames, -1) << "the deal never came to rest";
    for (int i = 0; i < 50; ++i) {
        EXPECT_FALSE(widget_->advance(0.09)) << "an idle table asks for no frames, step " << i;
    }
    EXPECT_FALSE(widget_->view().busy());
}

TEST_F(TableWidgetFrames, ResumedGameNeedsOneFrameAndAHintPulsesForItsLifetime) {
    auto game = std::make_shared<engine::Game>(engine::Family::Klondike, 1, 4);
    widget_->setGame(game, true);
    EXPECT_TRUE(widget_->advance(kFrame)) << "the new table is drawn once";
    EXPECT_FALSE(widget_->advance(kFrame)) << "a resumed game is shown in place";

    const engine::Hint hint = engine::hint(*game, {});
    ASSERT_NE(hint.kind, engine::Hint::Kind::None);
    widget_->view().showHint(hint);
    int pulsing = 0;
    while (widget_->advance(kFrame) && pulsing < 1000) ++pulsing;
    EXPECT_NEAR(pulsing * kFrame, 1.6, 2 * kFrame) << "the hint pulses for 1.6 s, then stops";
    EXPECT_FALSE(widget_->view().hintShown());
}

TEST_F(TableWidgetFrames, RefusalShakeAndHeldCardsKeepFramesComing) {
    auto game = std::make_shared<engine::Game>(engine::Family::FreeCell, 0, 4);
    widget_->setGame(game, true);
    framesUntilStill();
    const int top = game->piles[8].cards.back().id;
    widget_->view().shake({top});
    const int shaking = framesUntilStill();
    EXPECT_NEAR(shaking * kFrame, 0.35, 2 * kFrame);

    const auto& column = game->piles[8].cards;
    widget_->view().startDrag(8, static_cast<int>(column.size()) - 1, 300, 300);
    widget_->view().drag->moved = true;
    for (int i = 0; i < 30; ++i) EXPECT_TRUE(widget_->advance(kFrame)) << "held, frame " << i;
    widget_->view().drag.reset();
    EXPECT_NE(framesUntilStill(), -1) << "released cards glide back and rest";
}

TEST_F(TableWidgetFrames, ACursorMoveAsksForOneFrameAndKeepsItsRingNodeWhileStill) {
    auto game = std::make_shared<engine::Game>(engine::Family::Klondike, 1, 4);
    widget_->setGame(game, true);
    framesUntilStill();

    widget_->showFocus({HitResult{8, 2}, {}});
    EXPECT_TRUE(widget_->advance(kFrame)) << "the ring appears";
    EXPECT_FALSE(widget_->advance(kFrame)) << "a still ring asks for no more frames";
    widget_->showFocus({HitResult{8, 2}, {}});
    EXPECT_FALSE(widget_->advance(kFrame)) << "the same marks again change nothing";
    widget_->showFocus({HitResult{9, 3}, {}});
    EXPECT_TRUE(widget_->advance(kFrame)) << "the ring moves";
    EXPECT_FALSE(widget_->advance(kFrame));
    widget_->showFocus({});
    EXPECT_TRUE(widget_->advance(kFrame)) << "the ring goes";
    EXPECT_FALSE(widget_->advance(kFrame));
}

// The table widget with its drawing step reachable from outside.
class DrawnTable : public TableWidget {
  public:
    using TableWidget::TableWidget;
    ui::RenderNode drawNow() {
        const auto snapshot = Gtk::Snapshot::create();
        snapshot_vfunc(snapshot);
        return ui::RenderNode(gtk_snapshot_to_node(snapshot->gobj()));
    }
};

// The Cairo renderer gets its own table (stacked piles baked into one image, shadows copied from
// images, fanned columns card by card): it must show every card the table for other renderers
// shows, where it shows it.
TEST_F(TableWidgetFrames, TheCairoRenderersTableShowsWhatTheOthersDoes) {
    struct CairoRenderer {
        CairoRenderer() { setenv("GSK_RENDERER", "cairo", 1); }
        ~CairoRenderer() { unsetenv("GSK_RENDERER"); }
    } cairoRenderer;
    struct Deal {
        engine::Family family;
        int variant;
        engine::Seed seed;
    };
    for (const Deal& deal :
         {Deal{engine::Family::Klondike, 1, 4}, Deal{engine::Family::Spider, 4, 7},
          Deal{engine::Family::FreeCell, 0, 4}}) {
        SCOPED_TRACE(static_cast<int>(deal.family));
        const auto game = std::make_shared<engine::Game>(deal.family, deal.variant, deal.seed);
        DrawnTable plain(host::packagedCardFonts());
        auto inWindow = std::make_unique<DrawnTable>(host::packagedCardFonts());
        Gtk::Window window;
        window.set_child(*inWindow);
        gtk_widget_realize(GTK_WIDGET(window.gobj()));
        ASSERT_TRUE(GSK_IS_CAIRO_RENDERER(gtk_native_get_renderer(GTK_NATIVE(window.gobj()))));
        for (DrawnTable* table : {&plain, inWindow.get()}) {
            table->layout(1100, 800, 1);
            table->setGame(game, true);
            for (int i = 0; i < 600 && table->advance(kFrame); ++i) {
            }
        }
        const ui::RenderNode expected = plain.drawNow();
        const ui::RenderNode shown = inWindow->drawNow();
        const Surface want = testing::renderNode(expected.get(), 1100, 800, 1);
        const Surface got = testing::renderNode(shown.get(), 1100, 800, 1);
        // Cards on a fraction of a pixel have their edges sampled differently by the two
        // drawings (up to about 50 levels on under 10,000 channels); one fanned column drawn
        // short, or a card out of place, differs on well over 100,000.
        int differing = 0;
        for (int y = 0; y < 800; ++y) {
            const unsigned char* a = cairo_image_surface_get_data(want.get()) +
                                     y * cairo_image_surface_get_stride(want.get());
            const unsigned char* b = cairo_image_surface_get_data(got.get()) +
                                     y * cairo_image_surface_get_stride(got.get());
            for (int x = 0; x < 1100 * 4; ++x) {
                if (std::abs(a[x] - b[x]) > 8) ++differing;
            }
        }
        EXPECT_LT(differing, 30000) << "channels that differ by more than 8 levels";
        window.unset_child();
    }
}

TEST(FocusNode, TheSameRingsGiveTheVeryNodeAndNewOnesANewNode) {
    const std::vector<FocusOutline> one{{RoundRect{10, 20, 50, 70, 7}, FocusOutline::Kind::Cursor}};
    const std::vector<FocusOutline> two{{RoundRect{10, 20, 50, 70, 7}, FocusOutline::Kind::Picked},
                                        {RoundRect{80, 20, 50, 70, 7}, FocusOutline::Kind::Cursor}};
    const Rgb gold{240, 200, 80};
    FocusNode nodes;
    GskRenderNode* first = nodes.node(one, gold);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(nodes.node(one, gold), first) << "unchanged rings keep their node";
    // Each ring is a dark halo under a light line.
    EXPECT_EQ(gsk_container_node_get_n_children(first), 2u);
    GskRenderNode* both = nodes.node(two, gold);
    EXPECT_EQ(gsk_container_node_get_n_children(both), 4u);
    // The picked run's line takes the accent, the cursor's stays light.
    const GdkRGBA* picked = gsk_border_node_get_colors(gsk_container_node_get_child(both, 1));
    const GdkRGBA* cursor = gsk_border_node_get_colors(gsk_container_node_get_child(both, 3));
    EXPECT_NEAR(picked->red, 240 / 255.0, 1e-6);
    EXPECT_NEAR(picked->blue, 80 / 255.0, 1e-6);
    EXPECT_NEAR(cursor->blue, 1.0, 1e-6);
    const GdkRGBA* halo = gsk_border_node_get_colors(gsk_container_node_get_child(both, 0));
    EXPECT_NEAR(halo->red + halo->green + halo->blue, 0.0, 1e-6);
    EXPECT_EQ(gsk_container_node_get_n_children(nodes.node({}, gold)), 0u) << "no rings, no marks";
}

}  // namespace
}  // namespace drelko::table
