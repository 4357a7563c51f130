// Which falling particles a step paints anew: each in a box of its own that holds its sprite at
// any angle, the damage of a step within the rectangles the toolkit tracks one by one, the
// particles lagging furthest first, and none left behind for long.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "hub/art/repaint_plan.hpp"
#include "tests/support/planned_random.hpp"

namespace drelko::hub {
namespace {

const Palette kPalette{"#204080", "#102040", "#f0e0a0", "#e04060", "#80ffc0"};

ParticleDraw drawAt(std::size_t particle, double x, double y, double r = 8, double angle = 0) {
    return {particle, 0, x, y, r, angle, 0.8};
}

using Region = std::unique_ptr<cairo_region_t, decltype(&cairo_region_destroy)>;

// The window's damage for a step, as the toolkit works it out: both boxes of each particle
// painted anew (one when the box stayed).
Region damageOf(const std::vector<ShownParticle>& before, const std::vector<Repaint>& plan) {
    Region damage(cairo_region_create(), &cairo_region_destroy);
    for (const Repaint& r : plan) {
        const cairo_rectangle_int_t now{r.box.x, r.box.y, r.box.side, r.box.side};
        cairo_region_union_rectangle(damage.get(), &now);
        const ShownParticle& was = before[r.draw.particle];
        if (!was.shown) continue;
        const cairo_rectangle_int_t old{was.box.x, was.box.y, was.box.side, was.box.side};
        cairo_region_union_rectangle(damage.get(), &old);
    }
    return damage;
}

TEST(SpriteBox, HoldsItsSpriteAtAnyAngleUntilItDriftsPastTheSlack) {
    const ParticleDraw d = drawAt(0, 100.3, 200.7, 11);
    const SpriteBox box = boxAround(d);
    EXPECT_EQ(box.side % kBoxGrid, 0);
    EXPECT_EQ(box.x % kBoxGrid, 0);
    EXPECT_EQ(box.y % kBoxGrid, 0);
    EXPECT_GE(box.side, std::ceil(2 * 11 * std::sqrt(2.0)));
    for (const double angle : {0.0, 0.4, 0.785, 2.0}) {
        EXPECT_TRUE(holds(box, drawAt(0, d.x, d.y, 11, angle))) << angle;
    }
    EXPECT_TRUE(holds(box, drawAt(0, d.x, d.y + 2, 11)));
    EXPECT_FALSE(holds(box, drawAt(0, d.x, d.y + box.side / 2.0, 11)));
    EXPECT_FALSE(holds(box, drawAt(0, d.x - box.side / 2.0, d.y, 11)));
}

TEST(Drift, CountsTheMoveAndTheTurnAtTheRimAndAnotherSpriteAsInfinitelyFar) {
    const ParticleDraw shown = drawAt(0, 10, 10, 10, 0);
    EXPECT_DOUBLE_EQ(drift(shown, drawAt(0, 13, 14, 10, 0)), 5);
    EXPECT_DOUBLE_EQ(drift(shown, drawAt(0, 10, 10, 10, 0.1)), 1);
    ParticleDraw other = shown;
    other.sprite = 1;
    EXPECT_EQ(drift(shown, other), std::numeric_limits<double>::infinity());
}

TEST(RepaintPlan, NewParticlesGoFirstThenTheFurthestBehindAndNoneUnderTheDriftThreshold) {
    std::vector<ShownParticle> shown(3);
    // Particle 0 and 1 are on screen, 2 has never been painted; all three far apart in rows.
    shown[0] = {true, drawAt(0, 100, 100), boxAround(drawAt(0, 100, 100))};
    shown[1] = {true, drawAt(1, 100, 300), boxAround(drawAt(1, 100, 300))};
    const std::vector<ParticleDraw> now{drawAt(0, 100, 100.5), drawAt(1, 100, 303),
                                        drawAt(2, 100, 500)};
    const std::vector<Repaint> plan = planRepaint(shown, now, {});
    ASSERT_EQ(plan.size(), 2U);
    EXPECT_EQ(plan[0].draw.particle, 2U);
    EXPECT_EQ(plan[1].draw.particle, 1U);
    EXPECT_EQ(plan[1].box, shown[1].box) << "a sprite still inside its box keeps the box";
}

TEST(RepaintPlan, StopsAtTheRectangleBudgetAndLeavesTheRestForLater) {
    // Forty new particles side by side on one row would make one rectangle each.
    std::vector<ShownParticle> shown(40);
    std::vector<ParticleDraw> now;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        now.push_back(drawAt(i, 20 + 60.0 * static_cast<double>(i), 100));
    }
    for (const int budget : {1, 5, 24}) {
        const std::vector<Repaint> plan = planRepaint(shown, now, {budget, 1.0});
        EXPECT_EQ(plan.size(), static_cast<std::size_t>(budget));
        EXPECT_LE(cairo_region_num_rectangles(damageOf(shown, plan).get()), budget);
    }
}

// Steps each kind's real particles at the overlay's pace for a minute of play and checks every
// step's plan: its damage stays within the budget, every sprite lies in its box, and no particle
// lags for long.
TEST(RepaintPlan, OverAMinuteOfEveryKindTheDamageStaysInBudgetAndNoParticleIsLeftBehind) {
    constexpr double kStepMs = 40;
    for (const std::string_view kind :
         {"snow", "petals", "leaves", "bats", "lanterns", "stars", "confetti", "sunbeams"}) {
        testing::PlannedRandom random;
        Effects effects(random);
        effects.size(1100, 800);
        effects.set(kind, kPalette);
        effects.resume(0);
        std::vector<ShownParticle> shown(effects.particles().size());
        std::vector<int> waited(shown.size(), 0);
        int longestWait = 0;
        std::size_t repaints = 0;
        const RepaintLimits limits;
        for (int step = 1; step <= 1500; ++step) {
            effects.frame(step * kStepMs);
            const std::vector<Repaint> plan = planRepaint(shown, effects.draws(), limits);
            ASSERT_LE(cairo_region_num_rectangles(damageOf(shown, plan).get()), limits.rectangles)
                << kind << " step " << step;
            for (int& w : waited) ++w;
            for (const Repaint& r : plan) {
                ASSERT_TRUE(holds(r.box, r.draw)) << kind << " step " << step;
                shown[r.draw.particle] = {true, r.draw, r.box};
                waited[r.draw.particle] = 0;
            }
            repaints += plan.size();
            // Past the first second every particle has been on screen; a replaced one starts
            // again lagging far behind, so it is painted in its new place soon after.
            if (step > 25) longestWait = std::max(longestWait, *std::ranges::max_element(waited));
        }
        EXPECT_LE(longestWait, 25) << kind << ": a particle waited a second or more";
        // On average each particle moves several times a second.
        const double perParticleHz =
            static_cast<double>(repaints) / 60.0 / static_cast<double>(shown.size());
        EXPECT_GE(perParticleHz, 5) << kind;
    }
}

}  // namespace
}  // namespace drelko::hub
