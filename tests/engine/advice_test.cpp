/*
 * Checks the advice side of the engine: the ranked list of legal moves, hints, the best target for
 * a clicked card, automatic moves to the foundations and the test for a finishable table. Most
 * tests take a seeded deal or lay out a small table with tableOf, then compare the answer with a
 * literal list in which order matters. A move reads from pile, card count, to pile. Hints take a
 * solver hook; an empty one leaves the ranking to decide, and a working one can overrule it. The
 * last test feeds the advice back into whole games and checks the table after each step.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/advice.hpp"
#include "engine/game.hpp"
#include "engine/history.hpp"
#include "engine/solver.hpp"
#include "tests/engine/table_text.hpp"

namespace drelko::engine {
namespace {

// The Klondike solver as hints ask it, searching at most `limit` positions.
SolverHook solverWithin(int limit = kHintLimit) {
    // The limit is captured by value, so the hook stays usable after this function has returned.
    return [limit](const Game& g) { return solverStep(g, limit); };
}

TEST(Advice, KlondikeSeedOneMovesAndHint) {
    // In Klondike here pile 0 is the stock, 1 the waste, 2 to 5 the foundations and 6 to 12 the
    // columns. The cards on piles 7 and 8 can each start any of the four empty foundations, and
    // each target is listed as a move of its own.
    Game g(Family::Klondike, 1, 1);
    const std::vector<Move> expected = {{7, 1, 2}, {7, 1, 3}, {7, 1, 4}, {7, 1, 5}, {8, 1, 2},
                                        {8, 1, 3}, {8, 1, 4}, {8, 1, 5}, {9, 1, 12}};
    EXPECT_EQ(legalMoves(g), expected);
    EXPECT_EQ(hint(g, {}), Hint::of({7, 1, 2}));
    EXPECT_EQ(g.seenStates.size(), 1u);                       // the start was recorded as seen
    EXPECT_EQ(hint(g, solverWithin()), Hint::of({7, 1, 2}));  // nothing proven within the limit
    // Asking for a hint must not play anything: after both calls the move count is still zero and
    // the piles equal those of a fresh deal of the same seed.
    EXPECT_EQ(g.moves, 0);
    EXPECT_EQ(g.piles, Game(Family::Klondike, 1, 1).piles);
}

TEST(Advice, KlondikeSeedFourFollowsTheSolver) {
    Game plain(Family::Klondike, 1, 4);
    EXPECT_EQ(legalMoves(plain), (std::vector<Move>{{8, 1, 7}, {10, 1, 12}}));
    EXPECT_EQ(hint(plain, {}), Hint::of({8, 1, 7}));
    Game g(Family::Klondike, 1, 4);
    // The solver's move is absent from the list checked above, so a hint must not be looked up in,
    // or filtered through, legalMoves.
    EXPECT_EQ(hint(g, solverWithin()),
              Hint::of({6, 1, 8}));  // a move the ranking itself would drop
}

TEST(Advice, SpiderSeedOne) {
    Game g(Family::Spider, 1, 1);
    // Spider's columns are piles 9 to 18. Pile 18 appears as a target and as a source, and equal
    // sources come out by ascending target.
    EXPECT_EQ(legalMoves(g),
              (std::vector<Move>{{9, 1, 18}, {10, 1, 18}, {15, 1, 11}, {18, 1, 13}, {18, 1, 16}}));
    EXPECT_EQ(hint(g, {}), Hint::of({9, 1, 18}));
    EXPECT_TRUE(autoMoves(g).empty());
    EXPECT_TRUE(autoMoves(g, true).empty());
    EXPECT_FALSE(canFinish(g));
}

TEST(Advice, NoMoveBackOntoTheLastSource) {
    Game g = tableOf(
        Family::Klondike, 1,
        {{6, {cardOf("2S", false), cardOf("9H")}}, {7, cardsOf({"10C"})}, {8, cardsOf({"10S"})}});
    ASSERT_TRUE(g.move({6, 1, 7}));  // 9♥ onto 10♣
    // Matches on the two piles and ignores the count, so a run of any length between them would be
    // found.
    const auto has = [](const std::vector<Move>& moves, int from, int to) {
        for (const Move& m : moves) {
            if (m.from == from && m.to == to) return true;
        }
        return false;
    };
    EXPECT_FALSE(has(legalMoves(g), 7, 6));
    // The same card may still go on to the other black ten; the ban concerns the way back, not the
    // card.
    EXPECT_TRUE(has(legalMoves(g), 7, 8));
    ASSERT_TRUE(g.undo());
    g.piles[7].cards = cardsOf({"10C", "9H"});  // back on pile 7 for the test of the reverse
    EXPECT_FALSE(has(legalMoves(g), 7, 6));
}

// One table, one move on it and whether the ranking should list that move. Cards run from bottom
// to top, so the last one is the card that can move. The weight in the label is for the reader of
// a failure and is not compared with anything.
struct WeightCase {
    const char* what;
    Family family;
    std::vector<std::pair<int, std::vector<Card>>> piles;
    Move move;
    bool listed;
};

// The cut drops moves whose weight is -25 or less; the others are listed.
TEST(Advice, RankingCutsWeakMoves) {
    // Lies under the 9♥ or the king in the rows about uncovering; its face-down state is what
    // separates those rows from the ones that move a whole column.
    const Card down = cardOf("2D", false);
    const std::vector<WeightCase> cases = {
        {"waste of one card onto a column (-30)",
         Family::Klondike,
         {{1, cardsOf({"9H"})}, {6, cardsOf({"10S"})}},
         {1, 1, 6},
         false},
        {"waste of two onto a column (25)",
         Family::Klondike,
         {{1, cardsOf({"3C", "9H"})}, {6, cardsOf({"10S"})}},
         {1, 1, 6},
         true},
        {"whole column onto a column (-50)",
         Family::Klondike,
         {{6, cardsOf({"9H"})}, {7, cardsOf({"10S"})}},
         {6, 1, 7},
         false},
        {"uncovering a face-down card (60)",
         Family::Klondike,
         {{6, {down, cardOf("9H")}}, {7, cardsOf({"10S"})}},
         {6, 1, 7},
         true},
        {"king off a face-down card to an empty column (100)",
         Family::Klondike,
         {{6, {down, cardOf("KH")}}},
         {6, 1, 7},
         true},
        {"foundation card back to a column (-30)",
         Family::Klondike,
         {{2, foundationOf('H', 9)}, {6, cardsOf({"10S"})}},
         {2, 1, 6},
         false},
        {"freecell cell onto a column (25)",
         Family::FreeCell,
         {{0, cardsOf({"9H"})}, {8, cardsOf({"10S"})}},
         {0, 1, 8},
         true},
        {"freecell cell into an empty column (-60)",
         Family::FreeCell,
         {{0, cardsOf({"9H"})}, {8, cardsOf({"10S"})}},
         {0, 1, 9},
         false},
        {"freecell whole column into an empty one (-70)",
         Family::FreeCell,
         {{8, cardsOf({"9H"})}},
         {8, 1, 9},
         false},
        {"freecell to a cell (-5)",
         Family::FreeCell,
         {{8, cardsOf({"9H", "4C"})}},
         {8, 1, 0},
         true},
    };
    for (const WeightCase& c : cases) {
        // The variant has to suit the family: 1 for Klondike, 0 for FreeCell. The seed has no
        // effect on the result, because the dealt piles are emptied on the next line.
        Game g(c.family, c.family == Family::Spider ? 4 : c.family == Family::Klondike ? 1 : 0, 1);
        for (Pile& p : g.piles) p.cards.clear();
        for (const auto& [i, cards] : c.piles) g.piles[static_cast<std::size_t>(i)].cards = cards;
        // The move must be legal in the first place. Without this check a row expecting an
        // unlisted move would also pass when the rules forbid it, and would say nothing about the
        // cut.
        ASSERT_TRUE(g.canDrop(c.move.from, c.move.count, c.move.to)) << c.what;
        const auto moves = legalMoves(g);
        EXPECT_EQ(std::find(moves.begin(), moves.end(), c.move) != moves.end(), c.listed) << c.what;
    }
}

TEST(Advice, RankingOrdersByWeightThenGeneration) {
    // A foundation move (99) beats uncovering (60), which beats a waste move (25).
    Game g = tableOf(Family::Klondike, 1,
                     {{1, cardsOf({"3C", "8D"})},
                      {6, {cardOf("2D", false), cardOf("9H")}},
                      {7, cardsOf({"10S"})},
                      {8, cardsOf({"9C"})},
                      {9, cardsOf({"AS"})}});
    // The four foundation moves weigh the same and keep the order in which they were generated, by
    // ascending target. The waste is the lowest source pile yet comes last, which shows that
    // weight is compared before generation order. The 3♣ under the 8♦ matters: a waste of one card
    // would weigh -30 and be dropped.
    EXPECT_EQ(
        legalMoves(g),
        (std::vector<Move>{{9, 1, 2}, {9, 1, 3}, {9, 1, 4}, {9, 1, 5}, {6, 1, 7}, {1, 1, 8}}));
}

TEST(Advice, BestTargetPreferences) {
    Game k(Family::Klondike, 1, 1);
    // The last argument is the card's index from the bottom, not a count. Index 1 is the top card
    // of pile 7, and of the four foundations open to it the first is chosen.
    EXPECT_EQ(bestTarget(k, 7, 1), 2);
    EXPECT_EQ(bestTarget(k, 9, 3), 12);
    EXPECT_EQ(bestTarget(k, 6, 0), -1);
    EXPECT_EQ(bestTarget(k, 7, 0), -1);  // a face-down card goes nowhere
    // There is no pile 99, and the answer is -1 as for a card without a target. The two extreme
    // indices below must be refused before they enter a subtraction, since a pile size minus the
    // smallest int does not fit in an int.
    EXPECT_EQ(bestTarget(k, 99, 0), -1);
    EXPECT_EQ(bestTarget(k, 7, std::numeric_limits<int>::min()), -1);
    EXPECT_EQ(bestTarget(k, 7, std::numeric_limits<int>::max()), -1);

    // FreeCell: a column with cards over an empty column over a cell.
    Game fc = tableOf(Family::FreeCell, 0,
                      {{8, cardsOf({"9H"})}, {10, cardsOf({"10S"})}, {11, cardsOf({"KC"})}});
    EXPECT_EQ(bestTarget(fc, 8, 0), 10);
    fc.piles[10].cards.clear();
    EXPECT_EQ(bestTarget(fc, 8, 0), 9);  // the first empty column
    // Blocks the columns that are still empty with a 2♣, which cannot take the 9♥. Pile 11 keeps
    // its king, which cannot take it either. The repeated card does no harm, as bestTarget does
    // not ask for a complete deck.
    for (int t = 9; t <= 15; ++t) {
        if (fc.piles[static_cast<std::size_t>(t)].cards.empty()) {
            fc.piles[static_cast<std::size_t>(t)].cards = cardsOf({"2C"});
        }
    }
    EXPECT_EQ(bestTarget(fc, 8, 0), 0);  // only the cells are left
    fc.piles[4].cards = foundationOf('H', 8);
    EXPECT_EQ(bestTarget(fc, 8, 0), 4);  // home beats everything

    // Spider: a same-suit column (70) over another column (50), whatever the order.
    Game sp = tableOf(Family::Spider, 4,
                      {{9, cardsOf({"5H"})}, {10, cardsOf({"6C"})}, {11, cardsOf({"6H"})}});
    // Both sixes accept the 5♥, and the club lies on the lower pile, so a search that kept the
    // first fit would answer 10.
    EXPECT_EQ(bestTarget(sp, 9, 0), 11);
}

TEST(Advice, AutoMovesFollowTheColourFloors) {
    // Spades at 4, clubs at 6; hearts at 4, diamonds at 5.
    Game g = tableOf(Family::Klondike, 1,
                     {{2, foundationOf('S', 4)},
                      {3, foundationOf('C', 6)},
                      {4, foundationOf('H', 4)},
                      {5, foundationOf('D', 5)},
                      {6, cardsOf({"5H"})},
                      {7, cardsOf({"6D"})},
                      {8, cardsOf({"5S"})}});
    // 5♥: rank 5 <= black floor 4 + 1, goes; 6♦: needs both black foundations at 5; 5♠ needs the
    // red floor at 4: it is.
    EXPECT_EQ(autoMoves(g), (std::vector<Move>{{6, 1, 4}, {8, 1, 2}}));
    // Forcing sets the floors aside, so the 6♦ joins the list. The moves come in order of source
    // pile.
    EXPECT_EQ(autoMoves(g, true), (std::vector<Move>{{6, 1, 4}, {7, 1, 5}, {8, 1, 2}}));
    // With spades at 5 and clubs at 6 the black floor rises to 5, and the 6♦ passes because 6 <= 5
    // + 1. The 5♠ leaves pile 8 as it now lies on its foundation.
    g.piles[2].cards = foundationOf('S', 5);
    g.piles[8].cards.clear();
    EXPECT_EQ(autoMoves(g), (std::vector<Move>{{6, 1, 4}, {7, 1, 5}}));

    // Aces and twos always go, even onto the same empty foundation (the second is refused later).
    Game aces = tableOf(Family::Klondike, 1, {{6, cardsOf({"AH"})}, {7, cardsOf({"AC"})}});
    aces.piles[3].cards = foundationOf('S', 13);
    aces.piles[4].cards = foundationOf('D', 13);
    aces.piles[5].cards = foundationOf('C', 1);
    // With no heart home yet the red floor is 0, and 2 <= 0 + 1 fails. The 2♣ is listed because
    // twos are exempt from the floors.
    aces.piles[7].cards = cardsOf({"2C"});
    EXPECT_EQ(autoMoves(aces), (std::vector<Move>{{6, 1, 2}, {7, 1, 5}}));
}

TEST(Advice, CanFinishCases) {
    Game fc =
        tableOf(Family::FreeCell, 0, {{0, cardsOf({"2H"})}, {8, cardsOf({"9S", "7H", "3C"})}});
    // Gaps and suits in a column do not matter: 9, 7, 3 falls from bottom to top, so no card lies
    // on a lower one. The card in the cell is no obstacle.
    EXPECT_TRUE(canFinish(fc));
    fc.piles[9].cards = cardsOf({"5S", "5H"});
    // Equal ranks are enough to refuse: the 5♥ lies on the 5♠.
    EXPECT_FALSE(canFinish(fc));

    Game k = tableOf(Family::Klondike, 1, {{6, cardsOf({"KS", "4H"})}});
    EXPECT_TRUE(canFinish(k));
    k.piles[1].cards = cardsOf({"2C"});
    EXPECT_FALSE(canFinish(k));
    // The waste is emptied again so that the face-down card on pile 7 is the one remaining reason
    // for a refusal.
    k.piles[1].cards.clear();
    k.piles[7].cards = {cardOf("9D", false)};
    EXPECT_FALSE(canFinish(k));
    EXPECT_FALSE(canFinish(Game(Family::Klondike, 1, 1)));
}

// From any position that can be finished, forced automatic moves one at a time bring every card
// home.
TEST(Advice, FinishingWinsTheGame) {
    Game g = tableOf(Family::Klondike, 1,
                     {{2, foundationOf('S', 10)},
                      {3, foundationOf('H', 11)},
                      {4, foundationOf('D', 12)},
                      {6, cardsOf({"KS", "QS", "JS"})},
                      {7, cardsOf({"KH", "QH"})},
                      {8, cardsOf({"KD"})},
                      {9, cardsOf({"KC", "QC", "10C", "8C", "2C"})},
                      {10, cardsOf({"JC", "9C", "7C", "6C", "5C", "4C", "3C", "AC"})}});
    ASSERT_TRUE(canFinish(g));
    int steps = 0;
    // The moves are worked out anew after every card, since each one that goes home can free the
    // next: the clubs alternate between piles 9 and 10. The bound of 60 ends the loop if the game
    // never reaches a win.
    while (!g.won && steps < 60) {
        const auto moves = autoMoves(g, true);
        ASSERT_FALSE(moves.empty());
        ASSERT_TRUE(g.move(moves.front()));
        ++steps;
    }
    EXPECT_TRUE(g.won);
    // Each step brings home one card, so the count is the deck less the cards already there: 52 -
    // 33 = 19.
    EXPECT_EQ(steps, 13 + 13 + 13 + 13 - 10 - 11 - 12);
}

TEST(Advice, HintFallsBackToTheStockOrNothing) {
    // Nothing on the table can move anywhere useful.
    Game k = tableOf(Family::Klondike, 1, {{0, {cardOf("5D", false)}}, {6, cardsOf({"9S"})}});
    // The 9♠ could not improve anything by moving, so the face-down stock card is the advice.
    EXPECT_EQ(hint(k, {}), Hint::stock());
    k.piles[0].cards.clear();
    EXPECT_EQ(hint(k, {}), Hint::none());
    k.piles[1].cards = cardsOf({"7H"});
    // The stock is empty but the waste is not, so the stock is still worth a click: it turns the
    // waste over.
    EXPECT_EQ(hint(k, {}), Hint::stock());

    Game s = tableOf(Family::Spider, 4, {{0, {cardOf("5D", false)}}, {9, cardsOf({"9S"})}});
    EXPECT_EQ(hint(s, {}), Hint::stock());  // even though the empty columns would refuse the deal

    Game fc = tableOf(Family::FreeCell, 0, {});
    EXPECT_EQ(hint(fc, {}), Hint::none());
}

// Whole games played by always taking the hint stay legal and keep every card in place.
TEST(Advice, PlayingByHintsStaysLegal) {
    const SolverHook solver = solverWithin(2000);
    const std::pair<Family, int> modes[] = {{Family::Klondike, 1},
                                            {Family::Klondike, 3},
                                            {Family::Spider, 1},
                                            {Family::Spider, 2},
                                            {Family::FreeCell, 0}};
    for (const auto& [family, variant] : modes) {
        for (std::uint64_t seed : {3ull, 11ull}) {
            Game g(family, variant, seed);
            // A game may end in a win, without advice, at a refused deal or after 250 steps; the
            // test asks for legality, not for a win.
            for (int step = 0; step < 250 && !g.won; ++step) {
                const Hint h = hint(g, solver);
                if (h.kind == Hint::Kind::None) break;
                if (h.kind == Hint::Kind::Stock) {
                    if (!g.stock()) break;  // Spider with an empty column
                } else {
                    ASSERT_TRUE(g.canDrop(h.move.from, h.move.count, h.move.to));
                    ASSERT_TRUE(g.move(h.move));
                }
                // The list is made once, before its moves are played, so an earlier move can spoil
                // a later one. Refusals are therefore ignored here, unlike for the hint itself.
                for (const Move& m : autoMoves(g)) g.move(m, true);
                ASSERT_TRUE(isPossibleTable(g.piles, g.mode)) << "step " << step;
            }
        }
    }
}

}  // namespace
}  // namespace drelko::engine
