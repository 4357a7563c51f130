#include "session/local_date.hpp"

namespace drelko::session {

platform::LocalDateTime dateOfDayNumber(std::int64_t dayNumber) {
    return platform::civilFromDayNumber(dayNumber);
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
