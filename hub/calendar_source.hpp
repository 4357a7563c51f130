#pragma once

#include <optional>
#include <string_view>

#include "hub/season_file.hpp"
#include "platform/key_value_store.hpp"

namespace drelko::hub {

// Where the calendar last taken from the game portal is kept, as its JSON text.
inline constexpr std::string_view kSeasonsKey = "kavoru.seasons";

// The calendar to use at start: the stored copy when it reads, is valid and is dated no earlier
// than the built-in calendar, else the built-in one. A stored copy that is not used stays stored.
SeasonFile calendarAtStart(platform::KeyValueStore& store);

// Decides on a calendar fetched from the game portal. When the body is a valid calendar dated
// strictly later than the one in use, its text is stored first and the calendar is returned; if
// it is not taken, or storing it fails, the answer is none and nothing has changed.
std::optional<SeasonFile> takeFetchedCalendar(platform::KeyValueStore& store,
                                              const SeasonFile& inUse, std::string_view body);

}  // namespace drelko::hub
