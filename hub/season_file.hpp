#pragma once

#include <optional>
#include <string>
#include <vector>

#include "hub/json_text.hpp"
#include "hub/palette.hpp"

namespace drelko::hub {

// A dated window [start, end] of "YYYY-MM-DD" texts, both days included.
struct DateRange {
    std::string start;
    std::string end;

    bool operator==(const DateRange&) const = default;
};

// One season of a calendar. Fields of the wrong type read as "" (or no pairs for `dates`); the
// entry as given, fields of newer formats included, stays in `source`.
struct SeasonEntry {
    std::string id;
    std::string name;
    std::string kind;              // "base" or "event"; anything else never becomes current
    std::string from;              // "MM-DD"
    std::string to;                // "MM-DD"
    bool dated = false;            // the entry has `dates`: `from` and `to` are ignored
    std::vector<DateRange> dates;  // the well-formed [start, end] pairs, in order
    std::string motif;
    std::string particles;
    std::string tagline;
    Palette palette;
    Json source = Json::object();
};

// A calendar document: format `v` 1, the date of its content and its seasons in priority order.
struct SeasonFile {
    std::optional<std::string> updated;  // none when missing or not text
    std::vector<SeasonEntry> seasons;
};

// Yes when the document is an object with `v` 1, a `seasons` array and every season has a valid
// `id` (2 to 24 of a-z, 0-9, "-"), a text `name` and a `palette` object whose `base` is #rrggbb.
bool isValidSeasonFile(const Json& document);

// The calendar of a document that passes isValidSeasonFile, else none.
std::optional<SeasonFile> parseSeasonFile(const Json& document);

SeasonEntry seasonEntryFromJson(const Json& entry);

}  // namespace drelko::hub
