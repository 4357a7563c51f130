// The falling effects' model: the kind table, the particle count, where particles are born,
// how they move, when they are replaced and what is drawn; and the sprites it paints.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "hub/art/effects.hpp"
#include "tests/support/planned_random.hpp"
#include "tests/table/art_pixels.hpp"

namespace drelko::hub {
namespace {

using table::hexColour;
using table::Rgb;
using table::test::near;
using table::test::pixelAt;
using testing::PlannedRandom;

// Five different colours, so a painted pixel tells which palette field it came from.
const Palette kPalette{"#204080", "#102040", "#f0e0a0", "#e04060", "#80ffc0"};
constexpr Rgb kGoldLight = hexColour("#ffe48a");
constexpr Rgb kGoldAccent = hexColour("#e0a225");

// The last name has no row in the kind table and falls back to the row named "*".
constexpr std::string_view kKinds[] = {"snow",  "petals",   "leaves",   "bats",  "lanterns",
                                       "stars", "confetti", "sunbeams", "aurora"};

struct Fixture {
    PlannedRandom random;
    // Declared after random because members are built in order and the effects draw from it.
    // Values planned later by a test are used by the next spawn.
    Effects effects{random};

    Fixture(std::string_view kind, double w = 1100, double h = 800, bool golden = false) {
        // The size has to be known before set, which takes the number of particles and their
        // starting places from it. The default window of 1100 x 800 gives 34 particles, the number
        // several tests rely on.
        effects.size(w, h);
        effects.set(kind, kPalette, golden);
    }
};

TEST(EffectCount, FollowsTheWindowAreaUpToFortySix) {
    struct Case {
        double w, h;
        int usual, sunbeams;
    };
    // The third window has four times the area of the second and gets no more particles, which
    // shows the upper limit of 46, or 18 for sunbeams. Each count is checked both as a plain
    // calculation and as the number of particles set really creates.
    for (const Case c : {Case{1100, 800, 34, 14}, Case{1920, 1080, 46, 18},
                         Case{3840, 2160, 46, 18}, Case{360, 520, 7, 3}}) {
        EXPECT_EQ(particleCount("snow", c.w, c.h), c.usual) << c.w;
        EXPECT_EQ(particleCount("sunbeams", c.w, c.h), c.sunbeams) << c.w;
        EXPECT_EQ(Fixture("petals", c.w, c.h).effects.particles().size(),
                  static_cast<std::size_t>(c.usual));
        EXPECT_EQ(Fixture("sunbeams", c.w, c.h).effects.particles().size(),
                  static_cast<std::size_t>(c.sunbeams));
    }
    EXPECT_EQ(particleCount("none", 1100, 800), 0);
    EXPECT_EQ(particleCount("snow", 0, 0), 0);
}

// The number of sprites is motifs times colours: bats have two motifs in two colours, hence 4. An
// unlisted name returns the fallback row, so a caller gets a usable kind for any text.
TEST(EffectKinds, RowsFollowTheTable) {
    const EffectKind& bats = effectKind("bats");
    EXPECT_EQ(bats.spriteCount(), 4u);
    EXPECT_EQ(bats.motifs[1], "pumpkin");
    EXPECT_TRUE(bats.sways);
    EXPECT_TRUE(bats.steadySpeed);
    EXPECT_DOUBLE_EQ(bats.driftSpread, 60);
    EXPECT_EQ(effectKind("confetti").spriteCount(), 8u);
    EXPECT_EQ(effectKind("leaves").spriteCount(), 3u);
    EXPECT_TRUE(effectKind("lanterns").rises);
    EXPECT_DOUBLE_EQ(effectKind("lanterns").opacity, 0.75);
    EXPECT_DOUBLE_EQ(effectKind("sunbeams").opacity, 0.22);
    EXPECT_DOUBLE_EQ(effectKind("snow").sizeBase, 4);
    EXPECT_EQ(effectKind("aurora").name, "*");
    EXPECT_EQ(effectKind("aurora").motifs[0], "sun");
    EXPECT_EQ(effectKind("aurora").spriteCount(), 2u);
}

TEST(EffectSpawn, FallingKindsEnterTwentyPixelsAboveTheTop) {
    Fixture f("snow");
    f.effects.particles().clear();
    // Spawn draws in a fixed order: r, x, vx, vy, rot, vr, k, ph. Here 0.25 gives x = 275, 0.75
    // gives a drift of (0.75 - 0.5) x 18 = 4.5, and 0.6 picks sprite 1 of 2. Changing the order of
    // the draws shifts every value after the change.
    for (const double u : {0.5, 0.25, 0.75, 0.5, 0.1, 0.2, 0.6, 0.3}) f.random.plan(u);
    const Particle p = f.effects.spawn(false);
    EXPECT_DOUBLE_EQ(p.r, 4 + 7 * 0.5);
    EXPECT_DOUBLE_EQ(p.x, 0.25 * 1100);
    EXPECT_DOUBLE_EQ(p.y, -20);
    EXPECT_DOUBLE_EQ(p.vx, 0.25 * 18);
    EXPECT_DOUBLE_EQ(p.vy, 18 + 30 * 0.5);
    EXPECT_DOUBLE_EQ(p.rot, 0.6);
    EXPECT_DOUBLE_EQ(p.vr, -0.3 * 1.5);
    EXPECT_EQ(p.k, 1);
    EXPECT_DOUBLE_EQ(p.ph, 1.8);
}

TEST(EffectSpawn, AnywhereDrawsYBetweenXAndTheDrift) {
    Fixture f("petals");
    // Nine draws instead of eight: the third, 0.25, now sets y to 0.25 x 800 = 200. The fourth
    // lies just below 1 and takes the drift to its upper end, (1 - 0.5) x 18 = 9, which is why vx
    // is compared with a tolerance.
    for (const double u : {0.0, 0.5, 0.25, 1.0 - 1e-12, 0.0, 0.5, 0.99, 0.75, 0.5}) {
        f.random.plan(u);
    }
    const Particle p = f.effects.spawn(true);
    EXPECT_DOUBLE_EQ(p.r, 6);
    EXPECT_DOUBLE_EQ(p.x, 550);
    EXPECT_DOUBLE_EQ(p.y, 200);
    EXPECT_NEAR(p.vx, 9, 1e-9);
    EXPECT_DOUBLE_EQ(p.vy, 18);
    EXPECT_DOUBLE_EQ(p.rot, 3);
    EXPECT_NEAR(p.vr, 0.49 * 1.5, 1e-12);
    EXPECT_EQ(p.k, 1);
    EXPECT_DOUBLE_EQ(p.ph, 3);
}

// The speed has the same size as for falling kinds, 18 + 30 x 0.5 = 33, with the sign turned, and
// the start is 800 + 20. The same draw gives different radii because each kind has its own size
// range.
TEST(EffectSpawn, RisingKindsEnterTwentyPixelsBelowTheBottom) {
    for (const std::string_view kind : {"lanterns", "sunbeams"}) {
        Fixture f(kind);
        for (const double u : {0.5, 0.5, 0.5, 0.5, 0.0, 0.0, 0.0, 0.0}) f.random.plan(u);
        const Particle p = f.effects.spawn(false);
        EXPECT_DOUBLE_EQ(p.y, 820) << kind;
        EXPECT_DOUBLE_EQ(p.vy, -33) << kind;
        EXPECT_DOUBLE_EQ(p.r, kind == "lanterns" ? 13 : 17) << kind;
    }
}

TEST(EffectSpawn, BatsDriftFasterAndFallAtASteadySpeed) {
    Fixture f("bats");
    // r, x, vx, then rot, vr, k, ph: no draw for vy.
    for (const double u : {0.5, 0.5, 1.0, 0.5, 0.5, 0.75, 0.5}) f.random.plan(u);
    const Particle p = f.effects.spawn(false);
    EXPECT_DOUBLE_EQ(p.r, 12);
    EXPECT_DOUBLE_EQ(p.vx, 30);
    EXPECT_DOUBLE_EQ(p.vy, 10);
    EXPECT_DOUBLE_EQ(p.rot, 3);
    EXPECT_DOUBLE_EQ(p.vr, 0);
    EXPECT_EQ(p.k, 3);
    EXPECT_DOUBLE_EQ(p.ph, 3);
}

// Set places particles over the whole height, so an effect fills the window at once instead of
// trickling in from the edge.
TEST(EffectSet, StartsAnywhereInTheWindow) {
    Fixture f("stars");
    ASSERT_EQ(f.effects.particles().size(), 34u);
    for (const Particle& p : f.effects.particles()) {
        EXPECT_GE(p.x, 0);
        EXPECT_LT(p.x, 1100);
        EXPECT_GE(p.y, 0);
        EXPECT_LT(p.y, 800);
        EXPECT_GE(p.k, 0);
        EXPECT_LT(p.k, 4);
    }
    EXPECT_TRUE(f.effects.draws().empty());  // nothing is drawn before the first frame
}

TEST(EffectFrame, MovesByTheTimeStepAndDrawsEveryParticle) {
    Fixture f("snow");
    Particle& p = f.effects.particles()[0];
    p = Particle{
        .x = 500, .y = 300, .vx = 6, .vy = 20, .r = 8, .rot = 1, .vr = 0.5, .k = 1, .ph = 0};
    // Resume sets the time from which the next frame counts, so this frame covers 20 ms, or 0.02
    // s.
    f.effects.resume(1000);
    f.effects.frame(1020);
    const Particle& q = f.effects.particles()[0];
    EXPECT_NEAR(q.ph, 0.02, 1e-12);
    // The phase moves on first and the sway uses the new value, hence 1.3 x 0.02 inside the sine
    // although the particle started at phase 0. The sway adds to vx and leaves the stored speed
    // alone.
    EXPECT_NEAR(q.x, 500 + (6 + 12 * std::sin(1.3 * 0.02)) * 0.02, 1e-9);
    EXPECT_NEAR(q.y, 300.4, 1e-9);
    EXPECT_NEAR(q.rot, 1.01, 1e-12);
    ASSERT_EQ(f.effects.draws().size(), 34u);
    const ParticleDraw& d = f.effects.draws()[0];
    EXPECT_EQ(d.sprite, 1);
    EXPECT_DOUBLE_EQ(d.x, q.x);
    EXPECT_DOUBLE_EQ(d.y, q.y);
    EXPECT_DOUBLE_EQ(d.r, 8);
    EXPECT_DOUBLE_EQ(d.angle, q.rot);  // snow spins
    EXPECT_DOUBLE_EQ(d.opacity, 0.8);
}

// Without the cap a stall of three seconds would throw particles far across the window in one
// frame. Phase and position both advance by 0.05 s only, and a negative step counts as zero.
TEST(EffectFrame, TheStepIsCappedAtFiftyMilliseconds) {
    Fixture f("petals");
    // A copy, because the frame changes the particle in place.
    const Particle before = f.effects.particles()[3];
    f.effects.resume(1000);
    f.effects.frame(4000);  // a three-second stall
    const Particle& after = f.effects.particles()[3];
    EXPECT_NEAR(after.ph - before.ph, 0.05, 1e-12);
    EXPECT_NEAR(after.y - before.y, before.vy * 0.05, 1e-9);
    // A clock that steps back moves nothing.
    const Particle held = f.effects.particles()[3];
    f.effects.frame(3990);
    EXPECT_DOUBLE_EQ(f.effects.particles()[3].y, held.y);
    EXPECT_DOUBLE_EQ(f.effects.particles()[3].ph, held.ph);
}

TEST(EffectFrame, ResumingDoesNotCountTheTimeBetween) {
    Fixture f("petals");
    f.effects.resume(0);
    f.effects.frame(16);
    const Particle before = f.effects.particles()[0];
    // Without this call the gap of nearly a minute would be cut to the cap and move the particle
    // by 0.05 s. With it the next frame counts only its own 10 ms.
    f.effects.resume(60000);  // shown again a minute later
    f.effects.frame(60010);
    EXPECT_NEAR(f.effects.particles()[0].ph - before.ph, 0.01, 1e-9);
}

// Places particle 0 at (x, y) moving nowhere but by the sway, steps a little and reports
// whether it was replaced (and then it is not drawn).
struct Escape {
    double x;
    double y;
    bool replaced;
};

TEST(EffectFrame, ParticlesBeyondTheEdgesAreReplacedInPlaceAndNotDrawn) {
    for (const std::string_view kind : {"snow", "lanterns"}) {
        const bool rises = kind == "lanterns";
        // The pairs enclose each limit: between 35 and 45 pixels beyond the left, right and top
        // edges, and between 25 and 35 below the bottom. They hold for rising kinds too. New
        // particles start 20 pixels outside, within these limits, so they are not replaced again
        // at once.
        const Escape cases[] = {
            {-45, 400, true}, {-35, 400, false}, {1145, 400, true}, {1135, 400, false},
            {500, 835, true}, {500, 825, false}, {500, -45, true},  {500, -35, false},
        };
        for (const Escape& c : cases) {
            SCOPED_TRACE(std::string(kind) + " at " + std::to_string(c.x) + ", " +
                         std::to_string(c.y));
            Fixture f(kind);
            const std::size_t n = f.effects.particles().size();
            // With no speed of its own the particle moves only by the sway, at most 12 x 0.001
            // pixels in this step, so the starting position decides the outcome.
            f.effects.particles()[0] = Particle{.x = c.x, .y = c.y, .r = 7, .k = 0, .ph = 0};
            // The replacement's draws: r, x (half way), vx, vy, rot, vr, k, ph.
            for (const double u : {0.0, 0.5, 0.5, 0.0, 0.0, 0.5, 0.0, 0.0}) f.random.plan(u);
            f.effects.step(0.001);
            const Particle& p = f.effects.particles()[0];
            EXPECT_EQ(f.effects.particles().size(), n);
            if (c.replaced) {
                EXPECT_DOUBLE_EQ(p.x, 550);
                EXPECT_DOUBLE_EQ(p.y, rises ? 820 : -20);
                // The replacement takes the same place in the list but is left out of this step's
                // drawing. The first draw therefore belongs to another particle, and draws and
                // particles do not share an index in such a step.
                ASSERT_EQ(f.effects.draws().size(), n - 1);
                EXPECT_NE(f.effects.draws()[0].x, 550);
            } else {
                EXPECT_NEAR(p.x, c.x, 0.1);
                ASSERT_EQ(f.effects.draws().size(), n);
                EXPECT_DOUBLE_EQ(f.effects.draws()[0].x, p.x);
            }
        }
    }
}

TEST(EffectFrame, LanternsAndBatsSwayInsteadOfSpinning) {
    for (const std::string_view kind : {"lanterns", "bats"}) {
        Fixture f(kind);
        f.effects.particles()[0] =
            Particle{.x = 300, .y = 300, .r = 9, .rot = 2, .vr = 1, .k = 2, .ph = 1};
        f.effects.step(0.01);
        const ParticleDraw& d = f.effects.draws()[0];
        // The angle comes from the phase after the step, 1 + 0.01, and swings by at most 0.2
        // either way. The rotation of 2 and its speed are ignored for these kinds.
        EXPECT_NEAR(d.angle, 0.2 * std::sin(1.01), 1e-12) << kind;
        EXPECT_EQ(d.sprite, 2);
        EXPECT_DOUBLE_EQ(d.opacity, kind == "lanterns" ? 0.75 : 0.8);
    }
}

// A new size creates and removes nothing, even though this window has only about a quarter of the
// old area. The count is worked out again at the next set.
TEST(EffectSize, KeepsParticlesAndTheirNumber) {
    Fixture f("confetti");
    const std::vector<Particle> before = f.effects.particles();
    f.effects.size(400, 600);
    ASSERT_EQ(f.effects.particles().size(), before.size());
    EXPECT_DOUBLE_EQ(f.effects.particles()[5].x, before[5].x);
    EXPECT_DOUBLE_EQ(f.effects.width(), 400);
}

// Setting the same kind again is a full restart, not a no-op, and it also drops the old drawing
// list. After "none" a step is still allowed and leaves nothing to draw.
TEST(EffectSet, EachSetReplacesTheEffectWithFreshParticles) {
    Fixture f("snow");
    f.effects.step(0.01);
    const double x = f.effects.particles()[0].x;
    f.effects.set("snow", kPalette);
    EXPECT_EQ(f.effects.particles().size(), 34u);
    EXPECT_NE(f.effects.particles()[0].x, x);
    EXPECT_TRUE(f.effects.draws().empty());
    f.effects.set("none", kPalette);
    EXPECT_FALSE(f.effects.showing());
    EXPECT_TRUE(f.effects.particles().empty());
    EXPECT_TRUE(f.effects.sprites().empty());
    f.effects.step(0.01);
    EXPECT_TRUE(f.effects.draws().empty());
}

// The flag given at construction turns each kind into "none" inside set, so callers can go on
// asking for effects without checking the setting themselves.
TEST(EffectSet, ReducedMotionShowsNothing) {
    PlannedRandom random;
    Effects effects(random, true);
    effects.size(1100, 800);
    for (const std::string_view kind : kKinds) {
        effects.set(kind, kPalette, true);
        EXPECT_EQ(effects.kind(), "none");
        EXPECT_FALSE(effects.showing());
        EXPECT_TRUE(effects.particles().empty());
        EXPECT_TRUE(effects.sprites().empty());
    }
}

TEST(EffectSet, AnUnlistedKindShowsFallingSunsAtTheFullCount) {
    Fixture f("aurora");
    // The requested name is kept as it was given, even though the values come from the fallback
    // row.
    EXPECT_EQ(f.effects.kind(), "aurora");
    EXPECT_TRUE(f.effects.showing());
    EXPECT_EQ(f.effects.particles().size(), 34u);
    ASSERT_EQ(f.effects.sprites().size(), 2u);
    // The sun's disc in light, the second sprite's in accent.
    EXPECT_TRUE(near(pixelAt(f.effects.sprites()[0].get(), 24, 24), hexColour("#f0e0a0")));
    EXPECT_TRUE(near(pixelAt(f.effects.sprites()[1].get(), 24, 24), hexColour("#e04060")));
    for (const double u : {0.5, 0.5, 0.5, 0.5, 0.0, 0.0, 0.0, 0.0}) f.random.plan(u);
    const Particle p = f.effects.spawn(false);
    EXPECT_DOUBLE_EQ(p.y, -20);
    EXPECT_DOUBLE_EQ(p.vy, 33);
    f.effects.step(0.01);
    EXPECT_DOUBLE_EQ(f.effects.draws()[0].opacity, 0.8);
}

// Colours change fastest in the sprite order, and a particle's k indexes this list directly. The
// pixel at the centre, 24, 24, lies inside the bat's body, so it shows the sprite's main colour.
TEST(EffectSprites, AreFortyEightSquareAndInTableOrder) {
    Fixture f("bats");
    ASSERT_EQ(f.effects.sprites().size(), 4u);
    for (const table::Surface& sprite : f.effects.sprites()) {
        EXPECT_EQ(cairo_image_surface_get_width(sprite.get()), 48);
        EXPECT_EQ(cairo_image_surface_get_height(sprite.get()), 48);
    }
    const Rgb night = hexColour("#1a1024");
    const Rgb base = hexColour("#204080");
    // k = motif position x colours + colour position: bat night, bat base, pumpkin night, ...
    EXPECT_TRUE(near(pixelAt(f.effects.sprites()[0].get(), 24, 24), night));
    EXPECT_TRUE(near(pixelAt(f.effects.sprites()[1].get(), 24, 24), base));
    // The pumpkin's left lobe; below the bat's body there is nothing.
    EXPECT_TRUE(near(pixelAt(f.effects.sprites()[2].get(), 24 - 0.62 * 20, 26), night));
    EXPECT_TRUE(near(pixelAt(f.effects.sprites()[3].get(), 24 - 0.62 * 20, 26), base));
    EXPECT_EQ(pixelAt(f.effects.sprites()[0].get(), 24, 24 + 0.4 * 20).a, 0);
}

// Gold replaces the light and accent of snow, but leaves and confetti keep their colours although
// they use the accent too, so it depends on the row and not on the colour. Fixed colours such as
// #e8b030 for leaves and #1a1024 for bats do not come from the palette and stay the same.
TEST(EffectColours, GoldenEffectsUseGoldExceptThePaletteColours) {
    EXPECT_EQ(spriteColours(effectKind("snow"), kPalette, true),
              (std::vector<Rgb>{kGoldLight, kGoldAccent}));
    EXPECT_EQ(spriteColours(effectKind("snow"), kPalette, false),
              (std::vector<Rgb>{hexColour("#f0e0a0"), hexColour("#e04060")}));
    EXPECT_EQ(spriteColours(effectKind("leaves"), kPalette, true),
              (std::vector<Rgb>{hexColour("#204080"), hexColour("#e04060"), hexColour("#e8b030")}));
    EXPECT_EQ(spriteColours(effectKind("confetti"), kPalette, true),
              (std::vector<Rgb>{hexColour("#e04060"), hexColour("#80ffc0"), hexColour("#204080"),
                                hexColour("#7ee0a8")}));
    EXPECT_EQ(spriteColours(effectKind("bats"), kPalette, true),
              (std::vector<Rgb>{hexColour("#1a1024"), hexColour("#204080")}));
    EXPECT_EQ(spriteSecond(kPalette, true), kGoldAccent);
    EXPECT_EQ(spriteSecond(kPalette, false), hexColour("#e04060"));
}

TEST(EffectColours, GoldenSpritesArePaintedInGold) {
    Fixture f("sunbeams", 1100, 800, true);
    ASSERT_EQ(f.effects.sprites().size(), 2u);
    EXPECT_TRUE(near(pixelAt(f.effects.sprites()[0].get(), 24, 24), kGoldLight));
    EXPECT_TRUE(near(pixelAt(f.effects.sprites()[1].get(), 24, 24), kGoldAccent));
    // The centre of a star is covered by the inner one, so this pixel tests the second colour,
    // which has to turn gold along with the sprite's own colour.
    Fixture stars("stars", 1100, 800, true);
    // A star sprite's small inner star is accent*.
    EXPECT_TRUE(near(pixelAt(stars.effects.sprites()[0].get(), 24, 24), kGoldAccent));
}

}  // namespace
}  // namespace drelko::hub
