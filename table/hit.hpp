#pragma once

#include <optional>

#include "engine/game.hpp"
#include "table/layout.hpp"

namespace drelko::table {

// A card under a point: its pile and its index in the pile (bottom card 0), or -1 for the pile's
// empty slot.
struct HitResult {
    int pile = 0;
    int at = -1;

    friend bool operator==(const HitResult&, const HitResult&) = default;
};

// Whether (x, y) lies on a card-sized rectangle with its top-left corner at (left, top),
// edges included.
bool onCard(const TableGeometry& geo, double left, double top, double x, double y);

// The card under (x, y) by the cards' target places, the topmost one first; else the slot under
// it (only a card-sized area at the top of each slot counts); else none.
std::optional<HitResult> hitTest(const engine::Game& game, const TableGeometry& geo, double x,
                                 double y);

}  // namespace drelko::table
