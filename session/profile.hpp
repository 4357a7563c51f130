#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace drelko::session {

// Every record below keeps the stored fields this version does not know in `extra`, in their
// stored order, and writes them back after its own fields.

// The statistics of one game mode.
struct ModeStats {
    int played = 0;
    int won = 0;
    int streak = 0;     // current run of wins in this mode
    int best = 0;       // longest streak reached
    int bestTime = 0;   // best winning time in whole seconds; 0: none yet
    int bestScore = 0;  // best final score of a won game
    nlohmann::ordered_json extra = nlohmann::ordered_json::object();

    friend bool operator==(const ModeStats&, const ModeStats&) = default;
};

// The daily-deal record.
struct DailyRecord {
    std::string last;               // date of the last daily deal won (the deal's own date)
    int wins = 0;                   // daily deals won, one per date
    int streak = 0;                 // consecutive calendar days with a daily win
    std::vector<std::string> days;  // dates of daily wins, oldest first, at most 61
    nlohmann::ordered_json extra = nlohmann::ordered_json::object();

    friend bool operator==(const DailyRecord&, const DailyRecord&) = default;
};

struct Settings {
    bool sound = true;
    bool music = false;
    bool winnable = true;   // new Klondike deals are proven winnable before play
    bool autoFound = true;  // cards go up to the foundations by themselves (not in Spider)
    bool leftHand = false;  // deck on the right
    nlohmann::ordered_json extra = nlohmann::ordered_json::object();

    friend bool operator==(const Settings&, const Settings&) = default;
};

// The player's one persistent record on this device. A default-constructed Profile is the
// profile of a first start.
struct Profile {
    int v = 1;
    int level = 1;        // 1 to kMaxLevel
    std::int64_t xp = 0;  // toward the next level; keeps growing at the top level
    // One entry per mode key that has been touched, in the order they were first touched.
    std::vector<std::pair<std::string, ModeStats>> stats;
    std::vector<std::string> achievements;  // award ids in the order earned, each once
    DailyRecord daily;
    std::string table = "green";
    std::string back = "kavoru";
    std::string lastMode = "klondike1";
    Settings settings;
    nlohmann::ordered_json extra = nlohmann::ordered_json::object();

    friend bool operator==(const Profile&, const Profile&) = default;
};

inline Profile defaultProfile() {
    return Profile{};
}

// The stored form: fields in the order above, then the unknown ones.
nlohmann::ordered_json profileJson(const Profile& profile);

// A stored record merged over the defaults field by field: every known field that holds a
// value of its type replaces the default, `settings` and `daily` are merged field by field,
// `stats` and `achievements` are taken as stored, unknown fields are kept. Anything that is not
// an object gives the default profile.
Profile profileFromJson(const nlohmann::ordered_json& stored);

// The statistics of a mode, created with zeros (and kept in the profile) when missing. The
// reference stays valid until another mode is added.
ModeStats& modeStats(Profile& profile, std::string_view key);

// The statistics of a mode without creating them; null when the mode was never touched.
const ModeStats* findModeStats(const Profile& profile, std::string_view key);

// The sum of `won` over every mode of the profile.
std::int64_t totalWins(const Profile& profile);

}  // namespace drelko::session
