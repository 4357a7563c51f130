#pragma once

#include <functional>

#include "platform/civil_date.hpp"
#include "platform/clock.hpp"

namespace drelko::testing {

// A clock that tests set by hand. The local zone is a UTC offset in minutes that may depend on
// the instant, so daylight-saving changes can be played through.
class ManualClock final : public platform::Clock {
  public:
    std::int64_t monotonicMs() override { return monotonic; }
    std::int64_t nowMs() override { return now; }
    platform::LocalDateTime toLocal(std::int64_t epochMs) override {
        return platform::dateTimeAt(epochMs, offsetMinutes ? offsetMinutes(epochMs) : 0);
    }

    // Sets `now` to a local wall time, for zones with a fixed offset at that moment.
    void setLocal(int year, int month, int day, int hour = 12, int minute = 0) {
        const std::int64_t localMs =
            (platform::civilDayNumber(year, month, day) * 24 + hour) * 3600000 + minute * 60000;
        const std::int64_t guess = localMs;
        const std::int64_t offset = offsetMinutes ? offsetMinutes(guess) : 0;
        now = localMs - offset * 60000;
    }

    std::int64_t monotonic = 0;
    std::int64_t now = 0;
    std::function<std::int64_t(std::int64_t epochMs)> offsetMinutes;
};

}  // namespace drelko::testing
