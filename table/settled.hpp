#pragma once

#include "table/card_vis.hpp"
#include "table/target_map.hpp"

namespace drelko::table {

// Whether every card of `targets` is drawn within 1 px of its place on each axis. A card without
// a drawn state has not arrived. Turning and lift do not count.
bool allSettled(const TargetMap& targets, const VisMap& vis);

}  // namespace drelko::table
