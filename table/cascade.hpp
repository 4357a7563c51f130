#pragma once

#include <vector>

#include "engine/game.hpp"
#include "table/target_map.hpp"
#include "table/uniform.hpp"

namespace drelko::table {

// One copy of a foundation card bouncing across the window after a win. Logical pixels and
// pixels per second; y grows downward.
struct FlyingCard {
    int id = 0;
    double x = 0;
    double y = 0;
    double vx = 0;
    double vy = 0;
    int suit = 0;
    int rank = 1;

    friend bool operator==(const FlyingCard&, const FlyingCard&) = default;
};

// The window and card size the cascade moves in.
struct CascadeBounds {
    double width = 0;
    double height = 0;
    double cw = 0;
    double ch = 0;
};

// Seconds after the start at which a card sets off: Aces first, Kings last, suits a little
// apart.
double launchDelay(const FlyingCard& card);

// A flying copy of every foundation card, foundations in index order, each from its top card
// down, starting at the card's place with a random sideways speed of 60-220 px/s either way and
// a random upward speed that grows for cards deeper in their pile. Three draws per card.
std::vector<FlyingCard> launchCascade(const engine::Game& game, const TargetMap& targets,
                                      const Uniform& uniform);

// Advances the cascade to `time` seconds after its start by one frame of dt: every card that has
// set off falls, moves and bounces on the bottom edge keeping 72 % of its speed. Returns the
// cards that moved this frame, where they are now (the copies to add to the trail), and then
// drops the cards that have left the window sideways.
std::vector<FlyingCard> stepCascade(std::vector<FlyingCard>& flies, double time, double dt,
                                    const CascadeBounds& bounds);

}  // namespace drelko::table
