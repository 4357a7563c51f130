#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <random>
#include <utility>
#include <vector>

#include "platform/random.hpp"

namespace drelko::testing {

// Uniform draws: first the planned ones, in order, then a fixed pseudo-random sequence (white
// noise that is the same on every run).
class PlannedRandom final : public platform::Random {
  public:
    explicit PlannedRandom(std::deque<double> planned = {}) : planned_(std::move(planned)) {}

    double uniform() override {
        if (planned_.empty()) return std::uniform_real_distribution<double>(0, 1)(engine_);
        const double next = planned_.front();
        planned_.pop_front();
        return next;
    }
    std::uint32_t seed31() override { return 7; }
    std::vector<std::uint8_t> bytes(std::size_t n) override {
        return std::vector<std::uint8_t>(n, 0);
    }
    void plan(double draw) { planned_.push_back(draw); }

  private:
    std::deque<double> planned_;
    std::mt19937 engine_{20261216};
};

}  // namespace drelko::testing
