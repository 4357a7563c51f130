#pragma once

#include <functional>

#include "platform/clock.hpp"

namespace drelko::testing {

// A clock that tests set by hand. The local zone is a UTC offset in minutes that may depend on
// the instant, so daylight-saving changes can be played through.
class ManualClock final : public platform::Clock {
  public:
    std::int64_t monotonicMs() override { return monotonic; }
    std::int64_t nowMs() override { return now; }
    platform::LocalDateTime toLocal(std::int64_t epochMs) override {
        const std::int64_t offset = offsetMinutes ? offsetMinutes(epochMs) : 0;
        std::int64_t local = epochMs + offset * 60000;
        std::int64_t days = local >= 0 ? local / 86400000 : (local - 86399999) / 86400000;
        std::int64_t msOfDay = local - days * 86400000;
        // civil_from_days
        days += 719468;
        const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
        const std::int64_t doe = days - era * 146097;
        const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
        const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
        const std::int64_t mp = (5 * doy + 2) / 153;
        platform::LocalDateTime t;
        t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
        t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
        t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2 ? 1 : 0));
        t.hour = static_cast<int>(msOfDay / 3600000);
        t.minute = static_cast<int>(msOfDay / 60000 % 60);
        t.second = static_cast<int>(msOfDay / 1000 % 60);
        return t;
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
