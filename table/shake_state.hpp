#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace drelko::table {

// A refusal on show: the cards that shake sideways.
struct ShakeState {
    static constexpr double kDuration = 0.35;  // seconds

    std::vector<int> ids;
    double t = kDuration;  // seconds left

    bool has(int id) const { return std::ranges::find(ids, id) != ids.end(); }

    friend bool operator==(const ShakeState&, const ShakeState&) = default;
};

// Sideways offset of a shaking card, logical pixels: 4 px either way, about ten swings a second.
inline double shakeOffset(const ShakeState& shake) {
    return 4 * std::sin(shake.t * 60);
}

}  // namespace drelko::table
