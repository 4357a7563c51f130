#pragma once

#include <cstdint>
#include <string>

#include "platform/clock.hpp"

namespace drelko::session {

// The local calendar date of a day number (days since 1970-01-01), the inverse of
// platform::civilDayNumber; the time of day is midnight.
platform::LocalDateTime dateOfDayNumber(std::int64_t dayNumber);

// Today's local date as "YYYY-MM-DD".
std::string todayKey(platform::Clock& clock);

// The local calendar date one day before today's, as "YYYY-MM-DD". Counted in calendar days,
// not as 24 hours back, so days of 23 or 25 hours change nothing.
std::string yesterdayKey(platform::Clock& clock);

}  // namespace drelko::session
