#pragma once

#include <string>

#include "session/profile.hpp"

namespace drelko::session {

// The daily record's answer to a won daily deal.
struct DailyUpdate {
    bool counted = false;  // first win of that date's deal: the record moved on
};

// Records the win of the daily deal of `dealDate`. A date already recorded as `last` (the same
// deal won again) leaves the record alone. Otherwise the streak grows when the previous win was
// `yesterday` (the day before the current date, which may be later than the deal's own date
// when a deal is won after midnight) and starts again at 1 when it was not; `last` becomes the
// deal's date, `wins` grows and `days` keeps its newest 60 dates plus this one.
DailyUpdate recordDailyWin(DailyRecord& daily, const std::string& dealDate,
                           const std::string& yesterday);

}  // namespace drelko::session
