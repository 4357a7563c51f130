/*
 * Simulates cards flying off the foundations. launchCascade makes one entry per card, and repeated
 * stepCascade calls move the entries under gravity until they pass a side edge and leave the list.
 * The time passed in must count from the launch, as it is compared with launchDelay.
 */
#include "table/cascade.hpp"

#include <algorithm>
#include <ranges>

namespace drelko::table {

namespace {

constexpr double kGravity = 900;   // px/s²
constexpr double kBounce = 0.72;   // share of the vertical speed kept at a bounce
constexpr double kMinSpeedX = 60;  // px/s
constexpr double kSpreadX = 160;   // px/s
constexpr double kSpeedUp = 200;   // px/s
constexpr double kDepthUp = 4;     // px/s per card above in the pile

}  // namespace

// The Ace of suit 0 leaves at 0.05, the King of suit 3 at 0.71.
double launchDelay(const FlyingCard& card) {
    return 0.05 * card.rank + 0.02 * card.suit;
}

std::vector<FlyingCard> launchCascade(const engine::Game& game, const TargetMap& targets,
                                      const Uniform& uniform) {
    std::vector<FlyingCard> flies;
    for (const int p : game.pileRange(engine::PileKind::Found)) {
        const auto& cards = game.piles[static_cast<std::size_t>(p)].cards;
        int n = 0;
        // From the pile's last card down, so n counts the cards above this one.
        for (const engine::Card& card : std::views::reverse(cards)) {
            FlyingCard fly;
            fly.id = card.id;
            fly.suit = card.suit;
            fly.rank = card.rank;
            if (const CardPlace* place = targets.find(card.id)) {
                fly.x = place->x;
                fly.y = place->y;
            }
            const double side = uniform() < 0.5 ? -1.0 : 1.0;
            // The minimum speed keeps a card from hanging in mid-screen, where it would never
            // reach an edge.
            fly.vx = side * (kMinSpeedX + kSpreadX * uniform());
            fly.vy = -kSpeedUp * uniform() - kDepthUp * n;
            flies.push_back(fly);
            ++n;
        }
    }
    return flies;
}

std::vector<FlyingCard> stepCascade(std::vector<FlyingCard>& flies, double time, double dt,
                                    const CascadeBounds& bounds) {
    std::vector<FlyingCard> moved;
    for (FlyingCard& fly : flies) {
        if (time < launchDelay(fly)) continue;
        fly.vy += kGravity * dt;
        fly.x += fly.vx * dt;
        fly.y += fly.vy * dt;
        if (fly.y + bounds.ch > bounds.height) {
            fly.y = bounds.height - bounds.ch;
            // Falling at 100 px/s turns into rising at 72.
            fly.vy = -kBounce * fly.vy;
        }
        // Copied before the removal below, so a card leaving in this step is still reported once.
        moved.push_back(fly);
    }
    std::erase_if(flies, [&](const FlyingCard& fly) {
        return fly.x <= -2 * bounds.cw || fly.x >= bounds.width + bounds.cw;
    });
    return moved;
}

}  // namespace drelko::table
