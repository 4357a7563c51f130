#pragma once

#include <cstddef>
#include <vector>

#include "hub/art/effects.hpp"

namespace drelko::hub {

// A particle's square on screen, in whole logical pixels. Its sprite is painted inside, with room
// to drift and turn a little before the square has to move; while the square stays put,
// repainting the particle damages that one rectangle of the window and nothing else.
struct SpriteBox {
    int x = 0;
    int y = 0;
    int side = 0;

    int bottom() const { return y + side; }
    bool operator==(const SpriteBox&) const = default;
};

// Room left around a sprite's turned square on each side of its box, pixels.
inline constexpr int kBoxSlack = 4;
// Boxes lie on a grid of this many pixels, so that boxes in the same rows line up and the
// damage region keeps few rectangles.
inline constexpr int kBoxGrid = 8;

// The box centred on a draw, wide enough for its sprite at any angle, plus the slack.
SpriteBox boxAround(const ParticleDraw& draw);

// Whether a draw's sprite lies inside the box at any angle.
bool holds(const SpriteBox& box, const ParticleDraw& draw);

// How far, in pixels, a sprite drawn as `now` is from where `shown` drew it: the move of its
// centre plus the turn measured at its rim. A different sprite counts as infinitely far.
double drift(const ParticleDraw& shown, const ParticleDraw& now);

// What the layer shows of one particle.
struct ShownParticle {
    bool shown = false;
    ParticleDraw draw;
    SpriteBox box;
};

// One particle painted anew this frame, as `draw` inside `box`.
struct Repaint {
    ParticleDraw draw;
    SpriteBox box;
};

struct RepaintLimits {
    // Damage rectangles the repaints of one frame may make, counted as the toolkit's region
    // counts them: a box that stays is one; a box that moves joins its old one.
    int rectangles = 24;
    // How far a shown sprite may lag behind its particle before it is painted anew, pixels.
    double drift = 1.0;
};

// The particles to paint anew this frame, out of this frame's `draws` and what `shown` (one entry
// per particle, by its place in the list) holds on screen: the ones lagging furthest first, new
// ones before all, none lagging less than `limits.drift`, as long as the region of their boxes,
// old and new, keeps to `limits.rectangles`: the toolkit gives up on a damage region of more than
// 30 rectangles and repaints the whole layer instead. Those left out wait, lagging further, for a
// later frame.
std::vector<Repaint> planRepaint(const std::vector<ShownParticle>& shown,
                                 const std::vector<ParticleDraw>& draws,
                                 const RepaintLimits& limits);

}  // namespace drelko::hub
