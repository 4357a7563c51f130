#pragma once

#include <vector>

namespace drelko::table {

// A hint on show: the cards that pulse and the pile whose top card (or empty slot) gets a ring.
struct HintState {
    static constexpr double kDuration = 1.6;  // seconds

    std::vector<int> ids;
    int to = -1;           // -1: no ring
    double t = kDuration;  // seconds left

    friend bool operator==(const HintState&, const HintState&) = default;
};

}  // namespace drelko::table
