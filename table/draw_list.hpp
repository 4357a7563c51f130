#pragma once

#include <vector>

#include "engine/game.hpp"
#include "table/card_vis.hpp"
#include "table/hint_state.hpp"
#include "table/shake_state.hpp"
#include "table/target_map.hpp"

namespace drelko::table {

// One card as the frame draws it.
struct DrawnCard {
    int id = 0;
    int suit = 0;
    int rank = 1;
    bool face = false;  // the face shows, else the back
    // The image rectangle: shaken sideways, squeezed horizontally about the card's middle while
    // it turns (nothing at half-turn).
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
    // The card's drawn corner, neither shaken nor squeezed: where its shadows and hint outline go.
    double baseX = 0;
    double baseY = 0;
    Lift lift = Lift::Resting;
    bool hinted = false;   // gets a pulsing outline
    int pile = -1;         // the pile it lies in
    bool settled = false;  // lies on its place, fully turned: nothing about it is moving

    friend bool operator==(const DrawnCard&, const DrawnCard&) = default;
};

// Every card of the game that has a drawn state, bottom to top: piles in index order and each
// pile bottom first, with gliding cards above resting ones and held cards above all, each group
// keeping that order. With `places`, a card drawn exactly on its place counts as settled.
std::vector<DrawnCard> drawList(const engine::Game& game, const VisMap& vis, double cw, double ch,
                                const ShakeState* shake, const HintState* hint,
                                const TargetMap* places = nullptr);

// The card moved to the nearest whole device pixel, `scale` device pixels to the logical one. A
// gliding or held card drawn there has its picture copied in each frame instead of resampled,
// and the fraction of a pixel it gives up cannot be seen while it moves; it lands on its exact
// place.
DrawnCard onDevicePixels(DrawnCard card, int scale);

// The card as a frame draws it: a settled card exactly where it lies; any other one on whole
// device pixels, a turning card's squeezed width too (kept about its middle). The last fractions
// of a pixel of a glide or a turn then leave the drawn card as it was, and a frame that would
// show nothing new is not drawn.
DrawnCard asShown(DrawnCard card, int scale);

}  // namespace drelko::table
