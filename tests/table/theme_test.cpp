#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "table/theme.hpp"

namespace drelko::table {
namespace {

struct Row {
    std::string id;
    std::string name;
    int level;
    std::string first;
    std::string second;
    std::string accent;
};

std::vector<Row> rowsOf(std::span<const ThemeEntry> catalogue) {
    std::vector<Row> rows;
    for (const ThemeEntry& e : catalogue) {
        rows.push_back(
            {e.id, e.name, e.level, toHex(e.felt[0]), toHex(e.felt[1]), toHex(e.accent)});
    }
    return rows;
}

void expectRows(std::span<const ThemeEntry> catalogue, const std::vector<Row>& expected) {
    const std::vector<Row> rows = rowsOf(catalogue);
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(rows[i].id, expected[i].id);
        EXPECT_EQ(rows[i].name, expected[i].name);
        EXPECT_EQ(rows[i].level, expected[i].level);
        EXPECT_EQ(rows[i].first, expected[i].first);
        EXPECT_EQ(rows[i].second, expected[i].second);
        EXPECT_EQ(rows[i].accent, expected[i].accent);
    }
}

TEST(Theme, TableFeltsInDisplayOrder) {
    expectRows(tableFelts(), {
                                 {"green", "Classic felt", 1, "#1f7a4a", "#0f4a2c", "#ffd56b"},
                                 {"ocean", "Ocean blue", 3, "#1d5f8f", "#0d3355", "#7ef0ff"},
                                 {"royal", "Royal purple", 5, "#5b2f8f", "#2e1650", "#ffd56b"},
                                 {"wood", "Oak table", 8, "#8a5a32", "#4a2e18", "#ffe3b0"},
                                 {"midnight", "Midnight", 12, "#1c2140", "#090b1a", "#c79bff"},
                                 {"sakura", "Sakura", 16, "#c4587e", "#6e2340", "#ffe0ec"},
                                 {"gold", "Golden hall", 20, "#7a5a12", "#3d2c06", "#ffe48a"},
                             });
}

TEST(Theme, CardBacksInDisplayOrder) {
    expectRows(cardBacks(), {
                                {"kavoru", "kavoru blue", 1, "#2ea9d5", "#0f5a7a", "#ffffff"},
                                {"ruby", "Ruby", 2, "#d13f4a", "#7a1620", "#ffd56b"},
                                {"forest", "Forest", 4, "#3ca55c", "#17502a", "#e8ffd0"},
                                {"violet", "Violet", 6, "#8b5cf6", "#3e1f8a", "#f1e6ff"},
                                {"onyx", "Onyx", 10, "#3a3f52", "#14161f", "#ffd56b"},
                                {"sunset", "Sunset", 14, "#ff9a5c", "#c73a5a", "#fff4dd"},
                                {"starry", "Starry night", 18, "#22285e", "#090b24", "#ffe48a"},
                            });
}

TEST(Theme, IdsAreUniqueAndTheFirstRowIsTheDefault) {
    for (const auto catalogue : {tableFelts(), cardBacks()}) {
        std::set<std::string> ids;
        for (const ThemeEntry& e : catalogue) EXPECT_TRUE(ids.insert(e.id).second) << e.id;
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
