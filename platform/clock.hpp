#pragma once

#include <cstdint>

namespace drelko::platform {

// A moment as the player's wall clock shows it.
struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1-12
    int day = 1;    // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Time as the game sees it. Tests pin it with a manual clock, time zone and daylight saving
// included.
class Clock {
  public:
    virtual ~Clock() = default;

    // Milliseconds from an arbitrary start, never going backwards.
    virtual std::int64_t monotonicMs() = 0;
    // Wall-clock milliseconds since 1970-01-01T00:00:00Z.
    virtual std::int64_t nowMs() = 0;
    // The local date and time of a wall-clock instant.
    virtual LocalDateTime toLocal(std::int64_t epochMs) = 0;
};

}  // namespace drelko::platform
