#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace drelko::platform {

// The program's random sources: a general one for seeds of new games and visual effects, and a
// cryptographically strong one for identifiers.
class Random {
  public:
    virtual ~Random() = default;

    // A uniformly distributed number in [0, 1).
    virtual double uniform() = 0;
    // A uniformly distributed integer from 0 to 2^31 - 1: the seed of a new deal.
    virtual std::uint32_t seed31() = 0;
    // `n` bytes from the strong source.
    virtual std::vector<std::uint8_t> bytes(std::size_t n) = 0;
};

}  // namespace drelko::platform
