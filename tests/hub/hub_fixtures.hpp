#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hub/calendar.hpp"
#include "hub/hub_host.hpp"
#include "hub/hub_slot.hpp"
#include "hub/json_text.hpp"
#include "hub/season_file.hpp"
#include "tests/support/manual_clock.hpp"

namespace drelko::hub::fixtures {

// This game's look slots.
inline std::vector<HubSlot> gameSlots() {
    return {{"table", "Tables", "table"}, {"back", "Card backs", "card back"}};
}

// This game as the hub's host, its looks applied nowhere.
inline HubHost gameHost() {
    HubHost host;
    host.game = "drelko";
    host.title = "drelko";
    host.version = "0.3.0";
    host.slots = gameSlots();
    host.apply = [](std::string_view, const HubItem*) {};
    return host;
}

// A UTC clock showing noon of a "YYYY-MM-DD" date.
inline testing::ManualClock noonOn(std::string_view date) {
    testing::ManualClock clock;
    clock.now = *readDate(date) * kDayMs + kDayMs / 2;
    return clock;
}

// A season entry written as JSON text (the fields a test does not give are absent).
inline SeasonEntry entryOf(std::string_view text) {
    return seasonEntryFromJson(*readJson(text));
}

// A calendar document with the given season entries, each a JSON object text.
inline std::string calendarText(std::string_view updated, const std::vector<std::string>& seasons) {
    std::string out = R"({"v":1,"updated":")" + std::string(updated) + R"(","seasons":[)";
    for (std::size_t i = 0; i < seasons.size(); ++i) out += (i ? "," : "") + seasons[i];
    return out + "]}";
}

// A minimal valid season entry.
inline std::string seasonText(std::string_view id, std::string_view kind, std::string_view from,
                              std::string_view to) {
    return R"({"id":")" + std::string(id) + R"(","name":"S )" + std::string(id) + R"(","kind":")" +
           std::string(kind) + R"(","from":")" + std::string(from) + R"(","to":")" +
           std::string(to) + R"(","palette":{"base":"#112233"}})";
}

}  // namespace drelko::hub::fixtures
