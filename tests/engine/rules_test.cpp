/*
 * Checks the game rules through the public calls of Game: moves, stock, undo, scoring, the clock
 * and the saved history. Tests start either from a seeded deal, whose exact cards they rely on, or
 * from a table laid out pile by pile. Piles are addressed by index, and the layout depends on the
 * family: Klondike has stock 0, waste 1, foundations 2 to 5 and columns from 6; Spider has stock
 * 0, foundations from 1 and columns 9 to 18; FreeCell has cells 0 to 3, foundations 4 to 7 and
 * columns from 8. Several tests write score, time or piles directly between calls, so the order of
 * their steps matters.
 */
#include <gtest/gtest.h>

#include "engine/game.hpp"
#include "engine/history.hpp"
#include "tests/engine/table_text.hpp"

namespace drelko::engine {
namespace {

TEST(Rules, KlondikeFoundationMoveScoresAndUndoes) {
    Game g(Family::Klondike, 1, 1);
    ASSERT_TRUE(g.move({7, 1, 2}));
    // 10 for the foundation and 5 for the card turned up in column 7.
    EXPECT_EQ(g.score, 15);
    EXPECT_EQ(g.moves, 1);
    EXPECT_EQ(g.events, (std::vector<Event>{{EventKind::Found, 2, 1}, {EventKind::Flip, 7, -1}}));
    EXPECT_EQ(g.last, (Move{7, 1, 2}));
    EXPECT_EQ(g.seenStates.count(g.key()), 1u);
    // Emptied so that the next comparison sees only what undo reports.
    g.events.clear();
    ASSERT_TRUE(g.undo());
    EXPECT_EQ(g.score, 0);
    // Undo restores the saved count of 0 and then counts itself as one action, so the total does
    // not drop back to 0.
    EXPECT_EQ(g.moves, 1);
    EXPECT_EQ(g.events, (std::vector<Event>{{EventKind::Undo, -1, -1}}));
    EXPECT_TRUE(g.history.empty());
    EXPECT_EQ(g.piles, Game(Family::Klondike, 1, 1).piles);
    EXPECT_EQ(g.last, (Move{7, 1, 2}));  // undo leaves the undone move as the last one
    EXPECT_FALSE(g.undo());
}

TEST(Rules, KlondikeSignatureOfSeedOne) {
    const std::string key = Game(Family::Klondike, 1, 1).key();
    // rfind with position 0 matches only at the start of the text, so this pins the first cards of
    // the stock.
    EXPECT_EQ(key.rfind("-25,-45,-24,", 0), 0u);
    // The six bars after -39 enclose the empty waste and the four empty foundations. Then come the
    // first three columns, where the minus sign marks face-down cards.
    EXPECT_NE(key.find(",-39||||||32|-1,26|-49,-47,13|"), std::string::npos);
}

// Draws the whole stock, then recycles; returns the score after each recycle.
std::vector<int> recycleScores(int variant, int startScore, int recycles) {
    Game g(Family::Klondike, variant, 1);
    g.score = startScore;
    std::vector<int> scores;
    while (static_cast<int>(scores.size()) < recycles) {
        // Read before the call, because a recycle refills the stock and the pile would no longer
        // look empty afterwards.
        const bool recycle = g.piles[0].cards.empty();
        EXPECT_TRUE(g.stock());
        if (recycle) scores.push_back(g.score);
    }
    EXPECT_EQ(g.recycles, recycles);
    return scores;
}

TEST(Rules, KlondikeRecyclePenalties) {
    // Drawing one card, the first recycle is free and the second costs 100.
    EXPECT_EQ(recycleScores(1, 150, 2), (std::vector<int>{150, 50}));
    // Drawing three, the first three recycles are free and each later one costs 20: 50, 30, 10.
    EXPECT_EQ(recycleScores(3, 50, 5), (std::vector<int>{50, 50, 50, 30, 10}));
    EXPECT_EQ(recycleScores(1, 30, 3), (std::vector<int>{30, 0, 0}));  // never below 0
}

TEST(Rules, KlondikeDrawAndRecycleOrder) {
    Game g(Family::Klondike, 3, 1);
    ASSERT_TRUE(g.stock());
    // The waste lists cards in the order drawn, so 38 was the top of the stock and 27 is now
    // playable.
    EXPECT_EQ(tableText(g.piles[1]), "38,45,27");
    EXPECT_EQ(g.events, (std::vector<Event>{{EventKind::Draw, -1, 3}}));
    EXPECT_EQ(g.moves, 1);
    // A draw counts as a move but is not recorded as the last card move.
    EXPECT_FALSE(g.last.has_value());
    while (!g.piles[0].cards.empty()) g.stock();  // 24 cards: 8 draws of 3
    // A copy, since the recycle below empties the waste.
    const std::vector<Card> waste = g.piles[1].cards;
    ASSERT_TRUE(g.stock());
    ASSERT_EQ(g.piles[0].cards.size(), 24u);
    EXPECT_TRUE(g.piles[1].cards.empty());
    // The waste's top card becomes the stock's bottom; the next draw starts where the first did.
    EXPECT_EQ(g.piles[0].cards.front().id, waste.back().id);
    EXPECT_EQ(g.piles[0].cards.back().id, 38);
    EXPECT_FALSE(g.piles[0].cards.back().up);
    EXPECT_EQ(g.events.back().t, EventKind::Recycle);

    // With stock and waste both empty the call must fail and leave no history entry, or undo would
    // step back to an identical state.
    Game empty = tableOf(Family::Klondike, 1, {});
    EXPECT_FALSE(empty.stock());
    EXPECT_TRUE(empty.history.empty());
}

TEST(Rules, KlondikeScoresPerMoveKind) {
    // Waste onto a column +5; a foundation card back to a column -15, not below 0.
    Game g = tableOf(Family::Klondike, 1,
                     {{1, cardsOf({"9C", "7H"})},
                      {2, foundationOf('S', 6)},
                      {6, cardsOf({"8S"})},
                      {7, cardsOf({"7D"})}});
    // The red 7 goes onto the black 8; the 9C beneath it stays on the waste.
    ASSERT_TRUE(g.move({1, 1, 6}));
    EXPECT_EQ(g.score, 5);
    g.score = 10;
    ASSERT_TRUE(g.move({2, 1, 7}));  // 6♠ onto 7♦
    // 10 - 15 would be -5, so the score stops at 0.
    EXPECT_EQ(g.score, 0);
    g.score = 40;
    ASSERT_TRUE(g.move({7, 1, 2}));  // and home again: +10, no flip on a bare column
    EXPECT_EQ(g.score, 50);
    EXPECT_TRUE(g.piles[7].cards.size() == 1);
}

// One canDrop question: the listed piles are filled, the others stay empty, and the text names the
// case when it fails.
struct DropCase {
    const char* what;
    Family family;
    int variant;
    std::vector<std::pair<int, std::vector<Card>>> piles;
    Move move;
    bool allowed;
};

// Deals a real game first so that the number and kinds of piles come from the family, then
// replaces all the cards.
Game buildTable(const DropCase& c) {
    Game g(c.family, c.variant, 1);
    for (Pile& p : g.piles) p.cards.clear();
    for (const auto& [i, cards] : c.piles) g.piles[static_cast<std::size_t>(i)].cards = cards;
    return g;
}

TEST(Rules, CanDropTable) {
    // A face-down card, used both as a forbidden target and as the card hidden beneath a movable
    // run.
    const Card downCard = cardOf("5S", false);
    const std::vector<DropCase> cases = {
        {"klondike empty column takes a king",
         Family::Klondike,
         1,
         {{6, cardsOf({"KH"})}},
         {6, 1, 7},
         true},
        {"klondike king from waste to empty column",
         Family::Klondike,
         1,
         {{1, cardsOf({"KH"})}},
         {1, 1, 7},
         true},
        {"klondike queen to empty column refused",
         Family::Klondike,
         1,
         {{1, cardsOf({"QH"})}},
         {1, 1, 7},
         false},
        {"klondike same colour refused",
         Family::Klondike,
         1,
         {{1, cardsOf({"9S"})}, {6, cardsOf({"10C"})}},
         {1, 1, 6},
         false},
        {"klondike onto face-down refused",
         Family::Klondike,
         1,
         {{1, cardsOf({"4H"})}, {6, {downCard}}},
         {1, 1, 6},
         false},
        {"klondike king-led run to empty",
         Family::Klondike,
         1,
         {{6, {downCard, cardOf("KH"), cardOf("QS")}}},
         {6, 2, 8},
         true},
        {"broken run cannot be picked",
         Family::Klondike,
         1,
         {{6, cardsOf({"KH", "QH"})}, {7, {}}},
         {6, 2, 7},
         false},
        {"empty foundation takes any ace",
         Family::Klondike,
         1,
         {{2, foundationOf('S', 3)}, {6, cardsOf({"AC"})}},
         {6, 1, 5},
         true},
        {"foundation needs same suit next rank",
         Family::Klondike,
         1,
         {{2, foundationOf('S', 3)}, {6, cardsOf({"4C"})}},
         {6, 1, 2},
         false},
        {"two cards never go to a foundation",
         Family::Klondike,
         1,
         {{2, foundationOf('H', 1)}, {6, cardsOf({"3S", "2H"})}},
         {6, 2, 2},
         false},
        {"nothing goes onto the waste",
         Family::Klondike,
         1,
         {{6, cardsOf({"3S"})}},
         {6, 1, 1},
         false},
        {"nothing goes onto the stock",
         Family::Klondike,
         1,
         {{6, cardsOf({"3S"})}},
         {6, 1, 0},
         false},
        {"count zero refused", Family::Klondike, 1, {{6, cardsOf({"KS"})}}, {6, 0, 7}, false},
        {"count above pile refused", Family::Klondike, 1, {{6, cardsOf({"KS"})}}, {6, 2, 7}, false},
        {"same pile refused", Family::Klondike, 1, {{6, cardsOf({"KS"})}}, {6, 1, 6}, false},
        {"out of range pile refused",
         Family::Klondike,
         1,
         {{6, cardsOf({"KS"})}},
         {6, 1, 40},
         false},
        {"stock cards cannot be picked",
         Family::Klondike,
         1,
         {{0, cardsOf({"KS"})}},
         {0, 1, 7},
         false},
        {"spider empty column takes any card",
         Family::Spider,
         1,
         {{9, cardsOf({"5S"})}},
         {9, 1, 10},
         true},
        {"spider any suit onto next rank",
         Family::Spider,
         4,
         {{9, cardsOf({"5H"})}, {10, cardsOf({"6C"})}},
         {9, 1, 10},
         true},
        {"spider run must share a suit",
         Family::Spider,
         4,
         {{9, cardsOf({"6S", "5H"})}},
         {9, 2, 10},
         false},
        {"spider foundation takes nothing",
         Family::Spider,
         1,
         {{9, cardsOf({"AS"})}},
         {9, 1, 1},
         false},
        {"freecell empty column takes any card",
         Family::FreeCell,
         0,
         {{8, cardsOf({"5S"})}},
         {8, 1, 9},
         true},
        {"freecell cell to empty cell",
         Family::FreeCell,
         0,
         {{0, cardsOf({"5S"})}},
         {0, 1, 3},
         true},
        {"freecell cell holds one card",
         Family::FreeCell,
         0,
         {{0, cardsOf({"5S"})}, {8, cardsOf({"9H"})}},
         {8, 1, 0},
         false},
        {"freecell foundation card to a cell refused",
         Family::FreeCell,
         0,
         {{4, foundationOf('S', 2)}},
         {4, 1, 0},
         false},
        {"freecell foundation card to another foundation refused",
         Family::FreeCell,
         0,
         {{4, foundationOf('S', 1)}},
         {4, 1, 5},
         false},
        {"freecell foundation card back to a column",
         Family::FreeCell,
         0,
         {{4, foundationOf('S', 2)}, {8, cardsOf({"3H"})}},
         {4, 1, 8},
         true},
        {"klondike has no cells to use",
         Family::Klondike,
         1,
         {{6, cardsOf({"3S"})}},
         {6, 1, 2},
         false},
    };
    for (const DropCase& c : cases) {
        const Game g = buildTable(c);
        // canPick is not called first, so canDrop by itself has to refuse broken runs, bad counts
        // and pile numbers out of range.
        EXPECT_EQ(g.canDrop(c.move.from, c.move.count, c.move.to), c.allowed) << c.what;
    }
}

TEST(Rules, FreeCellMaxMove) {
    // Two empty cells and one empty column (9).
    Game g = tableOf(Family::FreeCell, 0,
                     {{0, cardsOf({"KS"})},
                      {1, cardsOf({"KH"})},
                      {8, cardsOf({"QS"})},
                      {10, cardsOf({"2C"})},
                      {11, cardsOf({"3C"})},
                      {12, cardsOf({"4C"})},
                      {13, cardsOf({"5C"})},
                      {14, cardsOf({"6C"})},
                      {15, cardsOf({"7C"})}});
    // Two free cells allow 2 + 1 = 3 cards, and the empty column 9 doubles that to 6.
    EXPECT_EQ(g.maxMove(8), 6);
    // When the empty column is itself the target it cannot help as a stopover, so the limit stays
    // at 3.
    EXPECT_EQ(g.maxMove(9), 3);
    g.piles[2].cards = cardsOf({"KD"});
    g.piles[3].cards = cardsOf({"KC"});
    g.piles[9].cards = cardsOf({"9C"});
    // With all cells and columns occupied, only a single card can move.
    EXPECT_EQ(g.maxMove(8), 1);
    // The other families have no such limit; 99 is more than any run can hold.
    EXPECT_EQ(Game(Family::Klondike, 1, 1).maxMove(6), 99);
    EXPECT_EQ(Game(Family::Spider, 1, 1).maxMove(9), 99);
}

// King down to 2 is laid on a hidden 9H, so adding the ace completes the suit and triggers
// removal, scoring and a flip in one move.
TEST(Rules, SpiderRunRemovalScoresAndUndo) {
    std::vector<Card> run;
    for (const char* r : {"K", "Q", "J", "10", "9", "8", "7", "6", "5", "4", "3", "2"}) {
        run.push_back(cardOf(std::string(r) + "S"));
    }
    std::vector<Card> column = {cardOf("9H", false)};
    column.insert(column.end(), run.begin(), run.end());
    Game g = tableOf(Family::Spider, 4, {{9, column}, {10, cardsOf({"AS"})}});
    g.score = 500;
    ASSERT_TRUE(g.move({10, 1, 9}));
    EXPECT_EQ(g.score, 599);  // -1 for the move, +100 for the run
    EXPECT_EQ(g.piles[1].cards.size(), 13u);
    EXPECT_EQ(g.piles[1].cards.front().rank, 13);
    EXPECT_EQ(g.piles[1].cards.back().rank, 1);
    EXPECT_EQ(tableText(g.piles[9]), "21");  // the 9♥ below, turned up
    // The order is part of the check: the move, then the run leaving, then the card below turning
    // up.
    EXPECT_EQ(g.events,
              (std::vector<Event>{
                  {EventKind::Move, 9, 1}, {EventKind::Run, 1, -1}, {EventKind::Flip, 9, -1}}));
    // The run's Ace can be picked from the foundation and played back onto a column.
    EXPECT_TRUE(g.canPick(1, 12));
    // Index 11 would lift the 2 and the ace together, while only the top card may leave a
    // foundation.
    EXPECT_FALSE(g.canPick(1, 11));
    g.piles[11].cards = cardsOf({"2S"});
    EXPECT_TRUE(g.canDrop(1, 1, 11));
    EXPECT_TRUE(g.canDrop(1, 1, 12));  // an empty column
    // Another foundation stays closed even to a single ace.
    EXPECT_FALSE(g.canDrop(1, 1, 2));

    ASSERT_TRUE(g.undo());
    // The saved 500 comes back less one, so both the 100 for the run and the cost of the move are
    // gone.
    EXPECT_EQ(g.score, 499);  // the score before the move, less one
}

TEST(Rules, SpiderUndoCostsOneNeverBelowZero) {
    Game g(Family::Spider, 1, 1);
    ASSERT_TRUE(g.move({9, 1, 18}));  // A♠ onto 2♠
    EXPECT_EQ(g.score, 499);
    ASSERT_TRUE(g.undo());
    // The move took 500 to 499. Undo restores 500 and charges one, which gives 499 again rather
    // than 498.
    EXPECT_EQ(g.score, 499);
    // From 0, neither the move nor the undo may push the score below zero.
    g.score = 0;
    ASSERT_TRUE(g.move({9, 1, 18}));
    EXPECT_EQ(g.score, 0);
    ASSERT_TRUE(g.undo());
    EXPECT_EQ(g.score, 0);
}

TEST(Rules, SpiderDealNeedsEveryColumnFilled) {
    Game g(Family::Spider, 2, 1);
    // Key of the untouched deal, compared below with a second game of the same variant and seed
    // after its deal is undone.
    const std::string before = g.key();
    ASSERT_TRUE(g.move({9, 1, 18}));
    // Emptied by hand; the stock still has cards, so the refusal can only come from the gap.
    g.piles[12].cards.clear();  // an empty column
    g.events.clear();
    const std::size_t histBefore = g.history.size();
    EXPECT_FALSE(g.stock());
    EXPECT_EQ(g.events, (std::vector<Event>{{EventKind::NeedFill, -1, -1}}));
    // A refused deal must not add an entry, or the next undo would appear to do nothing.
    EXPECT_EQ(g.history.size(), histBefore);

    Game fresh(Family::Spider, 2, 1);
    ASSERT_TRUE(fresh.stock());
    // One card went to each of the ten columns, leaving 40 of 50.
    EXPECT_EQ(fresh.piles[0].cards.size(), 40u);
    EXPECT_EQ(fresh.moves, 1);
    EXPECT_EQ(fresh.score, 500);
    // Unlike a card move, a deal adds nothing to the seen states.
    EXPECT_TRUE(fresh.seenStates.empty());
    for (const Pile& t : fresh.tabs()) EXPECT_TRUE(t.cards.back().up);
    EXPECT_EQ(fresh.piles[9].cards.size(), 7u);
    EXPECT_EQ(fresh.events.front().t, EventKind::Deal);
    ASSERT_TRUE(fresh.undo());
    EXPECT_EQ(fresh.key(), before);
    // With no cards left the deal fails even though every column is filled.
    fresh.piles[0].cards.clear();
    EXPECT_FALSE(fresh.stock());
}

TEST(Rules, FreeCellHasNoStock) {
    Game g(Family::FreeCell, 0, 1);
    // The refusal also leaves the history empty, so there is nothing to undo.
    EXPECT_FALSE(g.stock());
    EXPECT_TRUE(g.history.empty());
}

TEST(Rules, WinStopsEverythingAndFinalScore) {
    // Klondike one card short of a win.
    Game g = tableOf(Family::Klondike, 1,
                     {{2, foundationOf('S', 13)},
                      {3, foundationOf('H', 13)},
                      {4, foundationOf('D', 13)},
                      {5, foundationOf('C', 12)},
                      {6, cardsOf({"KC"})}});
    g.score = 500;
    g.tick(5);
    EXPECT_EQ(g.time, 0);  // the clock starts with the first move
    ASSERT_TRUE(g.move({6, 1, 5}));
    EXPECT_TRUE(g.won);
    EXPECT_EQ(g.events.back().t, EventKind::Win);
    g.time = 100.3;
    // The last king earned the usual 10 for a foundation move; the time bonus is not part of
    // score.
    EXPECT_EQ(g.score, 510);
    // Set back to a round number so that the bonus stands out: 2999 - 500 = 2499.
    g.score = 500;
    EXPECT_EQ(g.finalScore(), 2999);
    g.tick(1);
    // The clock stops at the win, so the extra second is ignored.
    EXPECT_DOUBLE_EQ(g.time, 100.3);
    // Undo is refused although the winning move was recorded; a won game accepts no further
    // action.
    EXPECT_FALSE(g.undo());
    EXPECT_FALSE(g.stock());
    EXPECT_FALSE(g.move({5, 1, 6}));

    Game fc = tableOf(Family::FreeCell, 0,
                      {{4, foundationOf('S', 13)},
                       {5, foundationOf('H', 13)},
                       {6, foundationOf('D', 13)},
                       {7, foundationOf('C', 12)},
                       {0, cardsOf({"KC"})}});
    ASSERT_TRUE(fc.move({0, 1, 7}));
    EXPECT_TRUE(fc.won);
    fc.score = 520;
    fc.time = 800;
    // After 800 seconds the bonus is used up, and it must not turn negative and eat into the
    // score.
    EXPECT_EQ(fc.finalScore(), 520);
    fc.time = 10;
    // At 10 seconds the bonus is 2960, added on top of the 520.
    EXPECT_EQ(fc.finalScore(), 520 + 2960);

    Game unfinished(Family::Klondike, 1, 1);
    unfinished.score = 30;
    unfinished.time = 10;
    EXPECT_EQ(unfinished.finalScore(), 30);  // no bonus before the win
}

TEST(Rules, TickRunsOnlyForward) {
    Game g(Family::Klondike, 1, 1);
    // Any recorded action starts the clock; without this draw the ticks below would be ignored.
    g.stock();
    g.tick(0.05);
    g.tick(-3);
    // Adding NaN even once would leave the time NaN for good, so it has to be dropped like a
    // negative step.
    g.tick(std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(g.time, 0.05);
}

TEST(History, EntryTextIsTheCompactJsonOfTheState) {
    Game g(Family::Spider, 2, 7);
    g.moves = 3;
    g.score = 498;
    g.recycles = 0;
    // ordered_json keeps the insertion order, so the keys must be added as p, m, s, r for the
    // texts to match.
    nlohmann::ordered_json entry;
    entry["p"] = pilesJson(g.piles);
    entry["m"] = 3;
    entry["s"] = 498;
    entry["r"] = 0;
    EXPECT_EQ(historyEntryText(g.piles, 3, 498, 0), entry.dump());
    // Pins the start of the text as a literal, independently of the JSON library's output above.
    EXPECT_EQ(
        historyEntryText(g.piles, 3, 498, 0).rfind(R"({"p":[{"kind":"stock","cards":[{"id":)", 0),
        0u);
}

TEST(History, KeepsTheNewest400) {
    Game g(Family::Klondike, 1, 1);
    // No card leaves stock and waste here, so draws and recycles can go on without end and all 450
    // calls succeed.
    for (int i = 0; i < 450; ++i) ASSERT_TRUE(g.stock());
    EXPECT_EQ(g.history.size(), Game::kMaxHistory);
    int undone = 0;
    while (g.undo()) ++undone;
    EXPECT_EQ(undone, 400);
    // Undo sets the count to the saved value plus one each time instead of adding up: 50 + 1, not
    // 450 + 400.
    EXPECT_EQ(g.moves, 51);  // the oldest kept entry is the state after 50 actions
}

}  // namespace
}  // namespace drelko::engine
