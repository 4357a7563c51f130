/*
 * Checks how a calendar of seasons becomes answers for one local date: the running season, its
 * window, the days left and the next event. The season tests walk tables of dates, set a manual
 * clock and pass both its time and the clock itself to the query, because the clock also supplies
 * the zone offset. The day count and the window search are called directly with text. Small
 * calendars made for one test go through readJson and parseSeasonFile before they are queried.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "hub/built_in_calendar.hpp"
#include "hub/calendar.hpp"
#include "tests/hub/hub_fixtures.hpp"

namespace drelko::hub {
namespace {

using fixtures::entryOf;
using fixtures::noonOn;

// Plain values to compare with the answer of currentSeason. Both ends of a window belong to it,
// and daysLeft counts today: on 2027-01-03 a window ending on 2027-01-06 has the 3rd, 4th, 5th and
// 6th left, which is 4.
struct Expected {
    std::string id;
    // The year is that of the window's start, not of the date asked for, so 2027-01-03 still gives
    // newyear-2026 and the key stays the same across the year end.
    std::string key;
    std::string start;
    std::string end;
    int days;
    int daysLeft;
};

// Many dates sit on the first or last day of a window or just outside it, where an error of one
// day shows. On 2027-01-07 winter has 25 days of January and 28 of February left, which makes 53
// of its 90.
TEST(HubCalendar, CurrentSeasonOfTheBuiltInCalendar) {
    const struct {
        std::string date;
        std::optional<Expected> season;
    } cases[] = {
        // New Year across the year end wins over Winter.
        {"2026-12-30", Expected{"newyear", "newyear-2026", "2026-12-30", "2027-01-06", 8, 8}},
        {"2027-01-03", Expected{"newyear", "newyear-2026", "2026-12-30", "2027-01-06", 8, 4}},
        {"2027-01-06", Expected{"newyear", "newyear-2026", "2026-12-30", "2027-01-06", 8, 1}},
        {"2027-01-07", Expected{"winter", "winter-2026", "2026-12-01", "2027-02-28", 90, 53}},
        {"2026-12-29", Expected{"winter", "winter-2026", "2026-12-01", "2027-02-28", 90, 62}},
        // Halloween over Autumn, and Autumn again after it.
        {"2026-10-19", Expected{"autumn", "autumn-2026", "2026-09-01", "2026-11-30", 91, 43}},
        {"2026-10-25", Expected{"halloween", "halloween-2026", "2026-10-20", "2026-11-02", 14, 9}},
        {"2026-11-02", Expected{"halloween", "halloween-2026", "2026-10-20", "2026-11-02", 14, 1}},
        {"2026-11-03", Expected{"autumn", "autumn-2026", "2026-09-01", "2026-11-30", 91, 28}},
        // Dated windows: Ramadan while it has one, Winter after its last.
        {"2027-02-10", Expected{"ramadan", "ramadan-2027", "2027-02-08", "2027-03-08", 29, 27}},
        {"2027-03-09", Expected{"eid", "eid-2027", "2027-03-09", "2027-03-14", 6, 6}},
        {"2029-02-10", Expected{"winter", "winter-2028", "2028-12-01", "2029-02-28", 90, 19}},
        {"2027-05-19", Expected{"eidadha", "eidadha-2027", "2027-05-15", "2027-05-19", 5, 1}},
        // The 29th of February: Eid al-Fitr in 2028, nothing in other leap years.
        {"2028-02-29", Expected{"eid", "eid-2028", "2028-02-26", "2028-03-02", 6, 3}},
        {"2024-02-29", std::nullopt},
        {"2032-02-29", std::nullopt},
        {"2026-02-28", Expected{"winter", "winter-2025", "2025-12-01", "2026-02-28", 90, 1}},
        {"2026-03-01", Expected{"spring", "spring-2026", "2026-03-01", "2026-05-31", 92, 92}},
        {"2026-07-15", Expected{"summer", "summer-2026", "2026-06-01", "2026-08-31", 92, 48}},
    };
    for (const auto& c : cases) {
        auto clock = noonOn(c.date);
        const auto active = currentSeason(builtInCalendar(), clock.now, clock);
        // A mismatch ends the whole test here, so the fields of an empty optional are never read
        // below.
        ASSERT_EQ(active.has_value(), c.season.has_value()) << c.date;
        if (!active) continue;
        EXPECT_EQ(active->season.id, c.season->id) << c.date;
        EXPECT_EQ(active->key, c.season->key) << c.date;
        EXPECT_EQ(active->start, c.season->start) << c.date;
        EXPECT_EQ(active->end, c.season->end) << c.date;
        EXPECT_EQ(active->days, c.season->days) << c.date;
        EXPECT_EQ(active->daysLeft, c.season->daysLeft) << c.date;
    }
}

// Noon UTC plus 14 hours is 02:00 on the 30th, plus 12 hours is exactly midnight and already the
// 30th, and minus 11 hours is 01:00 on the 29th. New Year starts on the 30th, so the season
// differs between zones although the instant is the same.
TEST(HubCalendar, LocalDateDecidesInEveryZone) {
    // One instant, 2026-12-29 12:00 UTC, seen from zones on both sides of the date line.
    const std::int64_t instant = *readDate("2026-12-29") * kDayMs + kDayMs / 2;
    const struct {
        std::int64_t offsetMinutes;
        std::string day;
        std::string id;
    } cases[] = {
        {0, "2026-12-29", "winter"},
        {14 * 60, "2026-12-30", "newyear"},
        {-11 * 60, "2026-12-29", "winter"},
        {12 * 60, "2026-12-30", "newyear"},
    };
    for (const auto& c : cases) {
        testing::ManualClock clock;
        clock.offsetMinutes = [&](std::int64_t) { return c.offsetMinutes; };
        EXPECT_EQ(dayKey(clock, instant), c.day) << c.offsetMinutes;
        EXPECT_EQ(currentSeason(builtInCalendar(), instant, clock)->season.id, c.id)
            << c.offsetMinutes;
    }
}

// The day of the change lasts 25 hours in October and 23 in March, so counting by elapsed
// milliseconds could slip by a day. The counts follow local dates: from 25 October to 2 November
// there are 7 + 2 = 9 days, before and after the change alike.
TEST(HubCalendar, DaysLeftAcrossDaylightSavingChanges) {
    // Clocks go back from UTC+2 to UTC+1 at 2026-10-25 01:00 UTC, and forward again at
    // 2027-03-28 01:00 UTC.
    const std::int64_t autumnChange = *readDate("2026-10-25") * kDayMs + 3600000;
    const std::int64_t springChange = *readDate("2027-03-28") * kDayMs + 3600000;
    testing::ManualClock clock;
    // The range includes the autumn instant and excludes the spring one, so at exactly 01:00 UTC
    // the new offset is already in force on both dates.
    clock.offsetMinutes = [&](std::int64_t ms) {
        return ms >= autumnChange && ms < springChange ? 60 : 120;
    };
    const struct {
        int y, m, d, hour, minute;
        std::string id;
        int daysLeft;
    } cases[] = {
        {2026, 10, 25, 0, 30, "halloween", 9},   // before the change
        {2026, 10, 25, 23, 59, "halloween", 9},  // after it, same local date
        {2026, 10, 26, 0, 0, "halloween", 8},   {2027, 3, 8, 23, 59, "ramadan", 1},
        {2027, 3, 28, 0, 30, "spring", 65},  // the night clocks go forward
        {2027, 3, 28, 23, 30, "spring", 65},
    };
    for (const auto& c : cases) {
        // One clock serves the whole table: its offset rule stays, and each row sets only the
        // local time. On 2027-03-28 the 65 days left of spring are 4 in March, 30 in April and 31
        // in May.
        clock.setLocal(c.y, c.m, c.d, c.hour, c.minute);
        const auto active = currentSeason(builtInCalendar(), clock.now, clock);
        ASSERT_TRUE(active) << c.m << "-" << c.d;
        EXPECT_EQ(active->season.id, c.id) << c.m << "-" << c.d;
        EXPECT_EQ(active->daysLeft, c.daysLeft) << c.m << "-" << c.d << " " << c.hour;
    }
}

// The horizon is 120 days and includes its last day. From 2027-06-22 to 20 October there are 8 +
// 31 + 31 + 30 + 20 = 120 days, while a day earlier it is 121 and nothing is found. Unlike
// daysLeft, inDays leaves today out, so an event that starts tomorrow gives 1.
TEST(HubCalendar, NextEventWithinTheHorizon) {
    const struct {
        std::string date;
        std::optional<std::string> id;
        int inDays;
    } cases[] = {
        {"2026-12-01", "newyear", 29},
        {"2026-12-30", "ramadan", 40},  // New Year runs today and is not reported
        {"2027-01-03", "ramadan", 36},
        {"2027-03-08", "eid", 1},
        {"2027-05-19", std::nullopt, 0},  // Halloween is 154 days away
        {"2027-06-21", std::nullopt, 0},  // 121 days
        {"2027-06-22", "halloween", 120},
        {"2027-10-19", "halloween", 1},
        {"2027-10-20", "newyear", 71},
        {"2028-12-01", "newyear", 29},
    };
    for (const auto& c : cases) {
        auto clock = noonOn(c.date);
        const auto next = nextEvent(builtInCalendar(), clock.now, clock);
        ASSERT_EQ(next.has_value(), c.id.has_value()) << c.date;
        if (!next) continue;
        EXPECT_EQ(next->season.id, *c.id) << c.date;
        EXPECT_EQ(next->inDays, c.inDays) << c.date;
    }
}

// Both days count, so equal dates give 1, and a reversed pair gives the difference plus one: from
// 2027-01-06 back to 2026-12-30 is -7, hence -6. Months and days need two digits and the month
// must exist, otherwise there is no result.
TEST(HubCalendar, DayCount) {
    const struct {
        std::string a, b;
        std::optional<int> days;
    } cases[] = {
        {"2027-01-03", "2027-01-03", 1},
        {"2026-12-30", "2027-01-06", 8},
        {"2026-12-01", "2027-02-28", 90},
        {"2028-02-28", "2028-03-01", 3},
        {"2027-02-28", "2027-03-01", 2},
        {"2026-03-28", "2026-03-30", 3},  // over a daylight-saving change in Europe
        {"2027-01-06", "2026-12-30", -6},
        {"2027-02-29", "2027-03-01", 1},  // a day past the month's end runs on
        {"2027-1-03", "2027-01-04", std::nullopt},
        {"2027-13-01", "2027-01-04", std::nullopt},
        {"", "2027-01-04", std::nullopt},
        {"2027-01-0x", "2027-01-04", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(dayCount(c.a, c.b), c.days) << c.a << " " << c.b;
}

// When from is later in the year than to, the window crosses the year end, and a date may belong
// to a window begun the year before: 2027-01-06 lies in the one from 2026-12-30. Any dates value
// in these rows other than null, even an empty list or a number, switches from and to off.
TEST(HubCalendar, SeasonWindow) {
    const struct {
        std::string entry;
        std::string date;
        std::optional<DateRange> window;
    } cases[] = {
        {R"({"from":"03-01","to":"05-31"})", "2026-04-10", DateRange{"2026-03-01", "2026-05-31"}},
        {R"({"from":"03-01","to":"05-31"})", "2026-06-01", std::nullopt},
        {R"({"from":"12-30","to":"01-06"})", "2026-12-31", DateRange{"2026-12-30", "2027-01-06"}},
        {R"({"from":"12-30","to":"01-06"})", "2027-01-06", DateRange{"2026-12-30", "2027-01-06"}},
        {R"({"from":"12-30","to":"01-06"})", "2027-01-07", std::nullopt},
        {R"({"from":"12-30"})", "2026-12-31", std::nullopt},
        {R"({"from":"","to":"01-06"})", "2027-01-01", std::nullopt},
        {R"({"from":12,"to":[1]})", "2027-01-01", std::nullopt},
        // Dated windows: the first pair that contains the date; from/to are then ignored.
        {R"({"from":"01-01","to":"12-31","dates":[]})", "2027-01-01", std::nullopt},
        {R"({"dates":[["2027-01-01","2027-01-05"],["2027-01-03","2027-01-09"]]})", "2027-01-04",
         DateRange{"2027-01-01", "2027-01-05"}},
        {R"({"dates":[["2027-01-01","2027-01-05"],["2027-01-03","2027-01-09"]]})", "2027-01-07",
         DateRange{"2027-01-03", "2027-01-09"}},
        // Malformed: wrong types and texts that are not dates contain nothing.
        {R"({"from":"01-01","to":"12-31","dates":5})", "2027-01-01", std::nullopt},
        {R"({"dates":[5,["2027-01-01"],[1,2],{"a":1}]})", "2027-01-01", std::nullopt},
        {R"({"dates":[["2027","2027-12"]]})", "2027-06-01", std::nullopt},
        {R"({"from":"0","to":"9"})", "2027-06-01", std::nullopt},
        {R"({"dates":null,"from":"01-01","to":"01-31"})", "2027-01-02",
         DateRange{"2027-01-01", "2027-01-31"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(seasonWindow(entryOf(c.entry), c.date), c.window) << c.entry << " " << c.date;
    }
}

// The holiday season is listed first and covers the whole year, yet it is never chosen. An event
// beats a base season, and within one kind the earlier entry wins: on 2 March fest and fest2 both
// run and fest is returned, and until 30 June early hides whole.
TEST(HubCalendar, KindsAndPriorityOfACalendar) {
    const std::string text = fixtures::calendarText(
        "2027-01-01", {fixtures::seasonText("odd", "holiday", "01-01", "12-31"),
                       fixtures::seasonText("early", "base", "01-01", "06-30"),
                       fixtures::seasonText("whole", "base", "01-01", "12-31"),
                       fixtures::seasonText("fest", "event", "03-01", "03-02"),
                       fixtures::seasonText("fest2", "event", "03-02", "03-03")});
    const auto file = parseSeasonFile(*readJson(text));
    ASSERT_TRUE(file);
    const struct {
        std::string date;
        std::string id;
    } cases[] = {
        {"2027-02-01", "early"}, {"2027-07-01", "whole"}, {"2027-03-01", "fest"},
        {"2027-03-02", "fest"},  {"2027-03-03", "fest2"},
    };
    for (const auto& c : cases) {
        auto clock = noonOn(c.date);
        EXPECT_EQ(currentSeason(*file, clock.now, clock)->season.id, c.id) << c.date;
    }
    // On 2027-03-01 "fest2" starts tomorrow and "fest" is already running.
    auto clock = noonOn("2027-02-28");
    EXPECT_EQ(nextEvent(*file, clock.now, clock)->season.id, "fest");
    clock = noonOn("2027-03-01");
    EXPECT_EQ(nextEvent(*file, clock.now, clock)->season.id, "fest2");
}

// The JSON repeats the entry as it was read, including the unknown field x and the number in deep,
// and adds the computed fields at the end. The typed palette is stricter: a deep that is not text
// reads as empty there, while the output keeps the 7.
TEST(HubCalendar, ActiveSeasonAsJsonKeepsTheEntry) {
    const std::string text = fixtures::calendarText(
        "2027-01-01",
        {R"({"id":"fest","name":"Fest","kind":"event","from":"03-01","to":"03-04","x":{"y":[1]},)"
         R"("palette":{"base":"#ABCDEF","deep":7}})"});
    const auto file = parseSeasonFile(*readJson(text));
    auto clock = noonOn("2027-03-02");
    const auto active = currentSeason(*file, clock.now, clock);
    ASSERT_TRUE(active);
    EXPECT_EQ(active->season.palette.base, "#ABCDEF");
    EXPECT_EQ(active->season.palette.deep, "");
    EXPECT_EQ(writeJson(toJson(*active)),
              R"({"id":"fest","name":"Fest","kind":"event","from":"03-01","to":"03-04",)"
              R"("x":{"y":[1]},"palette":{"base":"#ABCDEF","deep":7},"key":"fest-2027",)"
              R"("start":"2027-03-01","end":"2027-03-04","days":4,"daysLeft":3})");
}

}  // namespace
}  // namespace drelko::hub
