// The falling-effects overlay in a real window on a virtual display: its own steps run only
// while a visible kind is set and the window can be seen, it draws one node of its own per
// particle and keeps the nodes of particles it did not paint anew, and presses go through it to
// what lies beneath.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <gtkmm.h>
#include <gtkmm/init.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <algorithm>
#include <vector>

#include "hub/art/effects.hpp"
#include "hub/art/repaint_plan.hpp"
#include "hub/view/effects_overlay.hpp"
#include "tests/host/main_loop.hpp"
#include "tests/hub/gui/x_window.hpp"
#include "tests/support/planned_random.hpp"
#include "ui/render_node.hpp"

namespace drelko::hub::view {
namespace {

using drelko::testing::runMainLoopFor;
using drelko::testing::runMainLoopUntil;

const Palette kPalette{"#204080", "#102040", "#f0e0a0", "#e04060", "#80ffc0"};

// A window holding a full-size button with the overlay above it.
struct OverlayWindow {
    drelko::testing::PlannedRandom random;
    Gtk::Window window;
    Gtk::Overlay layers;
    Gtk::Button beneath{"beneath"};
    EffectsOverlay overlay{random};
    int presses = 0;

    explicit OverlayWindow(bool show = true) {
        window.set_title("drelko effects test");
        window.set_default_size(1100, 800);
        beneath.set_hexpand(true);
        beneath.set_vexpand(true);
        beneath.signal_clicked().connect([this] { ++presses; });
        layers.set_child(beneath);
        layers.add_overlay(overlay);
        window.set_child(layers);
        if (show) present();
    }

    ~OverlayWindow() { window.destroy(); }

    void present() {
        window.present();
        EXPECT_TRUE(runMainLoopUntil([this] { return layers.get_width() > 0; }, 5000));
    }

    bool framesRise(std::uint64_t by = 3) {
        const std::uint64_t from = overlay.framesStepped();
        return runMainLoopUntil([&] { return overlay.framesStepped() >= from + by; }, 5000);
    }

    std::string xid() { return drelko::testing::xWindowId(window.get_surface()->gobj()); }
};

// The Cairo nodes in a tree of render nodes, in drawing order.
void cairoNodes(GskRenderNode* node, std::vector<GskRenderNode*>& out) {
    if (node == nullptr) return;
    switch (gsk_render_node_get_node_type(node)) {
        case GSK_CAIRO_NODE:
            out.push_back(node);
            return;
        case GSK_CONTAINER_NODE:
            for (guint i = 0; i < gsk_container_node_get_n_children(node); ++i) {
                cairoNodes(gsk_container_node_get_child(node, i), out);
            }
            return;
        case GSK_DEBUG_NODE:
            cairoNodes(gsk_debug_node_get_child(node), out);
            return;
        default:
            ADD_FAILURE() << "unexpected node type " << gsk_render_node_get_node_type(node);
    }
}

// The layer's picture as it is now: its render node (a new reference) and its Cairo nodes.
struct Picture {
    ui::RenderNode root;
    std::vector<GskRenderNode*> particles;
};

// What the layer draws now, asked of it directly (the toolkit's copy of its last drawing is
// dropped each time a step asks for a new one).
Picture pictureOf(EffectsOverlay& overlay) {
    GtkSnapshot* snapshot = gtk_snapshot_new();
    GtkWidget* widget = GTK_WIDGET(overlay.gobj());
    GTK_WIDGET_GET_CLASS(widget)->snapshot(widget, snapshot);
    Picture picture{ui::RenderNode(gtk_snapshot_free_to_node(snapshot)), {}};
    cairoNodes(picture.root.get(), picture.particles);
    return picture;
}

class EffectsOverlayTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        displayed_ = std::getenv("DISPLAY") != nullptr && gtk_init_check();
        if (displayed_) Gtk::init_gtkmm_internals();
    }

    void SetUp() override {
        if (!displayed_) GTEST_SKIP() << "needs a display (run through CTest)";
    }

    static inline bool displayed_ = false;
};

TEST_F(EffectsOverlayTest, IsAnInertLayerOverTheWholeWindow) {
    OverlayWindow w;
    EXPECT_FALSE(w.overlay.get_visible());  // kind "none" at creation
    EXPECT_EQ(w.overlay.kind(), "none");
    EXPECT_FALSE(w.overlay.ticking());
    EXPECT_FALSE(w.overlay.get_can_target());
    EXPECT_FALSE(w.overlay.get_focusable());
    EXPECT_TRUE(gtk_test_accessible_has_role(GTK_ACCESSIBLE(w.overlay.gobj()),
                                             GTK_ACCESSIBLE_ROLE_PRESENTATION));
    w.overlay.set("snow", kPalette);
    ASSERT_TRUE(runMainLoopUntil([&] { return w.overlay.get_width() > 0; }, 5000));
    EXPECT_EQ(w.overlay.get_width(), w.window.get_width());
    EXPECT_EQ(w.overlay.get_height(), w.window.get_height());
}

TEST_F(EffectsOverlayTest, AVisibleKindStepsAndDrawsOneNodeInItsBoxPerParticleShown) {
    OverlayWindow w;
    w.overlay.set("snow", kPalette);
    EXPECT_TRUE(w.overlay.get_visible());
    EXPECT_TRUE(w.overlay.ticking());
    // Counted for the window's size, before the layer's own first allocation.
    EXPECT_EQ(w.overlay.particleCount(), static_cast<std::size_t>(particleCount(
                                             "snow", w.layers.get_width(), w.layers.get_height())));
    // Within a second every particle has been painted at least once.
    ASSERT_TRUE(runMainLoopUntil(
        [&] {
            return std::ranges::all_of(w.overlay.shown(),
                                       [](const ShownParticle& p) { return p.shown; });
        },
        5000));

    const Picture picture = pictureOf(w.overlay);
    ASSERT_EQ(picture.particles.size(), w.overlay.particleCount());
    for (std::size_t i = 0; i < picture.particles.size(); ++i) {
        graphene_rect_t bounds;
        gsk_render_node_get_bounds(picture.particles[i], &bounds);
        const SpriteBox& box = w.overlay.shown()[i].box;
        EXPECT_EQ(bounds.origin.x, static_cast<float>(box.x));
        EXPECT_EQ(bounds.origin.y, static_cast<float>(box.y));
        EXPECT_EQ(bounds.size.width, static_cast<float>(box.side));
    }
}

TEST_F(EffectsOverlayTest, AStepKeepsTheNodesOfTheParticlesItDoesNotPaintAnew) {
    OverlayWindow w;
    w.overlay.set("petals", kPalette);
    ASSERT_TRUE(w.framesRise(30));
    const Picture before = pictureOf(w.overlay);
    const std::uint64_t repaintsBefore = w.overlay.repaints();
    const std::uint64_t stepsBefore = w.overlay.framesStepped();
    ASSERT_TRUE(w.framesRise(1));
    const Picture after = pictureOf(w.overlay);
    const std::uint64_t repainted = w.overlay.repaints() - repaintsBefore;
    const std::uint64_t steps = w.overlay.framesStepped() - stepsBefore;
    ASSERT_EQ(before.particles.size(), after.particles.size());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < before.particles.size(); ++i) {
        if (before.particles[i] == after.particles[i]) ++kept;
    }
    // The toolkit sees an unchanged node as no change at all; only the new ones are repainted.
    EXPECT_LE(before.particles.size() - kept, repainted);
    EXPECT_GT(kept, 0U);
    EXPECT_LE(repainted, steps * static_cast<std::uint64_t>(RepaintLimits{}.rectangles));
}

TEST_F(EffectsOverlayTest, AHiddenWindowHasNoFrameCallbackUntilShownAgain) {
    OverlayWindow w;
    w.overlay.set("petals", kPalette);
    ASSERT_TRUE(w.framesRise());
    const std::size_t count = w.overlay.particleCount();

    w.window.set_visible(false);
    EXPECT_FALSE(w.overlay.ticking());
    const std::uint64_t frames = w.overlay.framesStepped();
    runMainLoopFor(400);
    EXPECT_FALSE(w.overlay.ticking());
    EXPECT_EQ(w.overlay.framesStepped(), frames);

    w.window.set_visible(true);
    EXPECT_TRUE(runMainLoopUntil([&] { return w.overlay.ticking(); }, 5000));
    EXPECT_TRUE(w.framesRise());
    EXPECT_EQ(w.overlay.particleCount(), count);
}

TEST_F(EffectsOverlayTest, AMinimisedWindowHasNoFrameCallbackUntilRestored) {
    OverlayWindow w;
    w.overlay.set("stars", kPalette, true);
    ASSERT_TRUE(w.framesRise());
    // With no window manager on the virtual display, minimising is done as a window manager
    // does it: the X window is unmapped while the toolkit still shows it, which GDK reports as
    // the minimised state.
    ASSERT_EQ(std::system(("xdotool windowunmap --sync " + w.xid()).c_str()), 0);
    ASSERT_TRUE(runMainLoopUntil([&] { return !w.overlay.ticking(); }, 5000));
    const std::uint64_t frames = w.overlay.framesStepped();
    runMainLoopFor(400);
    EXPECT_FALSE(w.overlay.ticking());
    EXPECT_EQ(w.overlay.framesStepped(), frames);

    ASSERT_EQ(std::system(("xdotool windowmap --sync " + w.xid()).c_str()), 0);
    EXPECT_TRUE(runMainLoopUntil([&] { return w.overlay.ticking(); }, 5000));
    EXPECT_TRUE(w.framesRise());
}

TEST_F(EffectsOverlayTest, KindNoneRemovesTheCallbackAndALaterKindStartsAgain) {
    OverlayWindow w;
    w.overlay.set("confetti", kPalette);
    ASSERT_TRUE(w.framesRise());
    w.overlay.set("none", kPalette);
    EXPECT_FALSE(w.overlay.ticking());
    EXPECT_FALSE(w.overlay.get_visible());
    EXPECT_EQ(w.overlay.particleCount(), 0u);
    const std::uint64_t frames = w.overlay.framesStepped();
    runMainLoopFor(300);
    EXPECT_EQ(w.overlay.framesStepped(), frames);
    EXPECT_FALSE(w.overlay.ticking());

    w.overlay.set("sunbeams", kPalette);
    EXPECT_TRUE(w.overlay.get_visible());
    EXPECT_EQ(w.overlay.kind(), "sunbeams");
    EXPECT_TRUE(runMainLoopUntil([&] { return w.overlay.ticking(); }, 5000));
    EXPECT_TRUE(w.framesRise());
    EXPECT_EQ(w.overlay.particleCount(),
              static_cast<std::size_t>(
                  particleCount("sunbeams", w.overlay.get_width(), w.overlay.get_height())));
}

TEST_F(EffectsOverlayTest, PressesGoThroughToTheButtonBeneath) {
    OverlayWindow w;
    w.overlay.set("bats", kPalette);
    ASSERT_TRUE(w.framesRise());
    for (const ParticleDraw& d : w.overlay.effects().draws()) {
        Gtk::Widget* picked = w.window.pick(d.x, d.y);
        ASSERT_NE(picked, nullptr);
        EXPECT_TRUE(picked == &w.beneath || picked->is_ancestor(w.beneath));
    }
    // A real click from the X server, over the middle of the window.
    ASSERT_EQ(
        std::system(("xdotool mousemove --sync --window " + w.xid() + " 550 400 click 1").c_str()),
        0);
    EXPECT_TRUE(runMainLoopUntil([&] { return w.presses == 1; }, 5000));
}

TEST_F(EffectsOverlayTest, AKindSetBeforeTheWindowShowsGetsItsParticlesOnceSized) {
    OverlayWindow w(false);
    w.overlay.set("snow", kPalette);
    EXPECT_EQ(w.overlay.kind(), "snow");
    EXPECT_FALSE(w.overlay.ticking());
    w.present();
    EXPECT_TRUE(runMainLoopUntil([&] { return w.overlay.ticking(); }, 5000));
    EXPECT_EQ(w.overlay.particleCount(),
              static_cast<std::size_t>(
                  particleCount("snow", w.overlay.get_width(), w.overlay.get_height())));
    EXPECT_GT(w.overlay.particleCount(), 0u);
    EXPECT_TRUE(w.framesRise());
}

TEST_F(EffectsOverlayTest, AResizeKeepsTheParticlesAndTheirNumber) {
    OverlayWindow w;
    w.overlay.set("leaves", kPalette);
    ASSERT_TRUE(w.framesRise());
    const std::size_t count = w.overlay.particleCount();
    w.window.set_default_size(600, 520);
    if (!runMainLoopUntil([&] { return w.overlay.get_width() == 600; }, 3000)) {
        GTEST_SKIP() << "the virtual display did not resize the window";
    }
    EXPECT_DOUBLE_EQ(w.overlay.effects().width(), 600);
    EXPECT_DOUBLE_EQ(w.overlay.effects().height(), 520);
    EXPECT_EQ(w.overlay.particleCount(), count);
    EXPECT_TRUE(w.framesRise());

    // A kind chosen while the layer was hidden counts its particles for the window's new size.
    w.overlay.set("none", kPalette);
    w.window.set_default_size(1100, 800);
    ASSERT_TRUE(runMainLoopUntil([&] { return w.layers.get_width() == 1100; }, 3000));
    w.overlay.set("leaves", kPalette);
    EXPECT_EQ(w.overlay.particleCount(),
              static_cast<std::size_t>(particleCount("leaves", 1100, 800)));
    ASSERT_TRUE(runMainLoopUntil([&] { return w.overlay.get_width() == 1100; }, 3000));
    EXPECT_TRUE(w.framesRise());
}

TEST_F(EffectsOverlayTest, ReducedMotionShowsNothingEver) {
    const Glib::RefPtr<Gtk::Settings> settings = Gtk::Settings::get_default();
    settings->property_gtk_enable_animations() = false;
    {
        OverlayWindow w;
        EXPECT_TRUE(w.overlay.reduce());
        // The preference is read once: switching it back later changes nothing.
        settings->property_gtk_enable_animations() = true;
        w.overlay.set("snow", kPalette, true);
        EXPECT_EQ(w.overlay.kind(), "none");
        EXPECT_FALSE(w.overlay.get_visible());
        EXPECT_FALSE(w.overlay.ticking());
        runMainLoopFor(200);
        EXPECT_EQ(w.overlay.framesStepped(), 0u);
    }
    settings->property_gtk_enable_animations() = true;
    OverlayWindow w;
    EXPECT_FALSE(w.overlay.reduce());
}

}  // namespace
}  // namespace drelko::hub::view
