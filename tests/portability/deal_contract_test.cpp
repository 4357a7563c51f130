// Deals and daily seeds are part of what every copy of the game shares: a seed names the same
// deal on every device, and the daily deal is the same for every player on a date. The expected
// values here were taken from the Linux build (drelko-cli deal/daily); any system that gives
// other values deals other games.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/fnv1a32.hpp"
#include "engine/game.hpp"
#include "engine/modes.hpp"
#include "engine/snapshot.hpp"
#include "engine/solver.hpp"

namespace drelko::engine {
namespace {

Game deal(std::string_view key, std::uint64_t seed) {
    const auto mode = modeByKey(key);
    EXPECT_TRUE(mode.has_value()) << key;
    return Game(mode->mode, mode->variant, Seed(seed));
}

std::vector<int> ids(const Pile& pile) {
    std::vector<int> out;
    for (const Card& c : pile.cards) out.push_back(c.id);
    return out;
}

TEST(DealContract, KlondikeDrawOneSeedFourLaysTheKnownCards) {
    const Game game = deal("klondike1", 4);
    ASSERT_EQ(game.piles.size(), 13U);
    const std::vector<int> stockStart = {26, 51, 9, 19, 33, 2, 36, 21, 12, 18, 50, 45};
    const auto stock = ids(game.piles[0]);
    ASSERT_EQ(stock.size(), 24U);
    EXPECT_EQ(std::vector<int>(stock.begin(), stock.begin() + 12), stockStart);
    const std::array<std::vector<int>, 7> columns = {{
        {48},
        {16, 11},
        {4, 49, 23},
        {3, 43, 27, 29},
        {32, 15, 42, 34, 20},
        {44, 40, 17, 25, 30, 31},
        {14, 10, 22, 7, 37, 13, 8},
    }};
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const Pile& pile = game.piles[6 + c];
        EXPECT_EQ(ids(pile), columns[c]) << "column " << c + 1;
        ASSERT_FALSE(pile.cards.empty());
        EXPECT_TRUE(pile.cards.back().up) << "column " << c + 1;
    }
}

// The whole snapshot text of a deal, hashed: the same cards in the same piles, and the same
// JSON, field order and number formatting included, byte for byte.
struct SnapshotCase {
    const char* mode;
    std::uint64_t seed;
    std::uint32_t textHash;
    std::size_t textSize;
};

TEST(DealContract, SnapshotsOfDealsAreTheSameTextEverywhere) {
    const SnapshotCase cases[] = {
        {"klondike1", 4, 453489811U, 2491},
        {"klondike1", 1, 2273880980U, 2491},
        {"klondike1", 4294967295U, 4117679188U, 2500},
        {"klondike1", 123456789, 310686478U, 2499},
        {"klondike3", 4, 4047398237U, 2491},
        {"klondike3", 123456789, 66216240U, 2499},
        {"spider1", 4, 895053382U, 4695},
        {"spider1", 4294967295U, 1666565813U, 4704},
        {"spider4", 4, 3061337775U, 4695},
        {"spider4", 123456789, 2114672704U, 4703},
        {"freecell", 4, 441626080U, 2524},
        {"freecell", 1, 4262867037U, 2524},
        {"freecell", 4294967295U, 3646981537U, 2533},
    };
    for (const auto& c : cases) {
        const std::string text = snapshot(deal(c.mode, c.seed)).dump();
        EXPECT_EQ(text.size(), c.textSize) << c.mode << " " << c.seed;
        EXPECT_EQ(fnv1a32(text), c.textHash) << c.mode << " " << c.seed;
    }
}

struct DailyCase {
    const char* date;
    std::uint64_t seed;
    std::uint32_t dateHash;
};

// The daily seed hashes the date's text and then searches for a deal the solver proves (on two
// threads where there are two cores): the answer must not depend on the system or its threads.
TEST(DealContract, DailySeedsAreTheKnownOnes) {
    const DailyCase cases[] = {
        {"2026-12-18", 3385548774U, 3391171741U},
        {"2026-01-01", 1353524745U, 2049302883U},
        {"2027-02-28", 465875456U, 4219393026U},
        {"2024-02-29", 937951014U, 1859561356U},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fnv1a32(std::string_view(c.date)), c.dateHash) << c.date;
        EXPECT_EQ(dailySeed(c.date), Seed(c.seed)) << c.date;
    }
}

TEST(DealContract, WinnableSeedsAreTheKnownOnes) {
    EXPECT_EQ(winnableSeed(Seed(4), 1), Seed(4));
    EXPECT_EQ(winnableSeed(Seed(4), 3), Seed(2027808450U));
}

TEST(DealContract, ASnapshotRestoresToTheSameDealAndText) {
    const Game game = deal("spider2", 77);
    const std::string text = snapshot(game).dump();
    const auto back = restore(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->piles, game.piles);
    EXPECT_EQ(snapshot(*back).dump(), text);
}

}  // namespace
}  // namespace drelko::engine
