#pragma once

#include "hub/json_text.hpp"
#include "hub/season_file.hpp"

namespace drelko::hub {

// The calendar the program carries: four base seasons and five events, updated "2026-11-28".
const SeasonFile& builtInCalendar();

// The same calendar as a document, as the game portal would send it.
Json builtInCalendarJson();

}  // namespace drelko::hub
