#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/clock.hpp"

namespace drelko::platform {

// Calendar arithmetic on the proleptic Gregorian calendar, the same on every platform.

// Days since 1970-01-01 of a civil date (proleptic Gregorian); exact for any year.
constexpr std::int64_t civilDayNumber(int year, int month, int day) {
    const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (month + 9) % 12;
    const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The civil date of a day number (days since 1970-01-01); the inverse of civilDayNumber.
constexpr LocalDateTime civilFromDayNumber(std::int64_t dayNumber) {
    const std::int64_t z = dayNumber + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    LocalDateTime t;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2 ? 1 : 0));
    return t;
}

// The wall time of an instant in a zone `offsetMinutes` ahead of UTC.
constexpr LocalDateTime dateTimeAt(std::int64_t epochMs, std::int64_t offsetMinutes = 0) {
    constexpr std::int64_t kDayMs = 86400000;
    const std::int64_t local = epochMs + offsetMinutes * 60000;
    const std::int64_t days = local >= 0 ? local / kDayMs : (local - (kDayMs - 1)) / kDayMs;
    const std::int64_t msOfDay = local - days * kDayMs;
    LocalDateTime t = civilFromDayNumber(days);
    t.hour = static_cast<int>(msOfDay / 3600000);
    t.minute = static_cast<int>(msOfDay / 60000 % 60);
    t.second = static_cast<int>(msOfDay / 1000 % 60);
    return t;
}

// The date as "YYYY-MM-DD": the text under which days are compared and keyed.
inline std::string dayKey(const LocalDateTime& t) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", t.year % 10000, t.month % 100, t.day % 100);
    return buf;
}

}  // namespace drelko::platform
