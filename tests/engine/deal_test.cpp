/*
 * Pins fixed numbers along the path from a seed to a dealt table. The first tests check the random
 * generator and the hash by themselves. The deal tests then build games from literal seeds and
 * compare pile contents by card id, so a change in the generator, the shuffle or the dealing order
 * shows up as different ids. The last two tests cover looking up modes by key and finding piles by
 * kind. Tests share no state, since each builds its own generators and games.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <set>

#include "engine/fnv1a32.hpp"
#include "engine/game.hpp"
#include "engine/rng.hpp"
#include "tests/engine/table_text.hpp"

namespace drelko::engine {
namespace {

TEST(Rng, MatchesPublishedMulberry32Sequence) {
    // All three seeds must start the same stream: the constructor treats 0 as 1, and 2^32 + 1
    // keeps only its low 32 bits, which are 1.
    for (std::uint64_t seed : {0ull, 1ull, 1ull << 32 | 1ull}) {
        Rng rng(seed);
        EXPECT_EQ(rng.nextBits(), 2693262067u) << seed;
        EXPECT_EQ(rng.nextBits(), 11749833u) << seed;
        EXPECT_EQ(rng.nextBits(), 2265367787u) << seed;
    }
    Rng rng(1);
    // next() is nextBits() divided by 2^32: 2693262067 / 4294967296 = 0.62707...
    EXPECT_DOUBLE_EQ(rng.next(), 0.6270739405881613);
    EXPECT_DOUBLE_EQ(rng.next(), 0.002735721180215478);
    EXPECT_DOUBLE_EQ(rng.next(), 0.5274470399599522);
}

TEST(Rng, HelpersAndStateWrites) {
    Rng a(7);
    Rng b(7);
    // b is a twin of a, so its first draw is the one a.integer() is about to use. This holds only
    // while integer() takes its value from a single draw.
    const double v = b.next();
    EXPECT_EQ(a.integer(1, 6), static_cast<int>(std::floor(1 + 6 * v)));
    Rng c(1);
    // Unlike the constructor, setState() does not turn 0 into 1; it only cuts the value to 32
    // bits.
    c.setState(0);
    EXPECT_EQ(c.state(), 0u);  // a written 0 stays 0
    c.setState((1ull << 32) + 5);
    EXPECT_EQ(c.state(), 5u);
    Rng d(1);
    const std::vector<int> list = {10, 20, 30};
    EXPECT_EQ(d.pick(std::span<const int>(list)), 20);  // floor(0.627 * 3) = 1
    // Each temporary starts afresh at seed 1, so both calls compare the same first draw, 0.627,
    // with their limit.
    EXPECT_FALSE(Rng(1).chance(0.5));
    EXPECT_TRUE(Rng(1).chance(0.7));
}

TEST(Fnv1a32, KnownValuesAndUtf16Units) {
    EXPECT_EQ(fnv1a32(std::string_view("")), 2166136261u);
    EXPECT_EQ(fnv1a32(std::string_view("a")), 0xe40c292cu);
    EXPECT_EQ(fnv1a32(std::string_view("foobar")), 0xbf9cf968u);
    // Non-ASCII text hashes its UTF-16 code units, surrogate pairs included.
    EXPECT_EQ(fnv1a32(std::string_view("\xC3\xA9")), fnv1a32(std::u16string_view(u"\u00e9")));
    // The four UTF-8 bytes become two units, D83C and DCA1, before hashing.
    EXPECT_EQ(fnv1a32(std::string_view("\xF0\x9F\x82\xA1")),
              fnv1a32(std::u16string_view(u"\U0001F0A1")));
}

TEST(Deal, KlondikeSeedOneCardForCard) {
    // The draw count must not influence the shuffle, so both variants share one expected table.
    for (int variant : {1, 3}) {
        Game g(Family::Klondike, variant, 1);
        // Ids run from bottom to top, with d marking a face-down card. Piles 6 to 12 are the
        // columns, holding 1 to 7 cards.
        const std::vector<std::string> expected = {
            "24,44,23,10,43,31,50,41,6,29,35,22,40,34,11,3,49,33,8,14,4,27,45,38",
            "",
            "",
            "",
            "",
            "",
            "32",
            "0d,26",
            "48d,46d,13",
            "28d,51d,18d,42",
            "19d,20d,5d,15d,9",
            "39d,17d,2d,47d,25d,37",
            "36d,1d,12d,16d,21d,7d,30",
        };
        ASSERT_EQ(g.piles.size(), 13u);
        for (std::size_t p = 0; p < expected.size(); ++p) {
            const std::string stock = p == 0 ? tableText(g.piles[p], false) : tableText(g.piles[p]);
            EXPECT_EQ(stock, expected[p]) << "pile " << p;
        }
        EXPECT_EQ(g.piles[0].cards.back().id, 38);  // K♦ is drawn first
        EXPECT_EQ(g.score, 0);
    }
}

TEST(Deal, FreeCellAndSpiderSeedOne) {
    Game fc(Family::FreeCell, 0, 1);
    // The first four columns get seven cards and the last four six, 52 in total.
    EXPECT_EQ(tableText(fc.piles[8]), "24,6,49,30,25,20,48");
    EXPECT_EQ(tableText(fc.piles[15]), "41,3,38,37,5,46");

    Game s4(Family::Spider, 4, 1);
    EXPECT_EQ(tableText(s4.piles[9]), "65d,42d,24d,56d,26d,91");
    EXPECT_EQ(s4.piles[0].cards.back().id, 57);
    EXPECT_EQ(s4.score, 500);
    // Spider ids span two decks: 91 % 52 = 39, then 39 / 13 = 3 is the suit and 39 % 13 + 1 = 1
    // the rank.
    const Card& c91 = s4.piles[9].cards.back();
    EXPECT_EQ(c91.suit, 3);
    EXPECT_EQ(c91.rank, 1);

    // Fewer suits must leave ids, ranks and positions as in the four-suit deal and change only the
    // suits.
    for (int variant : {1, 2}) {
        Game s(Family::Spider, variant, 1);
        for (std::size_t p = 0; p < s.piles.size(); ++p) {
            ASSERT_EQ(s.piles[p].cards.size(), s4.piles[p].cards.size());
            for (std::size_t k = 0; k < s.piles[p].cards.size(); ++k) {
                const Card& c = s.piles[p].cards[k];
                const Card& ref = s4.piles[p].cards[k];
                EXPECT_EQ(c.id, ref.id);
                EXPECT_EQ(c.rank, ref.rank);
                const int nominal = (c.id % 52) / 13;
                // With two suits, 0 and 2 fold into 0, and 1 and 3 into 1. Card 91, nominally suit
                // 3, becomes 1 here and 0 with one suit.
                const int want = variant == 1 ? 0 : (nominal == 1 || nominal == 3 ? 1 : 0);
                EXPECT_EQ(c.suit, want) << "id " << int(c.id);
            }
        }
    }
}

// onTable counts cards outside the stock, and faceUp counts only among those.
struct DealShape {
    Family family;
    int variant;
    std::size_t stock;
    std::size_t onTable;
    std::size_t faceUp;
};

TEST(Deal, ShapesAreFixedAndDealsRepeat) {
    const DealShape shapes[] = {
        {Family::Klondike, 1, 24, 28, 7}, {Family::Klondike, 3, 24, 28, 7},
        {Family::Spider, 1, 50, 54, 10},  {Family::Spider, 2, 50, 54, 10},
        {Family::Spider, 4, 50, 54, 10},  {Family::FreeCell, 0, 0, 52, 52},
    };
    for (const DealShape& shape : shapes) {
        for (std::uint64_t seed : {0ull, 1ull, 99ull, 4000000000ull, 0xFFFFFFFFFFFFFFFFull}) {
            Game g(shape.family, shape.variant, seed);
            Game again(shape.family, shape.variant, seed);
            EXPECT_EQ(g.piles, again.piles);
            std::size_t table = 0;
            std::size_t up = 0;
            std::set<int> ids;
            for (std::size_t p = 0; p < g.piles.size(); ++p) {
                // Ids are gathered before the stock is skipped, so the set spans the whole deal. A
                // duplicated id would leave it smaller than stock plus table.
                for (const Card& c : g.piles[p].cards) ids.insert(c.id);
                if (g.piles[p].kind == PileKind::Stock) {
                    EXPECT_EQ(g.piles[p].cards.size(), shape.stock);
                    continue;
                }
                table += g.piles[p].cards.size();
                for (const Card& c : g.piles[p].cards) up += c.up;
            }
            EXPECT_EQ(table, shape.onTable);
            EXPECT_EQ(up, shape.faceUp);
            EXPECT_EQ(ids.size(), shape.stock + shape.onTable);
        }
    }
    // Seeds are reduced to 32 bits: 2^32 + 1 deals like 1, -1 like 4294967295.
    EXPECT_EQ(Game(Family::Klondike, 1, (1ull << 32) + 1).piles,
              Game(Family::Klondike, 1, 1).piles);
    EXPECT_EQ(Game(Family::Klondike, 1, Seed::fromSigned(-1)).piles,
              Game(Family::Klondike, 1, 4294967295ull).piles);
}

TEST(Modes, EveryModeIsFoundByItsKeyAndPlaysItsVariant) {
    for (const ModeEntry& m : kModes) {
        const auto found = modeByKey(m.key);
        ASSERT_TRUE(found) << m.key;
        EXPECT_EQ(found->key, m.key);
        EXPECT_TRUE(isValidVariant(m.mode, m.variant)) << m.key;
        EXPECT_EQ(modeKey(m.mode, m.variant), m.key);
    }
    const auto k3 = modeByKey("klondike3");
    ASSERT_TRUE(k3);
    EXPECT_EQ(k3->mode, Family::Klondike);
    EXPECT_EQ(k3->variant, 3);
    EXPECT_EQ(k3->sub, "Draw 3");
    EXPECT_EQ(modeByKey("freecell")->name, "FreeCell");
    EXPECT_FALSE(modeByKey("spider3"));
    EXPECT_FALSE(modeByKey(""));
}

TEST(Game, TabsIdxAndTop) {
    Game g(Family::Spider, 1, 1);
    EXPECT_EQ(g.tabs().size(), 10u);
    // Comparing addresses shows that tabs() refers to the game's own piles, not copies. Columns
    // start at 9, after one stock and eight foundations.
    EXPECT_EQ(&g.tabs()[0], &g.piles[9]);
    const PileRange found = g.pileRange(PileKind::Found);
    EXPECT_EQ(found.first, 1);
    EXPECT_EQ(found.count, 8);
    // A kind the family lacks gives an empty range.
    EXPECT_TRUE(g.pileRange(PileKind::Waste).empty());
    EXPECT_TRUE(g.pileRange(PileKind::Cell).empty());
    // Pile 1 is a foundation, still empty after the deal, and top() answers null for it.
    EXPECT_EQ(Game::top(g.piles[1]), nullptr);
    EXPECT_EQ(Game::top(g.piles[9])->id, 91);
    Game fc(Family::FreeCell, 0, 1);
    EXPECT_EQ(fc.pileRange(PileKind::Cell).first, 0);
    EXPECT_EQ(fc.pileRange(PileKind::Found).first, 4);
    EXPECT_TRUE(fc.pileRange(PileKind::Stock).empty());
}

}  // namespace
}  // namespace drelko::engine
