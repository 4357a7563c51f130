#pragma once

#include <cstdint>
#include <string>

#include "platform/clock.hpp"

namespace drelko::session {

// Today's local date as "YYYY-MM-DD".
std::string todayKey(platform::Clock& clock);

// The local calendar date one day before today's, as "YYYY-MM-DD". Counted in calendar days,
// not as 24 hours back, so days of 23 or 25 hours change nothing.
std::string yesterdayKey(platform::Clock& clock);

}  // namespace drelko::session
