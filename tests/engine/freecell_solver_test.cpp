#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <stop_token>

#include "engine/freecell_position.hpp"
#include "engine/freecell_solver.hpp"
#include "tests/engine/random_play.hpp"
#include "tests/engine/table_text.hpp"
#include "tests/engine/verdict_fixtures.hpp"
#include "tests/engine/verdict_oracle.hpp"

namespace drelko::engine {
namespace {

constexpr int kColumn = 8;

bool replaysToWin(const Game& game, const std::vector<Move>& line) {
    Game g = game.light();
    for (const Move& m : line) {
        if (!g.move(m)) return false;
    }
    return g.won;
}

// As the stuck diamonds, with spades at 9: the one legal move is 9♠ back from its foundation onto
// 10♦. Then 8♦ leaves its cell for 9♠, the freed cell takes 2♦ and everything goes home.
Game nineOfSpadesComesBack() {
    return tableOf(Family::FreeCell, 0,
                   {{0, {cardOf("8D")}},
                    {1, {cardOf("3D")}},
                    {2, {cardOf("4D")}},
                    {3, {cardOf("5D")}},
                    {4, foundationOf('H', 13)},
                    {5, foundationOf('C', 13)},
                    {6, foundationOf('S', 9)},
                    {kColumn + 0, cardsOf({"AD", "2D"})},
                    {kColumn + 1, cardsOf({"10D"})},
                    {kColumn + 2, cardsOf({"KS", "6D"})},
                    {kColumn + 3, cardsOf({"QS", "7D"})},
                    {kColumn + 4, cardsOf({"JS", "9D"})},
                    {kColumn + 5, cardsOf({"10S", "JD"})},
                    {kColumn + 6, cardsOf({"QD"})},
                    {kColumn + 7, cardsOf({"KD"})}});
}

struct Case {
    const char* name;
    Game game;
    Verdict verdict;
};

TEST(FreeCellVerdict, CraftedPositionsAndFreshDeals) {
    const Case cases[] = {
        {"no move at all", stuckDiamonds(Family::FreeCell), Verdict::Lost},
        {"9♠ comes back", nineOfSpadesComesBack(), Verdict::Winnable},
        {"fresh deal 1", Game(Family::FreeCell, 0, 1), Verdict::Winnable},
        {"fresh deal 617", Game(Family::FreeCell, 0, 617), Verdict::Winnable},
    };
    for (const Case& c : cases) {
        const FreeCellVerdict v = freeCellVerdict(c.game, roomy());
        EXPECT_EQ(v.verdict, c.verdict) << c.name;
        if (c.verdict == Verdict::Winnable) {
            EXPECT_TRUE(replaysToWin(c.game, v.line)) << c.name;
        } else {
            EXPECT_TRUE(v.line.empty()) << c.name;
        }
    }
}

TEST(FreeCellVerdict, AWinThatNeedsAFoundationCardBack) {
    const Game g = nineOfSpadesComesBack();
    const FreeCellVerdict v = freeCellVerdict(g, roomy());
    ASSERT_EQ(v.verdict, Verdict::Winnable);
    ASSERT_FALSE(v.line.empty());
    EXPECT_EQ(v.line.front(), (Move{6, 1, kColumn + 1}));
    EXPECT_TRUE(replaysToWin(g, v.line));
}

// Both red 3s are home, so no card left on the table could go on 4♠, yet sending 4♠ home loses:
// the way out is 3♥ back from its foundation onto 4♠, to take 2♣ off A♣. The search only sends
// Aces and 2s home by itself.
Game fourOfSpadesNeeded() {
    return tableOf(Family::FreeCell, 0,
                   {{0, {cardOf("KS")}},
                    {1, {cardOf("KC")}},
                    {2, {cardOf("QS")}},
                    {3, {cardOf("QC")}},
                    {4, foundationOf('S', 3)},
                    {5, foundationOf('H', 3)},
                    {6, foundationOf('D', 13)},
                    {kColumn + 0, cardsOf({"AC", "2C"})},
                    {kColumn + 1, cardsOf({"QH", "5S", "9H", "5C", "4S"})},
                    {kColumn + 2, cardsOf({"4C", "4H", "8S", "JS"})},
                    {kColumn + 3, cardsOf({"8H", "6H", "JC"})},
                    {kColumn + 4, cardsOf({"6C", "10S"})},
                    {kColumn + 5, cardsOf({"5H", "10H", "3C", "10C"})},
                    {kColumn + 6, cardsOf({"8C", "6S", "7S", "9S"})},
                    {kColumn + 7, cardsOf({"7H", "7C", "JH", "KH", "9C"})}});
}

Game fourOfSpadesSent() {
    Game g = fourOfSpadesNeeded();
    g.move({kColumn + 1, 1, 4});
    return g;
}

TEST(FreeCellVerdict, SendingAFourHomeCanLoseTheGame) {
    const Game g = fourOfSpadesNeeded();
    const FreeCellVerdict v = freeCellVerdict(g, roomy());
    ASSERT_EQ(v.verdict, Verdict::Winnable);
    EXPECT_TRUE(replaysToWin(g, v.line));
    const Game sent = fourOfSpadesSent();
    ASSERT_EQ(sent.piles[4].cards.size(), 4u);
    EXPECT_EQ(freeCellVerdict(sent, roomy()).verdict, Verdict::Lost);
}

// The crafted tables' verdicts against the plain search over every position the real rules reach.
TEST(FreeCellVerdict, CraftedTablesAgreeWithThePlainSearch) {
    const Case cases[] = {
        {"no move at all", stuckDiamonds(Family::FreeCell), Verdict::Lost},
        {"9♠ comes back", nineOfSpadesComesBack(), Verdict::Winnable},
        {"4♠ needed", fourOfSpadesNeeded(), Verdict::Winnable},
        {"4♠ sent home", fourOfSpadesSent(), Verdict::Lost},
    };
    for (const Case& c : cases) EXPECT_EQ(oracle::bruteForce(c.game, 200'000), c.verdict) << c.name;
}

TEST(FreeCellVerdict, AgreesWithThePlainSearchOnSmallTables) {
    Rng rng(31);
    int lost = 0;
    int won = 0;
    for (int i = 0; i < 120; ++i) {
        const Game g = oracle::smallFreeCell(18 + i % 7, i % 4 != 3, rng);
        const std::optional<Verdict> plain = oracle::bruteForce(g, 20'000);
        if (!plain) continue;
        const FreeCellVerdict v = freeCellVerdict(g, roomy());
        ASSERT_EQ(v.verdict, *plain) << "case " << i << "\n" << g.key();
        if (v.verdict == Verdict::Winnable) {
            ASSERT_TRUE(replaysToWin(g, v.line)) << "case " << i;
        }
        lost += *plain == Verdict::Lost;
        won += *plain == Verdict::Winnable;
    }
    EXPECT_GT(lost, 15);
    EXPECT_GT(won, 40);
}

std::string signatureOf(const FreeCellPosition& p) {
    std::array<std::uint8_t, freecell::kMaxSignature> key{};
    return std::string(key.begin(), key.begin() + freecell::signature(p, key));
}

// Every move the rules allow, played on the real table, leads to a position the search's own
// moves lead to (up to the order of cells and columns), and the other way round; a move the
// search leaves out leads back to where it started.
TEST(FreeCellVerdict, MovesReachExactlyWhatTheRulesReach) {
    Rng rng(11);
    for (int i = 0; i < 80; ++i) {
        Game g(Family::FreeCell, 0, static_cast<std::uint64_t>(rng.integer(1, 1 << 30)));
        const int steps = rng.integer(0, 150);
        for (int k = 0; k < steps && !g.won; ++k) randomAction(g, rng);
        if (g.won) continue;
        const std::optional<FreeCellPosition> p = freecell::positionOf(g);
        ASSERT_TRUE(p) << "case " << i;
        const std::string here = signatureOf(*p);

        std::set<std::string> searched;
        std::vector<FreeCellMove> moves;
        freecell::exactMoves(*p, moves);
        for (const FreeCellMove& m : moves) {
            FreeCellPosition q = *p;
            freecell::apply(q, m);
            searched.insert(signatureOf(q));
        }
        std::set<std::string> ruled;
        for (const Move& m : allLegalMoves(g)) {
            Game next = g.light();
            ASSERT_TRUE(next.move(m, true));
            const auto q = freecell::positionOf(next);
            ASSERT_TRUE(q);
            ruled.insert(signatureOf(*q));
        }
        searched.erase(here);
        ruled.erase(here);
        ASSERT_EQ(searched, ruled) << "case " << i << "\n" << g.key();
        for (int to = kColumn; to < kColumn + 8; ++to) {
            ASSERT_EQ(freecell::maxMove(*p, to - kColumn), g.maxMove(to)) << "case " << i;
        }
    }
}

// Cells and columns in another order are one position; anything else is another.
TEST(FreeCellVerdict, SignatureFoldsCellsAndColumns) {
    // Deal 5 with two column tops in cells 0 and 2 and A♠ taken home from wherever it lay.
    Game base(Family::FreeCell, 0, 5);
    ASSERT_TRUE(base.move({kColumn + 0, 1, 0}));
    ASSERT_TRUE(base.move({kColumn + 1, 1, 2}));
    for (int t = kColumn; t < kColumn + 8; ++t) {
        auto& c = base.piles[t].cards;
        c.erase(std::remove(c.begin(), c.end(), cardOf("AS")), c.end());
    }
    base.piles[5].cards = {cardOf("AS")};
    const auto withPiles = [&base](auto change) {
        Game g = base;
        change(g.piles);
        return g;
    };
    struct Row {
        const char* name;
        Game game;
        bool same;
    };
    const Row rows[] = {
        {"itself", base, true},
        {"cells swapped", withPiles([](Piles& p) { std::swap(p[0], p[3]); }), true},
        {"columns swapped", withPiles([](Piles& p) { std::swap(p[kColumn], p[kColumn + 5]); }),
         true},
        {"columns rotated", withPiles([](Piles& p) {
             std::rotate(p.begin() + kColumn, p.begin() + kColumn + 3, p.begin() + kColumn + 8);
         }),
         true},
        {"foundation piles swapped", withPiles([](Piles& p) { std::swap(p[5], p[7]); }), true},
        {"a cell's card onto a column's bottom", withPiles([](Piles& p) {
             p[kColumn + 1].cards.insert(p[kColumn + 1].cards.begin(), p[0].cards.back());
             p[0].cards.clear();
         }),
         false},
        {"two cells' cards swapped with two columns' tops", withPiles([](Piles& p) {
             std::swap(p[0].cards.back(), p[kColumn + 3].cards.back());
             std::swap(p[2].cards.back(), p[kColumn + 4].cards.back());
         }),
         false},
        {"two columns' tops swapped", withPiles([](Piles& p) {
             std::swap(p[kColumn + 1].cards.back(), p[kColumn + 2].cards.back());
         }),
         false},
        {"a column's top moved onto another", withPiles([](Piles& p) {
             p[kColumn + 2].cards.push_back(p[kColumn + 1].cards.back());
             p[kColumn + 1].cards.pop_back();
         }),
         false},
    };
    const auto p = freecell::positionOf(base);
    ASSERT_TRUE(p);
    for (const Row& r : rows) {
        const auto q = freecell::positionOf(r.game);
        ASSERT_TRUE(q) << r.name;
        EXPECT_EQ(signatureOf(*p) == signatureOf(*q), r.same) << r.name;
        EXPECT_EQ(freecell::positionHash(*p) == freecell::positionHash(*q), r.same) << r.name;
    }
}

TEST(FreeCellVerdict, UnreachableTablesAreUnknown) {
    Game faceDown(Family::FreeCell, 0, 1);
    faceDown.piles[kColumn].cards.front().up = false;
    Game missing(Family::FreeCell, 0, 1);
    missing.piles[kColumn].cards.pop_back();
    Game twoInACell(Family::FreeCell, 0, 1);
    twoInACell.piles[0].cards = cardsOf({"AS", "AH"});
    const std::pair<const char*, Game> cases[] = {
        {"a card face down", faceDown},
        {"a card missing", missing},
        {"two cards in a cell", twoInACell},
        {"Klondike", Game(Family::Klondike, 1, 1)},
    };
    for (const auto& [name, g] : cases) {
        EXPECT_EQ(freeCellVerdict(g, roomy()).verdict, Verdict::Unknown) << name;
    }
}

TEST(FreeCellVerdict, SpentBudgetsGiveUnknown) {
    const Game deal(Family::FreeCell, 0, 24);  // needs thousands of positions
    for (const auto& [name, budget] : spentBudgets()) {
        const FreeCellVerdict v = freeCellVerdict(deal, budget);
        EXPECT_EQ(v.verdict, Verdict::Unknown) << name;
        // Each search stops within one position's moves of the cap.
        EXPECT_LE(v.positions, 50u + 3 * 60u + 51u) << name;
        EXPECT_TRUE(v.line.empty()) << name;
    }
}

// Cancelled from another thread while it runs: deal 24 takes some 47 000 positions, far more than
// any build gets through before the cancellation; the budget would last minutes, so the test
// only ends in time when the cancellation is heard.
TEST(FreeCellVerdict, CancelledWhileRunning) {
    EXPECT_EQ(verdictWhenCancelled(Game(Family::FreeCell, 0, 24), freeCellVerdict,
                                   std::chrono::milliseconds(5)),
              Verdict::Unknown);
}

}  // namespace
}  // namespace drelko::engine
