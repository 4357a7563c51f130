#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "hub/json_text.hpp"
#include "hub/season_file.hpp"
#include "platform/civil_date.hpp"
#include "platform/clock.hpp"

namespace drelko::hub {

inline constexpr std::int64_t kDayMs = 86400000;
// How far ahead nextEvent looks, in days.
inline constexpr int kNextEventHorizon = 120;

// The local date of an instant as "YYYY-MM-DD".
inline std::string dayKey(platform::Clock& clock, std::int64_t epochMs) {
    return platform::dayKey(clock.toLocal(epochMs));
}

// The day number of a "YYYY-MM-DD" text, or none when it is not of that shape with a month of
// 1-12 and a day of 1-31. Days past the end of the month run on into the next one, as a
// calendar does ("2027-02-29" is 2027-03-01).
std::optional<std::int64_t> readDate(std::string_view date);

// Days from a to b, both included (1 from a date to itself), or none when either is not a date.
// Counted in whole calendar days, so daylight-saving shifts never change the answer.
std::optional<int> dayCount(std::string_view a, std::string_view b);

// The window of the season that contains the date, or none. A window whose ends are not dates
// contains nothing.
std::optional<DateRange> seasonWindow(const SeasonEntry& season, std::string_view date);

// The current season with the window that contains today.
struct ActiveSeason {
    SeasonEntry season;
    std::string key;  // id, "-" and the year of the window's start: newyear-2026
    std::string start;
    std::string end;
    int days = 0;      // length of the window, both ends included
    int daysLeft = 0;  // days from today to the end, both included; at least 1
};

// The season current at the instant: the first event whose window contains the local date, else
// the first base season, else none.
std::optional<ActiveSeason> currentSeason(const SeasonFile& file, std::int64_t nowMs,
                                          platform::Clock& clock);

struct NextEvent {
    SeasonEntry season;
    int inDays = 0;  // 1 to kNextEventHorizon
};

// The first event whose window starts 1 to 120 days after the instant.
std::optional<NextEvent> nextEvent(const SeasonFile& file, std::int64_t nowMs,
                                   platform::Clock& clock);

// The season entry as given, with `key`, `start`, `end`, `days` and `daysLeft` added.
Json toJson(const ActiveSeason& active);

}  // namespace drelko::hub
