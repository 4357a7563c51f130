#include "session/local_date.hpp"

namespace drelko::session {

platform::LocalDateTime dateOfDayNumber(std::int64_t dayNumber) {
    const std::int64_t z = dayNumber + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    platform::LocalDateTime t;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2 ? 1 : 0));
    return t;
}

std::string todayKey(platform::Clock& clock) {
    return platform::dayKey(clock.toLocal(clock.nowMs()));
}

std::string yesterdayKey(platform::Clock& clock) {
    const auto today = clock.toLocal(clock.nowMs());
    return platform::dayKey(
        dateOfDayNumber(platform::civilDayNumber(today.year, today.month, today.day) - 1));
}

}  // namespace drelko::session
