#pragma once

#include <random>

#include "platform/random.hpp"

namespace drelko::host {

// Effects and new deals draw from a generator seeded from the operating system; strong bytes
// (player keys, device ids) come from libsodium.
class SystemRandom final : public platform::Random {
  public:
    SystemRandom();

    double uniform() override;
    std::uint32_t seed31() override;
    std::vector<std::uint8_t> bytes(std::size_t n) override;

  private:
    std::mt19937_64 generator_;
};

}  // namespace drelko::host
