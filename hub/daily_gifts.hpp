#pragma once

#include <array>
#include <cstdint>

namespace drelko::hub {

// Gems of the seven-day gift cycle, by step.
inline constexpr std::array<std::int64_t, 7> kDailyGifts = {10, 15, 20, 25, 30, 40, 60};

}  // namespace drelko::hub
