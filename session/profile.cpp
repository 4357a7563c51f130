#include "session/profile.hpp"

#include <algorithm>
#include <limits>

#include "session/json_read.hpp"
#include "session/progression.hpp"

namespace drelko::session {

using nlohmann::ordered_json;

namespace {

// Counters far beyond any real play, low enough that adding to them never overflows.
constexpr int kMaxCount = 1'000'000'000;
// Experience stays exact as a JSON number up to 2^53.
constexpr std::int64_t kMaxXp = std::int64_t{1} << 53;

ordered_json statsJson(const ModeStats& s) {
    ordered_json j;
    j["played"] = s.played;
    j["won"] = s.won;
    j["streak"] = s.streak;
    j["best"] = s.best;
    j["bestTime"] = s.bestTime;
    j["bestScore"] = s.bestScore;
    appendUnknown(j, s.extra);
    return j;
}

ModeStats statsFrom(const ordered_json& stored) {
    ModeStats s;
    if (!stored.is_object()) return s;
    for (const auto& [name, value] : stored.items()) {
        int* field = name == "played"      ? &s.played
                     : name == "won"       ? &s.won
                     : name == "streak"    ? &s.streak
                     : name == "best"      ? &s.best
                     : name == "bestTime"  ? &s.bestTime
                     : name == "bestScore" ? &s.bestScore
                                           : nullptr;
        if (field) {
            readInt(value, 0, kMaxCount, *field);
        } else {
            s.extra[name] = value;
        }
    }
    return s;
}

std::vector<std::string> textList(const ordered_json& stored, bool unique) {
    std::vector<std::string> out;
    if (!stored.is_array()) return out;
    for (const auto& item : stored) {
        if (!item.is_string()) continue;
        auto text = item.get<std::string>();
        if (unique && std::find(out.begin(), out.end(), text) != out.end()) continue;
        out.push_back(std::move(text));
    }
    return out;
}

ordered_json dailyJson(const DailyRecord& d) {
    ordered_json j;
    j["last"] = d.last;
    j["wins"] = d.wins;
    j["streak"] = d.streak;
    j["days"] = d.days;
    appendUnknown(j, d.extra);
    return j;
}

DailyRecord dailyFrom(const ordered_json& stored) {
    DailyRecord d;
    if (!stored.is_object()) return d;
    for (const auto& [name, value] : stored.items()) {
        if (name == "last") {
            readText(value, d.last);
        } else if (name == "wins") {
            readInt(value, 0, kMaxCount, d.wins);
        } else if (name == "streak") {
            readInt(value, 0, kMaxCount, d.streak);
        } else if (name == "days") {
            if (value.is_array()) d.days = textList(value, false);
        } else {
            d.extra[name] = value;
        }
    }
    return d;
}

ordered_json settingsJson(const Settings& s) {
    ordered_json j;
    j["sound"] = s.sound;
    j["music"] = s.music;
    j["winnable"] = s.winnable;
    j["autoFound"] = s.autoFound;
    j["leftHand"] = s.leftHand;
    appendUnknown(j, s.extra);
    return j;
}

Settings settingsFrom(const ordered_json& stored) {
    Settings s;
    if (!stored.is_object()) return s;
    for (const auto& [name, value] : stored.items()) {
        bool* field = name == "sound"       ? &s.sound
                      : name == "music"     ? &s.music
                      : name == "winnable"  ? &s.winnable
                      : name == "autoFound" ? &s.autoFound
                      : name == "leftHand"  ? &s.leftHand
                                            : nullptr;
        if (field) {
            readBool(value, *field);
        } else {
            s.extra[name] = value;
        }
    }
    return s;
}

}  // namespace

ordered_json profileJson(const Profile& p) {
    ordered_json j;
    j["v"] = p.v;
    j["level"] = p.level;
    j["xp"] = p.xp;
    auto stats = ordered_json::object();
    for (const auto& [key, s] : p.stats) stats[key] = statsJson(s);
    j["stats"] = std::move(stats);
    j["achievements"] = p.achievements;
    j["daily"] = dailyJson(p.daily);
    j["table"] = p.table;
    j["back"] = p.back;
    j["lastMode"] = p.lastMode;
    j["settings"] = settingsJson(p.settings);
    appendUnknown(j, p.extra);
    return j;
}

Profile profileFromJson(const ordered_json& stored) {
    Profile p;
    if (!stored.is_object()) return p;
    for (const auto& [name, value] : stored.items()) {
        if (name == "v") {
            readInt(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), p.v);
        } else if (name == "level") {
            readInt(value, 1, kMaxLevel, p.level);
        } else if (name == "xp") {
            readInt(value, std::int64_t{0}, kMaxXp, p.xp);
        } else if (name == "stats") {
            if (!value.is_object()) continue;
            for (const auto& [key, s] : value.items()) p.stats.emplace_back(key, statsFrom(s));
        } else if (name == "achievements") {
            p.achievements = textList(value, true);
        } else if (name == "daily") {
            p.daily = dailyFrom(value);
        } else if (name == "table") {
            readText(value, p.table);
        } else if (name == "back") {
            readText(value, p.back);
        } else if (name == "lastMode") {
            readText(value, p.lastMode);
        } else if (name == "settings") {
            p.settings = settingsFrom(value);
        } else {
            p.extra[name] = value;
        }
    }
    return p;
}

ModeStats& modeStats(Profile& profile, std::string_view key) {
    const auto it = std::find_if(profile.stats.begin(), profile.stats.end(),
                                 [&](const auto& entry) { return entry.first == key; });
    if (it != profile.stats.end()) return it->second;
    return profile.stats.emplace_back(std::string(key), ModeStats{}).second;
}

const ModeStats* findModeStats(const Profile& profile, std::string_view key) {
    for (const auto& [k, s] : profile.stats) {
        if (k == key) return &s;
    }
    return nullptr;
}

std::int64_t totalWins(const Profile& profile) {
    std::int64_t sum = 0;
    for (const auto& entry : profile.stats) sum += entry.second.won;
    return sum;
}

}  // namespace drelko::session
