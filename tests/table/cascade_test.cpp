/*
 * Checks the flight of the foundation cards after a win, from launch to the smear they leave
 * behind. launchCascade turns the foundations and a source of random draws into flying cards, and
 * stepCascade moves those whose delay has passed, returns the moved copies and drops cards that
 * have left the window. The later tests run the same path through TableView, where animate()
 * gathers the copies, takeCascadeStamps() hands them over and CascadeTrail paints them onto one
 * lasting image.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "table/art/card_art.hpp"
#include "table/art/cascade_trail.hpp"
#include "table/art/look_backs.hpp"
#include "table/cascade.hpp"
#include "table/table_view.hpp"
#include "tests/support/scripted_random.hpp"
#include "tests/table/view_fixtures.hpp"

namespace drelko::table {
namespace {

using engine::Family;
using fixtures::cards;
using fixtures::gameOf;
using fixtures::viewOf;

constexpr double kFrame = 1.0 / 60;

// Hands out the listed draws in turn, over and over.
Uniform scripted(std::vector<double> draws) {
    // The position lives in the closure and moves on with each call. The list must not be empty,
    // since the index is taken modulo its size.
    return [draws = std::move(draws), next = std::size_t{0}]() mutable {
        return draws[next++ % draws.size()];
    };
}

// Two foundations: three cards on the first, one on the second.
std::shared_ptr<engine::Game> twoFoundations() {
    return gameOf(Family::Klondike, 1, {{2, cards(0, 0, 3)}, {4, cards(20, 0, 1)}});
}

// The first draw picks the side (0.2 flies left, 0.5 and 0.7 right), the second the sideways speed
// from 60 to 220 px/s, the third the upward speed. Each card further down its pile gets 4 px/s
// more upwards, starting again at 0 on the next foundation. Card 0 draws 0.5, 0.25 and 0.5: 100
// px/s to the right and 108 px/s up.
TEST(Cascade, LaunchesEveryFoundationCardTopDownWithThreeDrawsEach) {
    const auto game = twoFoundations();
    const TableView view = viewOf(game, 1100, 800);
    const auto flies =
        launchCascade(*game, view.targets(), scripted({0.2, 0.5, 0.25, 0.7, 0, 1, 0.5, 0.25, 0.5}));
    // Cards on a foundation share one place, so the bottom card's stands for the whole pile.
    const CardPlace first = *view.targets().find(0);
    const CardPlace second = *view.targets().find(20);
    const std::vector<FlyingCard> expected = {
        {2, first.x, first.y, -(60 + 160 * 0.5), -200 * 0.25 - 0, 2, 3},
        {1, first.x, first.y, 60 + 160 * 0, -200 * 1.0 - 4, 1, 2},
        {0, first.x, first.y, 60 + 160 * 0.25, -200 * 0.5 - 8, 0, 1},
        {20, second.x, second.y, -(60 + 160 * 0.5), -200 * 0.25 - 0, 0, 1},  // draws start over
    };
    EXPECT_EQ(flies, expected);
}

// The delays fit 0.05 s per rank plus 0.02 s per suit: suit 3, rank 13 gives 0.65 + 0.06 = 0.71 s.
// A card waits unchanged until then and moves at exactly that time.
TEST(Cascade, CardsSetOffByRankThenSuit) {
    struct Case {
        int suit;
        int rank;
        double delay;
    };
    for (const Case& c :
         {Case{0, 1, 0.05}, Case{3, 1, 0.11}, Case{0, 13, 0.65}, Case{3, 13, 0.71}}) {
        FlyingCard fly;
        fly.suit = c.suit;
        fly.rank = c.rank;
        EXPECT_NEAR(launchDelay(fly), c.delay, 1e-12);
        std::vector<FlyingCard> flies = {fly};
        EXPECT_TRUE(stepCascade(flies, c.delay - 0.001, kFrame, {1100, 800, 90, 126}).empty());
        EXPECT_EQ(flies.front(), fly) << "waits";
        EXPECT_EQ(stepCascade(flies, c.delay, kFrame, {1100, 800, 90, 126}).size(), 1U);
    }
}

TEST(Cascade, BouncesOnTheBottomKeeping72PercentAndLeavesSideways) {
    const CascadeBounds bounds{1100, 800, 90, 126};
    struct Case {
        double x;
        double vx;
    };
    for (const Case& c : {Case{500, 60}, Case{500, -60}, Case{10, 220}, Case{1000, -220}}) {
        std::vector<FlyingCard> flies = {{1, c.x, 100, c.vx, -200, 0, 1}};
        int bounces = 0;
        double time = 1;  // long set off
        while (!flies.empty() && time < 60) {
            // Copied before the step, because the step changes the card in place and removes it
            // once it is out of the window.
            const FlyingCard before = flies.front();
            time += kFrame;
            const auto moved = stepCascade(flies, time, kFrame, bounds);
            ASSERT_EQ(moved.size(), 1U);
            const FlyingCard& now = moved.front();
            EXPECT_LE(now.y + bounds.ch, bounds.height);
            EXPECT_NEAR(now.x - before.x, c.vx * kFrame, 1e-9);
            // Gravity of 900 px/s² is added before the card moves, so the new speed already counts
            // in this frame: -200 becomes -185 px/s, and y goes from 100 to about 96.92.
            const double falling = before.vy + 900 * kFrame;
            if (before.y + falling * kFrame + bounds.ch > bounds.height) {
                ++bounces;
                EXPECT_EQ(now.y, bounds.height - bounds.ch);
                EXPECT_NEAR(now.vy, -0.72 * falling, 1e-9);
            } else {
                EXPECT_NEAR(now.vy, falling, 1e-9);
            }
        }
        EXPECT_TRUE(flies.empty()) << "left the window at " << c.vx << " px/s";
        EXPECT_GT(bounces, 0);
        // The slowest card has 1100 + 3 * 90 = 1370 px as its limit, which takes about 22.8 s at
        // 60 px/s.
        EXPECT_LT(time - 1, (bounds.width + 3 * bounds.cw) / 60 + 0.2);
    }
}

TEST(Cascade, TrailCollectsEveryMovedCopyAndGoesWithTheLastCard) {
    const auto game = gameOf(Family::Klondike, 1, {{2, cards(0, 0, 13)}, {3, cards(13, 0, 13)}});
    TableView view = viewOf(game, 1100, 800);
    view.dpr = 1.5;
    testing::ScriptedRandom random({0.3, 0.9, 0.4, 0.8, 0.1, 0.6});
    view.startCascade(random);
    ASSERT_EQ(view.cascadeCards().size(), 26U);

    const LookBacks looks;
    CardArt art;
    // Painted at the card size in device pixels, to match the trail image, which is 1100 * 1.5 =
    // 1650 by 800 * 1.5 = 1200.
    cardArt(art, view.cw * view.dpr, view.ch * view.dpr, "kavoru", looks, nullptr);

    CascadeTrail trail;
    double time = 0;
    std::size_t stamped = 0;
    while (!view.cascadeCards().empty() && time < 60) {
        view.animate(0.1);
        time += 0.1;
        const std::vector<FlyingCard> stamps = view.takeCascadeStamps();
        stamped += stamps.size();
        for (const FlyingCard& f : stamps) {
            EXPECT_LE(f.y + view.ch, view.height + 1e-9);
            EXPECT_GE(time + 1e-9, launchDelay(f));
        }
        cairo_surface_t* image =
            trail.add(stamps, art, view.width, view.height, view.dpr, view.cw, view.ch);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(cairo_image_surface_get_width(image), 1650);
        EXPECT_EQ(cairo_image_surface_get_height(image), 1200);
        // Taking the copies empties the list, so none is painted twice.
        EXPECT_TRUE(view.takeCascadeStamps().empty());
    }
    // Tells a finished cascade from a loop stopped by its 60 s limit.
    EXPECT_TRUE(view.cascadeCards().empty());
    EXPECT_GT(stamped, 26U);

    // The smear holds every copy stamped, the last card's included.
    cairo_surface_t* image = trail.image();
    ASSERT_NE(image, nullptr);
    cairo_surface_flush(image);
    const auto* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    const int bottomRow = 1200 - 10;
    int painted = 0;
    for (int x = 0; x < 1650; ++x) {
        // Cairo stores each pixel as a 32-bit number in native byte order, which puts alpha in the
        // fourth byte on little-endian machines.
        painted += data[bottomRow * stride + x * 4 + 3] != 0 ? 1 : 0;  // alpha
    }
    EXPECT_GT(painted, 1000) << "cards ran along the bottom edge";
    trail.clear();
    EXPECT_EQ(trail.image(), nullptr);
}

TEST(Cascade, NothingFliesWithoutAGameOrWithEmptyFoundations) {
    testing::ScriptedRandom random({0.5});
    TableView none;
    none.startCascade(random);
    EXPECT_TRUE(none.cascadeCards().empty());
    // Pile 8 is a column in FreeCell, so there are cards on the table but none on a foundation.
    const auto game = gameOf(Family::FreeCell, 0, {{8, cards(0, 0, 3)}});
    TableView view = viewOf(game, 1100, 800);
    view.startCascade(random);
    EXPECT_TRUE(view.cascadeCards().empty());
}

}  // namespace
}  // namespace drelko::table
