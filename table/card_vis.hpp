#pragma once

#include <cstdint>
#include <unordered_map>

namespace drelko::table {

enum class Lift : std::uint8_t { Resting = 0, Gliding = 1, Held = 2 };

// How one card is drawn at this moment: its top-left corner, how far it has turned (0 back,
// 1 face) and whether it rests, glides or is held.
struct CardVis {
    double x = 0;
    double y = 0;
    double up = 0;
    Lift lift = Lift::Resting;

    friend bool operator==(const CardVis&, const CardVis&) = default;
};

// The drawn state of every card, keyed by card id.
using VisMap = std::unordered_map<int, CardVis>;

}  // namespace drelko::table
