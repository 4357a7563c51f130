/*
 * Checks how a season calendar is validated, and which one is used when several are at hand. A
 * document goes through readJson, then isValidSeasonFile and parseSeasonFile, which must agree. At
 * the start a stored copy replaces the built-in calendar if its date is equal or later; a fetched
 * one must be strictly newer than the calendar in use and is stored as it is taken. The tests tell
 * the calendars apart by their season ids, so the helpers build documents whose ids differ from
 * the built-in ones.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "hub/built_in_calendar.hpp"
#include "hub/calendar_source.hpp"
#include "tests/hub/hub_fixtures.hpp"
#include "tests/support/memory_store.hpp"

namespace drelko::hub {
namespace {

using fixtures::calendarText;
using fixtures::seasonText;

// Keeps the file's order, so comparing two results also compares the order of the seasons.
std::vector<std::string> idsOf(const SeasonFile& file) {
    std::vector<std::string> ids;
    for (const auto& s : file.seasons) ids.push_back(s.id);
    return ids;
}

// Serves as the mark of the built-in calendar too: in the start tests, a result with these ids
// means that the stored copy was not used.
const std::vector<std::string> kBuiltInIds = {"winter",    "spring",  "summer", "autumn", "newyear",
                                              "halloween", "ramadan", "eid",    "eidadha"};

// A calendar document with one season "fresh" and the given `updated`.
std::string freshCalendar(const std::string& updated) {
    return calendarText(updated, {seasonText("fresh", "base", "01-01", "12-31")});
}

// The brackets sit inside the outer object, so the document is one level deeper than depth:
// nested(2) ends in "x":[[]]}. The date is late and the season list valid, so depth is the one
// thing that can get it refused.
std::string nested(int depth) {
    return R"({"v":1,"updated":"2030-01-01","seasons":[],"x":)" + std::string(depth, '[') +
           std::string(depth, ']') + "}";
}

TEST(HubCalendarSource, BuiltInCalendar) {
    const SeasonFile& file = builtInCalendar();
    EXPECT_EQ(file.updated, "2026-11-28");
    EXPECT_EQ(idsOf(file), kBuiltInIds);
    // The built-in document has to pass the same check as a fetched one.
    EXPECT_TRUE(isValidSeasonFile(builtInCalendarJson()));
    // Positions follow kBuiltInIds: 0 is winter, 4 newyear, 5 halloween and 6 ramadan. A season
    // put in before these shifts the numbers.
    const SeasonEntry& ramadan = file.seasons[6];
    EXPECT_EQ(ramadan.name, "Ramadan");
    EXPECT_TRUE(ramadan.dated);
    EXPECT_EQ(ramadan.dates,
              (std::vector<DateRange>{{"2027-02-08", "2027-03-08"}, {"2028-01-28", "2028-02-25"}}));
    EXPECT_EQ(ramadan.palette, (Palette{"#2f6f8f", "#0b1a33", "#eaf6ff", "#f3c86b", "#ffe8a3"}));
    EXPECT_EQ(file.seasons[0].tagline, "Snow is falling on kavoru");
    EXPECT_EQ(file.seasons[4].motif, "firework");
    EXPECT_EQ(file.seasons[5].particles, "bats");
}

TEST(HubCalendarSource, Validation) {
    const std::string good = seasonText("winter", "base", "12-01", "02-28");
    // Puts the entry under test beside a valid one, so a refusal shows that the good season does
    // not save the document.
    const auto with = [&](const std::string& entry) {
        return calendarText("2027-01-01", {good, entry});
    };
    // The version must be the number 1: 1.0 passes, while "1" and true do not. An id has 2 to 24
    // characters from lower-case letters, digits and hyphens, so "ok" and 24 letters pass, "w" and
    // 25 letters fail. A base colour is a hash sign and six hex digits in either case. The updated
    // field is not needed for a document to be valid.
    const struct {
        std::string text;
        bool valid;
    } cases[] = {
        {calendarText("2027-01-01", {good}), true},
        {R"({"v":1,"seasons":[]})", true},
        {R"({"v":1.0,"seasons":[]})", true},
        {R"({"v":2,"seasons":[]})", false},
        {R"({"v":"1","seasons":[]})", false},
        {R"({"v":true,"seasons":[]})", false},
        {R"({"seasons":[]})", false},
        {R"({"v":1})", false},
        {R"({"v":1,"seasons":{}})", false},
        {R"({"v":1,"seasons":5})", false},
        {R"([{"v":1,"seasons":[]}])", false},
        {R"("text")", false},
        // One bad entry rejects the whole document.
        {with(seasonText("Winter", "base", "12-01", "02-28")), false},
        {with(seasonText("w", "base", "12-01", "02-28")), false},
        {with(seasonText(std::string(24, 'a'), "base", "12-01", "02-28")), true},
        {with(seasonText(std::string(25, 'a'), "base", "12-01", "02-28")), false},
        {with(seasonText("new_year", "base", "12-01", "02-28")), false},
        {with(seasonText("new-year-2", "base", "12-01", "02-28")), true},
        {with(R"({"id":7,"name":"N","palette":{"base":"#112233"}})"), false},
        {with(R"({"id":"ok","palette":{"base":"#112233"}})"), false},
        {with(R"({"id":"ok","name":["N"],"palette":{"base":"#112233"}})"), false},
        {with(R"({"id":"ok","name":"N"})"), false},
        {with(R"({"id":"ok","name":"N","palette":["#112233"]})"), false},
        {with(R"({"id":"ok","name":"N","palette":{"base":"#12345"}})"), false},
        {with(R"({"id":"ok","name":"N","palette":{"base":"#11223g"}})"), false},
        {with(R"({"id":"ok","name":"N","palette":{"base":"112233"}})"), false},
        {with(R"({"id":"ok","name":"N","palette":{"base":"#ABCdef"}})"), true},
        {with("5"), false},
        {with("[]"), false},
        // Only the named fields are checked.
        {with(
             R"({"id":"ok","name":"N","kind":9,"dates":"x","palette":{"base":"#112233","deep":1}})"),
         true},
    };
    for (const auto& c : cases) {
        const auto doc = readJson(c.text);
        // The rows are all well-formed JSON, so a refusal below comes from the season rules and
        // not from the reader.
        ASSERT_TRUE(doc) << c.text;
        EXPECT_EQ(isValidSeasonFile(*doc), c.valid) << c.text;
        // The parser must accept exactly what the check accepts, or a caller using one of them
        // would disagree with the other.
        EXPECT_EQ(parseSeasonFile(*doc).has_value(), c.valid) << c.text;
    }
}

TEST(HubCalendarSource, StoredCopyAtStart) {
    // The oversized row is valid apart from its length: spaces inside the array push it past
    // kMaxJsonBytes. With its outer object, nested(kMaxJsonDepth - 2) is one level under the limit
    // and is taken. The row of 100000 levels must be refused without exhausting the stack.
    const struct {
        std::optional<std::string> stored;
        bool taken;
    } cases[] = {
        {std::nullopt, false},
        {freshCalendar("2026-11-28"), true},  // equal to the built-in date counts
        {freshCalendar("2027-03-01"), true},
        {freshCalendar("2026-11-27"), false},
        {R"({"v":1,"seasons":[]})", false},  // no `updated`
        {R"({"v":1,"updated":20270101,"seasons":[]})", false},
        {"not json", false},
        {"", false},
        {calendarText("2027-03-01", {seasonText("Fresh", "base", "01-01", "12-31")}), false},
        {calendarText("2027-03-01", {R"({"id":"fresh","name":"F","palette":5})"}), false},
        {R"({"v":1,"updated":"2030-01-01","seasons":[)" + std::string(kMaxJsonBytes, ' ') + "]}",
         false},
        {nested(kMaxJsonDepth + 10), false},
        {nested(100000), false},
        {nested(kMaxJsonDepth - 2), true},
    };
    for (const auto& c : cases) {
        testing::MemoryStore store;
        // With no entry set the key is absent, which is a different case from the stored empty
        // text further down the table.
        if (c.stored) store.data[std::string(kSeasonsKey)] = *c.stored;
        const SeasonFile file = calendarAtStart(store);
        // Some rows are as long as the size limit, so failure messages show their first 80
        // characters.
        const auto label = c.stored.value_or("(none)").substr(0, 80);
        if (c.taken) {
            // The nested document that is taken has no seasons at all, so the check is for "not
            // the built-in ids" and not for "fresh".
            EXPECT_NE(idsOf(file), kBuiltInIds) << label;
        } else {
            EXPECT_EQ(idsOf(file), kBuiltInIds) << label;
            EXPECT_EQ(file.updated, "2026-11-28") << label;
        }
        // A copy that is not used is left where it is.
        if (c.stored) {
            EXPECT_EQ(store.data.at(std::string(kSeasonsKey)), *c.stored) << label;
        }
    }
}

// Equal dates go the other way here than at the start: a fetched copy dated 2026-11-28 matches the
// built-in date, brings nothing new and is dropped. An empty season list with a newer date is
// valid and is taken.
TEST(HubCalendarSource, FetchedCalendarIsTakenOnlyWhenNewer) {
    const struct {
        std::string body;
        bool failWrites;
        bool taken;
    } cases[] = {
        {freshCalendar("2026-11-28"), false, false},  // equal is not newer
        {freshCalendar("2026-11-29"), false, true},
        {freshCalendar("2025-01-01"), false, false},
        {freshCalendar("2026-11-29"), true, false},  // storing failed: dropped
        {R"({"v":1,"seasons":[]})", false, false},
        {"<html>", false, false},
        {calendarText("2027-03-01", {seasonText("Fresh", "base", "01-01", "12-31")}), false, false},
        {calendarText("2027-03-01", {}), false, true},
    };
    for (const auto& c : cases) {
        testing::MemoryStore store;
        // With writes failing, even a newer calendar is not taken, so the calendar in use does not
        // get ahead of the one the next start will find.
        store.failWrites = c.failWrites;
        const auto taken = takeFetchedCalendar(store, builtInCalendar(), c.body);
        EXPECT_EQ(taken.has_value(), c.taken) << c.body;
        if (c.taken) {
            // The text is stored exactly as it was received, not written out again from the parsed
            // form.
            EXPECT_EQ(store.data.at(std::string(kSeasonsKey)), c.body);
            // The next start picks the stored copy up.
            EXPECT_EQ(idsOf(calendarAtStart(store)), idsOf(*taken));
        } else {
            // The store began empty, so this shows that a refused body leaves nothing behind.
            EXPECT_TRUE(store.data.empty()) << c.body;
        }
    }
}

TEST(HubCalendarSource, FetchedIsComparedWithTheCalendarInUse) {
    testing::MemoryStore store;
    // The date in use is later than the built-in one. A fetched 2027-01-01 is newer than the
    // built-in 2026-11-28 but older than this, and must be refused.
    const auto inUse = parseSeasonFile(*readJson(freshCalendar("2027-06-01")));
    EXPECT_FALSE(takeFetchedCalendar(store, *inUse, freshCalendar("2027-06-01")));
    EXPECT_FALSE(takeFetchedCalendar(store, *inUse, freshCalendar("2027-01-01")));
    EXPECT_TRUE(store.data.empty());
    // One day later than the calendar in use is enough.
    EXPECT_TRUE(takeFetchedCalendar(store, *inUse, freshCalendar("2027-06-02")));
}

}  // namespace
}  // namespace drelko::hub
