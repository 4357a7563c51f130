#pragma once

#include <cstdint>
#include <span>

namespace drelko::engine {

// mulberry32: the seeded source of every shuffle. Its sequence is part of the game's
// identity (restarted deals, the daily deal), so it must never change.
class Rng {
  public:
    // The seed is reduced to unsigned 32 bits; 0 becomes 1, so seeds 0 and 1 agree.
    explicit Rng(std::uint64_t seed);

    double next();
    double range(double a, double b) { return a + (b - a) * next(); }
    // An integer from a to b inclusive.
    int integer(int a, int b);
    bool chance(double p) { return next() < p; }

    template <typename T>
    const T& pick(std::span<const T> list) {
        return list[static_cast<std::size_t>(next() * static_cast<double>(list.size()))];
    }

    std::uint32_t state() const { return state_; }
    // A written 0 stays 0: only the constructor replaces it.
    void setState(std::uint64_t value) { state_ = static_cast<std::uint32_t>(value); }

    // The raw 32-bit output behind `next`.
    std::uint32_t nextBits();

  private:
    std::uint32_t state_;
};

}  // namespace drelko::engine
