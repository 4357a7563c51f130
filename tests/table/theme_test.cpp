#include <gtest/gtest.h>

#include <set>
#include <string>

#include "table/theme.hpp"

namespace drelko::table {
namespace {

// Brightness of a colour, for comparing the two felt colours.
int lightness(Rgb c) {
    return c.r * 299 + c.g * 587 + c.b * 114;
}

// Each catalogue: unique ids, the default first and free at level 1, levels rising in display
// order (the order the player unlocks them), a name for every entry, and the felt's first
// colour (the light centre) lighter than its second (the dark rim).
TEST(Theme, CataloguesUnlockInDisplayOrderFromTheirDefault) {
    for (const auto catalogue : {tableFelts(), cardBacks()}) {
        ASSERT_FALSE(catalogue.empty());
        EXPECT_EQ(catalogue.front().level, 1);
        std::set<std::string> ids;
        int previousLevel = 0;
        for (const ThemeEntry& e : catalogue) {
            SCOPED_TRACE(e.id);
            EXPECT_TRUE(ids.insert(e.id).second);
            EXPECT_FALSE(e.name.empty());
            EXPECT_GT(e.level, previousLevel);
            previousLevel = e.level;
            EXPECT_GT(lightness(e.felt[0]), lightness(e.felt[1]));
        }
    }
    EXPECT_EQ(tableFelts().front().id, "green");
    EXPECT_EQ(cardBacks().front().id, "kavoru");
}

TEST(Theme, FindThemeLooksUpByIdInItsOwnCatalogueOnly) {
    struct Case {
        std::span<const ThemeEntry> catalogue;
        std::string id;
        const char* name;  // null when not found
    };
    const Case cases[] = {
        {tableFelts(), "wood", "Oak table"}, {cardBacks(), "starry", "Starry night"},
        {cardBacks(), "wood", nullptr},      {tableFelts(), "kavoru", nullptr},
        {tableFelts(), "Green", nullptr},    {cardBacks(), "", nullptr},
        {cardBacks(), "zq-snow", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const ThemeEntry* found = findTheme(c.catalogue, c.id);
        if (c.name == nullptr) {
            EXPECT_EQ(found, nullptr);
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->name, c.name);
        }
    }
}

TEST(ThemeColour, ParsesAndWritesHexColours) {
    struct Case {
        const char* text;
        std::optional<Rgb> colour;
        const char* written;
    };
    const Case cases[] = {
        {"#1f7a4a", Rgb{0x1f, 0x7a, 0x4a}, "#1f7a4a"},
        {"#FFD56B", Rgb{0xff, 0xd5, 0x6b}, "#ffd56b"},
        {"#000000", Rgb{0, 0, 0}, "#000000"},
        {"1f7a4a", std::nullopt, nullptr},
        {"#1f7a4", std::nullopt, nullptr},
        {"#1f7a4a0", std::nullopt, nullptr},
        {"#1g7a4a", std::nullopt, nullptr},
        {"", std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = parseHex(c.text);
        EXPECT_EQ(parsed, c.colour);
        if (parsed) {
            EXPECT_EQ(toHex(*parsed), c.written);
        }
    }
}

}  // namespace
}  // namespace drelko::table
