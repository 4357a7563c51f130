/*
 * Fills the grain texture from a fixed-seed generator, once, and shares that one copy.
 */
#include "table/art/grain.hpp"

#include <cmath>

namespace drelko::table {

namespace {

constexpr std::int64_t kModulus = 2147483647;
constexpr std::int64_t kMultiplier = 16807;

GrainTexture makeGrain() {
    GrainTexture grain{};
    std::int64_t s = 3;
    for (std::uint8_t& grey : grain) {
        // The product stays below 2^46, so 64 bits hold it. The first step gives 3 * 16807 =
        // 50421, which scales to grey 0.
        s = s * kMultiplier % kModulus;
        grey = static_cast<std::uint8_t>(
            std::lround(static_cast<double>(s) / static_cast<double>(kModulus) * 255));
    }
    return grain;
}

}  // namespace

const GrainTexture& grainTexture() {
    // Made on the first call; initialisation of a local static is thread-safe.
    static const GrainTexture grain = makeGrain();
    return grain;
}

}  // namespace drelko::table
