#pragma once

#include <array>
#include <cstdint>

namespace drelko::table {

inline constexpr int kGrainSize = 128;

// The felt's grain: 128 x 128 grey values, rows from the top-left, from the Park-Miller minimal
// standard generator started at 3. The same on every run.
using GrainTexture = std::array<std::uint8_t, kGrainSize * kGrainSize>;

const GrainTexture& grainTexture();

}  // namespace drelko::table
