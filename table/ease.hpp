#pragma once

#include "table/card_vis.hpp"
#include "table/target_map.hpp"

namespace drelko::table {

// Share of the remaining distance covered in a frame of dt seconds: the distance shrinks to
// 0.0005 of itself per second whatever the frame rate.
double easeFactor(double dt);

// One frame of a card gliding and turning toward its place. Each coordinate snaps onto the
// target once it is less than 0.5 px away; the card counts as gliding while it is more than 4 px
// (across plus down) from its place.
void easeToward(CardVis& vis, const CardPlace& place, double dt);

}  // namespace drelko::table
