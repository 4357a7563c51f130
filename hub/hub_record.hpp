#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hub/json_text.hpp"

namespace drelko::hub {

inline constexpr std::int64_t kHubRecordVersion = 1;

// The daily gift: `last` claim date, `step` of the next gift (0-6), `total` gifts ever claimed.
struct DailyState {
    std::string last;
    std::int64_t step = 0;
    std::int64_t total = 0;
    Json extra = Json::object();  // fields of others, carried along in their order

    bool operator==(const DailyState&) const = default;
};

// Progress on one season window's reward track.
struct SeasonProgress {
    std::int64_t pts = 0;
    std::vector<std::int64_t> free;  // tier indices whose free reward was claimed, in claim order
    std::vector<std::int64_t> prem;  // the same for premium rewards

    bool operator==(const SeasonProgress&) const = default;
};

// The hub's record of one game. Known fields of the wrong type read as their defaults; fields
// this version does not know are kept in `extra` and written back unchanged.
struct HubRecord {
    std::int64_t gems = 0;
    std::vector<std::string> inv;  // owned looks and effects, in the order they were got
    Json eq = Json::object();      // slot id -> item id; "fx" -> the effect last put in use
    std::string fx = "auto";       // "auto", "off" or an effect's item id
    DailyState daily;
    Json seasons = Json::object();  // season key -> progress record, as stored
    std::int64_t pend = 0;          // gem change not yet reported to the sync service
    bool synced = false;
    std::int64_t seq = 0;
    Json extra = Json::object();

    bool operator==(const HubRecord&) const = default;
};

// A stored record merged over the defaults; the default record when the value is not an object
// whose `v` is 1.
HubRecord hubRecordFromJson(const Json& stored);

// The record as stored: the known fields in their order, then the carried ones.
Json toJson(const HubRecord& record);

// The progress in a season record; fields of the wrong type, or a record that is not an object,
// read as the defaults. List entries that are not whole numbers are skipped.
SeasonProgress seasonProgressFromJson(const Json& stored);

// A fresh season record: no points, nothing claimed.
Json newSeasonRecord();

}  // namespace drelko::hub
