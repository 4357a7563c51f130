#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <stop_token>
#include <vector>

#include "engine/klondike_verdict.hpp"
#include "engine/solver.hpp"
#include "engine/solver_state.hpp"
#include "tests/engine/random_play.hpp"
#include "tests/engine/table_text.hpp"
#include "tests/engine/verdict_fixtures.hpp"
#include "tests/engine/verdict_oracle.hpp"

namespace drelko::engine {
namespace {

constexpr int kStock = 0;
constexpr int kWaste = 1;
constexpr int kColumn = 6;

// Plays a verdict's line on a copy of the game; true when every step is legal and the game ends
// won.
bool replaysToWin(const Game& game, const std::vector<LineStep>& line) {
    Game g = game.light();
    for (const LineStep& s : line) {
        if (s.stock ? !g.stock() : !g.move(s.move)) return false;
    }
    return g.won;
}

Card down(const char* name) {
    return cardOf(name, false);
}

// Spades, hearts and clubs home; every diamond on the table, one column each, the Ace face down
// under the 2. Nothing can move: a diamond takes no diamond, no black card is left to build on,
// and the foundations' Kings could only come back into an empty column, of which there is none.
Game buriedAce(int draw) {
    return tableOf(Family::Klondike, draw,
                   {{2, foundationOf('S', 13)},
                    {3, foundationOf('H', 13)},
                    {4, foundationOf('C', 13)},
                    {kColumn + 0, {down("AD"), cardOf("2D")}},
                    {kColumn + 1, {down("3D"), cardOf("4D")}},
                    {kColumn + 2, {down("5D"), cardOf("6D")}},
                    {kColumn + 3, {down("7D"), cardOf("8D")}},
                    {kColumn + 4, {down("9D"), cardOf("10D")}},
                    {kColumn + 5, {down("JD"), cardOf("QD")}},
                    {kColumn + 6, {cardOf("KD")}}});
}

// Hearts at 3 and the rest of them one to a column, but 4♥, Q♥ and K♥ in the stock with 4♥
// drawn first. Draw 1 reaches 4♥ at once. Draw 3 turns up 4♥, Q♥, K♥ together, K♥ on top:
// K♥ has no empty column to go to, and every pass through the stock shows the same three.
Game heartsInTheStock(int draw) {
    return tableOf(Family::Klondike, draw,
                   {{2, foundationOf('S', 13)},
                    {3, foundationOf('H', 3)},
                    {4, foundationOf('D', 13)},
                    {5, foundationOf('C', 13)},
                    {kStock, {down("KH"), down("QH"), down("4H")}},
                    {kColumn + 0, {cardOf("5H")}},
                    {kColumn + 1, {cardOf("6H")}},
                    {kColumn + 2, {cardOf("7H")}},
                    {kColumn + 3, {cardOf("8H")}},
                    {kColumn + 4, {cardOf("9H")}},
                    {kColumn + 5, {cardOf("10H")}},
                    {kColumn + 6, {cardOf("JH")}}});
}

// Hearts at 10, the other suits home, J♥, K♥, Q♥ in the stock (J♥ drawn first) and every column
// empty. Draw 3 shows Q♥ on top, which neither a foundation nor an empty column takes; the way
// out is a King brought back from its foundation into a column to hold Q♥.
Game kingComesBack() {
    return tableOf(Family::Klondike, 3,
                   {{2, foundationOf('S', 13)},
                    {3, foundationOf('H', 10)},
                    {4, foundationOf('D', 13)},
                    {5, foundationOf('C', 13)},
                    {kStock, {down("QH"), down("KH"), down("JH")}}});
}

struct Case {
    const char* name;
    Game game;
    Verdict verdict;
};

// Small crafted tables, lost and winnable, both draw counts.
std::vector<Case> craftedTables() {
    return {
        {"buried Ace, draw 1", buriedAce(1), Verdict::Lost},
        {"buried Ace, draw 3", buriedAce(3), Verdict::Lost},
        {"hearts in the stock, draw 1", heartsInTheStock(1), Verdict::Winnable},
        {"hearts in the stock, draw 3", heartsInTheStock(3), Verdict::Lost},
        {"a King comes back", kingComesBack(), Verdict::Winnable},
    };
}

TEST(KlondikeVerdict, CraftedPositions) {
    std::vector<Case> cases = craftedTables();
    cases.push_back({"fresh deal seed 4, draw 1", Game(Family::Klondike, 1, 4), Verdict::Winnable});
    cases.push_back({"fresh deal seed 1013904224, draw 3", Game(Family::Klondike, 3, 1013904224),
                     Verdict::Winnable});
    for (const Case& c : cases) {
        const KlondikeVerdict v = klondikeVerdict(c.game, roomy());
        EXPECT_EQ(v.verdict, c.verdict) << c.name;
        if (c.verdict == Verdict::Winnable) {
            EXPECT_TRUE(replaysToWin(c.game, v.line)) << c.name;
        } else {
            EXPECT_TRUE(v.line.empty()) << c.name;
        }
    }
}

// The hint solver counts a position without face-down cards as solved. With draw 3 that is wrong:
// it says yes to a position no sequence of moves wins.
TEST(KlondikeVerdict, NoFaceDownCardIsNoWinWithDrawThree) {
    const Game g = heartsInTheStock(3);
    EXPECT_TRUE(searchSolution(g, kWinnableLimit, 3).ok);
    EXPECT_EQ(klondikeVerdict(g, roomy()).verdict, Verdict::Lost);
}

// The only win brings a King down from its foundation, a move the hint solver never tries.
TEST(KlondikeVerdict, FindsWinsThatNeedAFoundationCardBack) {
    const Game g = kingComesBack();
    const KlondikeVerdict v = klondikeVerdict(g, roomy());
    ASSERT_EQ(v.verdict, Verdict::Winnable);
    const auto fromFoundation = [](const LineStep& s) {
        return !s.stock && s.move.from >= 2 && s.move.from <= 5;
    };
    EXPECT_TRUE(std::any_of(v.line.begin(), v.line.end(), fromFoundation));
    EXPECT_TRUE(replaysToWin(g, v.line));
}

// 2♦ lies on A♦ and only 3♠ can take it: the 3 must stay on the table although the foundation
// would take it (and no card the rules could put on it is left but that 2). Sent home, the game
// is lost. The search only sends Aces and 2s home by itself.
Game threeOfSpadesNeeded() {
    return tableOf(Family::Klondike, 1,
                   {{kStock, {down("KD"), down("QD"), down("10S")}},
                    {2, foundationOf('S', 2)},
                    {3, foundationOf('H', 13)},
                    {4, foundationOf('C', 13)},
                    {kColumn + 0, {down("AD"), cardOf("2D")}},
                    {kColumn + 1, {down("7D"), down("5S"), cardOf("3S")}},
                    {kColumn + 2, {down("QS"), cardOf("JD")}},
                    {kColumn + 3, {down("7S"), down("4D"), down("9D"), cardOf("6D")}},
                    {kColumn + 4, {down("6S"), cardOf("3D")}},
                    {kColumn + 5, {down("JS"), down("8D"), down("5D"), cardOf("10D")}},
                    {kColumn + 6, {down("4S"), down("KS"), down("8S"), cardOf("9S")}}});
}

Game threeOfSpadesSent() {
    Game g = threeOfSpadesNeeded();
    g.move({kColumn + 1, 1, 2});
    return g;
}

TEST(KlondikeVerdict, SendingAThreeHomeCanLoseTheGame) {
    const Game g = threeOfSpadesNeeded();
    const KlondikeVerdict v = klondikeVerdict(g, roomy());
    ASSERT_EQ(v.verdict, Verdict::Winnable);
    EXPECT_TRUE(replaysToWin(g, v.line));
    const Game sent = threeOfSpadesSent();
    ASSERT_EQ(sent.piles[2].cards.size(), 3u);
    EXPECT_EQ(klondikeVerdict(sent, roomy()).verdict, Verdict::Lost);
}

// Hearts at 1 and diamonds at 10, or hearts at 11 and diamonds at 0, spades and clubs complete:
// the hint solver's signature text writes both foundations as "1311013", and it writes the rest
// of the two tables alike too (the same face-up cards and waste, as many face-down and stock
// cards). Yet one can be won and the other cannot: a loss proof that took one for the other
// would be wrong.
Game hintTextTwin(bool winnable) {
    Game g = tableOf(Family::Klondike, 3,
                     {{2, foundationOf('S', 13)},
                      {5, foundationOf('C', 13)},
                      {kWaste, {cardOf("QD")}},
                      {kColumn + 4, {down("KH"), down("KD"), cardOf("JD")}}});
    g.piles[3].cards = foundationOf('H', winnable ? 1 : 11);
    g.piles[4].cards = winnable ? foundationOf('D', 10) : std::vector<Card>{};
    g.piles[kStock].cards =
        winnable
            ? cardsOf({"5H", "7H", "JH", "8H", "10H", "4H", "6H", "9H", "3H", "2H", "QH"}, false)
            : cardsOf({"4D", "6D", "10D", "7D", "9D", "3D", "5D", "8D", "2D", "AD", "QH"}, false);
    return g;
}

TEST(KlondikeVerdict, TheHintSolversSignatureMixesUpAWinAndALoss) {
    const Game winnable = hintTextTwin(true);
    const Game lost = hintTextTwin(false);
    EXPECT_EQ(solverKey(solverState(winnable)), solverKey(solverState(lost)));
    const KlondikeVerdict v = klondikeVerdict(winnable, roomy());
    EXPECT_EQ(v.verdict, Verdict::Winnable);
    EXPECT_TRUE(replaysToWin(winnable, v.line));
    EXPECT_EQ(klondikeVerdict(lost, roomy()).verdict, Verdict::Lost);
}

// The crafted tables' verdicts against the plain search over every position the real rules reach
// (the winnable tables whose plain search would take too long are left out: their wins replay).
TEST(KlondikeVerdict, CraftedTablesAgreeWithThePlainSearch) {
    std::vector<Case> cases = craftedTables();
    cases.push_back({"3♠ sent home", threeOfSpadesSent(), Verdict::Lost});
    cases.push_back({"the hint text's lost twin", hintTextTwin(false), Verdict::Lost});
    for (const Case& c : cases) EXPECT_EQ(oracle::bruteForce(c.game, 200'000), c.verdict) << c.name;
}

// Small tables with most cards home, searched both ways: the verdict must match the plain search
// over every position the real rules reach, and every win must replay.
TEST(KlondikeVerdict, AgreesWithThePlainSearchOnSmallTables) {
    Rng rng(2027);
    int lost = 0;
    int won = 0;
    for (int i = 0; i < 160; ++i) {
        const int draw = i % 2 ? 3 : 1;
        const Game g = oracle::smallKlondike(draw, 12 + i % 5, i % 4 != 3, rng);
        const std::optional<Verdict> plain = oracle::bruteForce(g, 20'000);
        if (!plain) continue;
        const KlondikeVerdict v = klondikeVerdict(g, roomy());
        ASSERT_EQ(v.verdict, *plain) << "case " << i << "\n" << g.key();
        if (v.verdict == Verdict::Winnable) {
            ASSERT_TRUE(replaysToWin(g, v.line)) << "case " << i;
        }
        lost += *plain == Verdict::Lost;
        won += *plain == Verdict::Winnable;
    }
    // The sample holds both outcomes in numbers.
    EXPECT_GT(lost, 20);
    EXPECT_GT(won, 40);
}

// What one move can lead to, as signatures: the search's own moves against every action the real
// rules allow (with draw 1, every action after any number of stock presses, since the search
// treats the talon as a set whose every card is in reach).
TEST(KlondikeVerdict, MovesReachExactlyWhatTheRulesReach) {
    Rng rng(7);
    for (int i = 0; i < 60; ++i) {
        const int draw = i % 2 ? 3 : 1;
        Game g(Family::Klondike, draw, static_cast<std::uint64_t>(rng.integer(1, 1 << 30)));
        const int steps = rng.integer(0, 120);
        for (int k = 0; k < steps && !g.won; ++k) randomAction(g, rng);
        if (g.won) continue;
        const std::optional<KlondikePosition> p = klondikePosition(g);
        ASSERT_TRUE(p) << "case " << i;
        const KlondikeModel model(*p, draw);
        std::array<std::uint8_t, KlondikeModel::kMaxSignature> key{};
        const auto signatureOf = [&](const KlondikePosition& q) {
            return std::string(key.begin(), key.begin() + model.signature(q, key));
        };
        const std::string here = signatureOf(*p);

        std::set<std::string> searched;
        std::vector<KlondikeMove> moves;
        model.generate(*p, moves);
        for (const KlondikeMove& m : moves) {
            KlondikePosition q = *p;
            model.apply(q, m);
            searched.insert(signatureOf(q));
        }

        std::set<std::string> ruled;
        Game turn = g.light();
        const int presses =
            draw == 1
                ? static_cast<int>(g.piles[kStock].cards.size() + g.piles[kWaste].cards.size()) + 1
                : 1;
        for (int k = 0; k < presses; ++k) {
            for (const Move& m : allLegalMoves(turn)) {
                Game next = turn.light();
                ASSERT_TRUE(next.move(m, true));
                const auto q = klondikePosition(next);
                ASSERT_TRUE(q);
                ruled.insert(signatureOf(*q));
            }
            Game next = turn.light();
            if (next.stock() && draw == 3) ruled.insert(signatureOf(*klondikePosition(next)));
            if (draw == 1) turn.stock();
        }
        // Moves the search leaves out lead back here (a King-led column with nothing under it
        // into another empty column), and so do stock presses with draw 1.
        searched.erase(here);
        ruled.erase(here);
        ASSERT_EQ(searched, ruled) << "case " << i << "\n" << g.key();
    }
}

CardCode code(const char* name) {
    return cardCode(cardOf(name));
}

template <std::size_t N>
CardStack<N> stackOf(std::initializer_list<const char*> names) {
    CardStack<N> s;
    for (const char* n : names) s.push(code(n));
    return s;
}

// Within one search (face-down cards never change columns, talon cards only leave), the
// signature merges positions only when the rules cannot tell them apart. Columns with face-down
// cards swapped whole are alike by symmetry but kept apart: the count stands for the face-down
// cards only in the column's own place.
TEST(KlondikeVerdict, SignatureTellsApartWhatTheRulesTellApart) {
    using P = KlondikePosition;
    P start;
    start.found = {2, 0, 0, 0};
    start.talon = stackOf<52>({"9C", "10C", "8C", "7C", "6C", "5C"});
    start.waste = 2;
    start.down[0] = stackOf<P::kMaxDown>({"3H"});
    start.up[0] = stackOf<P::kMaxUp>({"KS", "QH"});
    start.up[1] = stackOf<P::kMaxUp>({"KC", "QD"});
    start.up[2] = stackOf<P::kMaxUp>({"KH"});
    start.down[3] = stackOf<P::kMaxDown>({"4H"});
    start.up[3] = stackOf<P::kMaxUp>({"JC"});

    P boundary = start;
    boundary.waste = 5;
    P floatingSwapped = start;
    std::swap(floatingSwapped.up[1], floatingSwapped.up[2]);
    P tiedSwapped = start;
    std::swap(tiedSwapped.down[0], tiedSwapped.down[3]);
    std::swap(tiedSwapped.up[0], tiedSwapped.up[3]);
    P otherSuit = start;
    otherSuit.up[2] = stackOf<P::kMaxUp>({"KD"});
    P talonShort = start;
    talonShort.talon.erase(3);
    P turnedUp = start;  // the face-down 3♥ turned up instead of lying under K♠ Q♥
    turnedUp.down[0] = {};
    turnedUp.up[0] = stackOf<P::kMaxUp>({"3H"});
    // Heights 1 and 10 against 11 and 0: the hint solver's text writes both as "11000".
    P heightsA = start;
    heightsA.found = {1, 10, 0, 0};
    P heightsB = start;
    heightsB.found = {11, 0, 0, 0};

    struct Row {
        const char* name;
        const P& a;
        const P& b;
        bool sameDraw1;
        bool sameDraw3;
    };
    const Row rows[] = {
        {"itself", start, start, true, true},
        {"the stock's boundary moved", start, boundary, true, false},
        {"columns with nothing face down swapped", start, floatingSwapped, true, true},
        {"columns with face-down cards swapped whole", start, tiedSwapped, false, false},
        {"a King of the other suit", start, otherSuit, false, false},
        {"one card fewer in the talon", start, talonShort, false, false},
        {"a face-down card turned up", start, turnedUp, false, false},
        {"foundation heights 1,10 and 11,0", heightsA, heightsB, false, false},
    };
    for (const Row& r : rows) {
        for (const int draw : {1, 3}) {
            const KlondikeModel model(start, draw);
            std::array<std::uint8_t, KlondikeModel::kMaxSignature> ka{};
            std::array<std::uint8_t, KlondikeModel::kMaxSignature> kb{};
            const std::string a(ka.begin(), ka.begin() + model.signature(r.a, ka));
            const std::string b(kb.begin(), kb.begin() + model.signature(r.b, kb));
            EXPECT_EQ(a == b, draw == 1 ? r.sameDraw1 : r.sameDraw3) << r.name << ", draw " << draw;
        }
    }

    SolverState sa;
    SolverState sb;
    sa.found = {1, 10, 0, 0};
    sb.found = {11, 0, 0, 0};
    EXPECT_EQ(solverKey(sa), solverKey(sb));
}

TEST(KlondikeVerdict, UnreachableTablesAreUnknown) {
    Game missing = buriedAce(1);
    missing.piles[kColumn + 6].cards.clear();  // K♦ gone
    Game faceDownTop = buriedAce(1);
    faceDownTop.piles[kColumn + 6].cards.back().up = false;
    Game notARun = buriedAce(1);
    notARun.piles[kColumn + 1].cards.push_back(notARun.piles[kColumn + 2].cards.back());
    notARun.piles[kColumn + 2].cards.pop_back();
    notARun.piles[kColumn + 2].cards.back().up = true;
    Game twice = buriedAce(1);
    twice.piles[kColumn + 6].cards.back() = cardOf("QD");
    const std::pair<const char*, Game> cases[] = {
        {"a card missing", missing},
        {"a face-down card on top", faceDownTop},
        {"a face-up part that is no run", notARun},
        {"a card twice", twice},
        {"FreeCell", Game(Family::FreeCell, 0, 1)},
    };
    for (const auto& [name, g] : cases) {
        EXPECT_EQ(klondikeVerdict(g, roomy()).verdict, Verdict::Unknown) << name;
    }
}

TEST(KlondikeVerdict, SpentBudgetsGiveUnknown) {
    const Game deal(Family::Klondike, 1, 1);  // neither won nor lost within a few positions
    for (const auto& [name, budget] : spentBudgets()) {
        const KlondikeVerdict v = klondikeVerdict(deal, budget);
        EXPECT_EQ(v.verdict, Verdict::Unknown) << name;
        // The quick and the exhaustive search each stop at the cap.
        EXPECT_LE(v.positions, 102u) << name;
        EXPECT_TRUE(v.line.empty()) << name;
    }
}

// A search cancelled from another thread while it runs gives up. Its budget would last minutes
// and millions of positions, so the test only ends in time when the cancellation is heard.
TEST(KlondikeVerdict, CancelledWhileRunning) {
    EXPECT_EQ(verdictWhenCancelled(Game(Family::Klondike, 1, 1), klondikeVerdict,
                                   std::chrono::milliseconds(30)),
              Verdict::Unknown);
}

}  // namespace
}  // namespace drelko::engine
