#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/random.hpp"

namespace drelko::testing {

// Uniform draws handed out from a list in turn, over and over; seeds and bytes fixed.
class ScriptedRandom final : public platform::Random {
  public:
    explicit ScriptedRandom(std::vector<double> draws) : draws_(std::move(draws)) {}

    double uniform() override { return draws_[next_++ % draws_.size()]; }
    std::uint32_t seed31() override { return 7; }
    std::vector<std::uint8_t> bytes(std::size_t n) override {
        return std::vector<std::uint8_t>(n, 0x5a);
    }

  private:
    std::vector<double> draws_;
    std::size_t next_ = 0;
};

}  // namespace drelko::testing
