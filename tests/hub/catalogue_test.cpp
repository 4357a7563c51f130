/*
 * Checks the list of items that buildCatalogue makes from a host's slots and a calendar's seasons.
 * Items come in a fixed order: the looks and effects of each season in calendar order, then the
 * shop items, then the supporter items. The tests compare that order, whole items, derived
 * palettes and what happens when ids collide or season fields are malformed. One test also passes
 * the finished list to a HubStore, because the style of an item decides whether it is owned from
 * the start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "hub/built_in_calendar.hpp"
#include "hub/catalogue.hpp"
#include "hub/hub_store.hpp"
#include "tests/hub/hub_fixtures.hpp"
#include "tests/support/memory_store.hpp"

namespace drelko::hub {
namespace {

std::vector<std::string> idsOf(const std::vector<HubItem>& items) {
    std::vector<std::string> ids;
    for (const auto& item : items) ids.push_back(item.id);
    return ids;
}

// The reference points into the caller's vector and is valid only as long as that vector lives. A
// temporary list may be passed only if the item is used within the same full expression.
const HubItem& itemById(const std::vector<HubItem>& items, const std::string& id) {
    const auto it = std::find_if(items.begin(), items.end(), [&](auto& i) { return i.id == id; });
    EXPECT_NE(it, items.end()) << id;
    return *it;
}

// Each of the nine seasons gives three looks for both slots and two effects, which is 3 x 2 + 2 =
// 8 items. With 4 x 2 shop items and 3 supporter items that makes 72 + 8 + 3 = 83. The set has the
// same size as the list only if no id repeats.
TEST(HubCatalogue, BuiltInCalendarOrderAndCount) {
    const auto slots = fixtures::gameSlots();
    const auto items = buildCatalogue(slots, builtInCalendar().seasons);
    ASSERT_EQ(items.size(), 83u);
    const auto ids = idsOf(items);
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());

    // The expected ids are built from the calendar's own season order, so moving a season there
    // moves its items here too, while the order within a season stays fixed by this loop.
    std::vector<std::string> expected;
    for (const auto& s : builtInCalendar().seasons) {
        for (const std::string t : {"table", "back"}) {
            expected.push_back(s.id + "-" + t);
            expected.push_back(s.id + "-" + t + "-night");
            expected.push_back(s.id + "-" + t + "-deluxe");
        }
        expected.push_back("fx-" + s.id);
        expected.push_back("fx-" + s.id + "-gold");
    }
    for (const std::string k : {"aurora", "candy", "midnight", "ember"}) {
        expected.push_back(k + "-table");
        expected.push_back(k + "-back");
    }
    expected.insert(expected.end(), {"supporter-table", "supporter-back", "fx-supporter"});
    EXPECT_EQ(ids, expected);
}

// The rows show how looks derive from a season's palette. A deluxe look changes only the accent,
// to #ffe48a, and a golden effect changes the base to #e0a225 as well. Deluxe and golden items
// have no price in gems, and a golden name puts the season's name in lower case: New Year becomes
// "Golden new year effect".
TEST(HubCatalogue, ItemsOfEachKind) {
    const auto slots = fixtures::gameSlots();
    const auto items = buildCatalogue(slots, builtInCalendar().seasons);
    const Palette winter{"#5b8fd6", "#1c2f5c", "#e8f4ff", "#9fd8ff", "#ffffff"};
    const Palette halloween{"#ff7a1a", "#1c0f2e", "#ffe9d6", "#8a3cff", "#ffb347"};
    const Palette newyear{"#6a5cff", "#120f3a", "#f1efff", "#ffd166", "#ff7ad9"};
    const Palette gold{"#e0a225", "#3a2606", "#fff4d6", "#ffe48a", "#fff1b8"};
    const std::vector<HubItem> cases = {
        {"winter-table", "table", "Winter table", winter, "snowflake", "season", "winter", 350,
         "Winter reward"},
        {"winter-back-night",
         "back",
         "Winter night card back",
         {"#1c2f5c", "#05060c", "#5b8fd6", "#9fd8ff", "#ffffff"},
         "snowflake",
         "night",
         "winter",
         350,
         "Winter reward"},
        {"halloween-table-deluxe",
         "table",
         "Halloween deluxe table",
         {"#ff7a1a", "#1c0f2e", "#ffe9d6", "#ffe48a", "#ffb347"},
         "pumpkin",
         "deluxe",
         "halloween",
         std::nullopt,
         "Halloween reward"},
        {"fx-newyear", "fx", "New Year effect", newyear, "firework", "season", "newyear", 250,
         "Keep this season's effect all year"},
        {"fx-newyear-gold",
         "fx",
         "Golden new year effect",
         {"#e0a225", "#120f3a", "#f1efff", "#ffe48a", "#ff7ad9"},
         "firework",
         "deluxe",
         "newyear",
         std::nullopt,
         "New Year reward"},
        {"fx-halloween", "fx", "Halloween effect", halloween, "pumpkin", "season", "halloween", 250,
         "Keep this season's effect all year"},
        {"aurora-back",
         "back",
         "Aurora card back",
         {"#3ad1b0", "#0e2a3a", "#e6fff8", "#8a7dff", "#b8fff0"},
         "star",
         "shop",
         std::nullopt,
         300,
         std::nullopt},
        {"ember-table",
         "table",
         "Ember table",
         {"#ff5a3c", "#2a0c06", "#ffe6dc", "#ffc23c", "#ff9a6b"},
         "sun",
         "shop",
         std::nullopt,
         400,
         std::nullopt},
        {"supporter-table", "table", "Supporter table", gold, "star", "supporter", std::nullopt,
         std::nullopt, std::nullopt},
        {"fx-supporter", "fx", "Supporter sparkle", gold, "star", "supporter", std::nullopt,
         std::nullopt, std::nullopt},
    };
    // Whole items are compared, so a change to any field that the item's equality covers fails
    // here, even for fields that the JSON leaves out.
    for (const auto& expected : cases)
        EXPECT_EQ(itemById(items, expected.id), expected) << expected.id;

    // A shop item belongs to no season and has no reward text, and these empty fields are left out
    // of the JSON instead of being written as null.
    EXPECT_EQ(writeJson(toJson(itemById(items, "ember-table"))),
              R"({"id":"ember-table","slot":"table","name":"Ember table","palette":{"base":)"
              R"("#ff5a3c","deep":"#2a0c06","light":"#ffe6dc","accent":"#ffc23c","glow":)"
              R"("#ff9a6b"},"motif":"sun","style":"shop","gems":400})");
}

// Five different colours make every move visible: the old deep becomes the base, the old base
// becomes the light, and the deep is replaced by the fixed #05060c. Accent and glow stay, and the
// old light is dropped.
TEST(HubCatalogue, NightPalette) {
    const Palette p{"#111111", "#222222", "#333333", "#444444", "#555555"};
    EXPECT_EQ(nightPalette(p), (Palette{"#222222", "#05060c", "#111111", "#444444", "#555555"}));
}

// Ids of shop and supporter items are reserved, so a season item that would take one is left out
// even though it comes earlier in the list. Season aurora loses its plain table and back but keeps
// fx-aurora, because the shop sells no effects. The second winter adds nothing, as the first has
// taken its ids. That leaves 6 + 5 + 8 season items before the 11 others.
TEST(HubCatalogue, SeasonItemsNeverTakeTheIdOfAnotherItem) {
    // A fetched calendar whose seasons are called like shop and supporter items, names one season
    // twice, and a host whose second slot id ends like a night look.
    const std::string text = fixtures::calendarText(
        "2027-01-01", {fixtures::seasonText("aurora", "base", "01-01", "12-31"),
                       fixtures::seasonText("supporter", "event", "01-01", "01-02"),
                       fixtures::seasonText("winter", "base", "01-01", "12-31"),
                       R"({"id":"winter","name":"Second","palette":{"base":"#445566"}})"});
    const auto file = parseSeasonFile(*readJson(text));
    ASSERT_TRUE(file);
    const auto slots = fixtures::gameSlots();
    const auto items = buildCatalogue(slots, file->seasons);
    const auto ids = idsOf(items);
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());
    EXPECT_EQ(ids, (std::vector<std::string>{"aurora-table-night",
                                             "aurora-table-deluxe",
                                             "aurora-back-night",
                                             "aurora-back-deluxe",
                                             "fx-aurora",
                                             "fx-aurora-gold",
                                             "supporter-table-night",
                                             "supporter-table-deluxe",
                                             "supporter-back-night",
                                             "supporter-back-deluxe",
                                             "fx-supporter-gold",
                                             "winter-table",
                                             "winter-table-night",
                                             "winter-table-deluxe",
                                             "winter-back",
                                             "winter-back-night",
                                             "winter-back-deluxe",
                                             "fx-winter",
                                             "fx-winter-gold",
                                             "aurora-table",
                                             "aurora-back",
                                             "candy-table",
                                             "candy-back",
                                             "midnight-table",
                                             "midnight-back",
                                             "ember-table",
                                             "ember-back",
                                             "supporter-table",
                                             "supporter-back",
                                             "fx-supporter"}));
    EXPECT_EQ(itemById(items, "aurora-table").style, "shop");
    EXPECT_EQ(itemById(items, "aurora-table").gems, 300);
    EXPECT_EQ(itemById(items, "supporter-table").style, "supporter");
    EXPECT_EQ(itemById(items, "fx-supporter").name, "Supporter sparkle");
    EXPECT_EQ(itemById(items, "winter-table").name, "S winter table");  // the first "winter"

    // The supporter season's looks are not free for everyone.
    testing::MemoryStore store;
    testing::ManualClock clock;
    // Nothing has been bought in this store, so ownership can come only from the style. An id such
    // as supporter-table-night starts like a supporter item but has the style night, and must not
    // be owned.
    HubStore hub(store, clock, "drelko", slots);
    for (const auto& item : items) {
        EXPECT_EQ(hub.owns(item.id), item.style == "supporter") << item.id;
    }

    // Slot a in its night look and slot a-night in its plain look both lead to winter-a-night. The
    // item made first, from slot a, is kept, so the style is night. The subspan picks the third
    // season alone, which is the first winter.
    const std::vector<HubSlot> awkward = {{"a", "As", "a"}, {"a-night", "Nights", "night"}};
    const auto awkwardIds = idsOf(buildCatalogue(awkward, std::span(file->seasons).subspan(2, 1)));
    EXPECT_EQ(std::count(awkwardIds.begin(), awkwardIds.end(), "winter-a-night"), 1);
    EXPECT_EQ(
        itemById(buildCatalogue(awkward, std::span(file->seasons).subspan(2, 1)), "winter-a-night")
            .style,
        "night");
}

// A field of the wrong type or a missing colour becomes empty text, and the season still gives its
// full set of 8 items next to the 8 shop and 3 supporter items. Neither a kind nor dates are
// needed for that.
TEST(HubCatalogue, LooseSeasonFieldsPassThrough) {
    const std::string text = fixtures::calendarText(
        "2027-01-01",
        {R"({"id":"odd","name":"Odd Fest","motif":7,"palette":{"base":"#AABBCC","glow":[1]}})"});
    const auto file = parseSeasonFile(*readJson(text));
    ASSERT_TRUE(file);
    const auto slots = fixtures::gameSlots();
    const auto items = buildCatalogue(slots, file->seasons);
    ASSERT_EQ(items.size(), 8u + 8u + 3u);
    EXPECT_EQ(items[0].palette, (Palette{"#AABBCC", "", "", "", ""}));
    EXPECT_EQ(items[0].motif, "");
    EXPECT_EQ(itemById(items, "fx-odd-gold").name, "Golden odd fest effect");
}

// Tables and backs exist only per slot, so without slots the shop items vanish too. What remains
// is two effects for each of nine seasons and the supporter's effect, 19 in all.
TEST(HubCatalogue, HostWithoutSlotsGetsEffectsOnly) {
    const auto items = buildCatalogue({}, builtInCalendar().seasons);
    EXPECT_EQ(items.size(), 9u * 2u + 1u);
    for (const auto& item : items) EXPECT_EQ(item.slot, "fx") << item.id;
}

}  // namespace
}  // namespace drelko::hub
