#pragma once

#include <algorithm>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/card.hpp"
#include "engine/event.hpp"
#include "engine/modes.hpp"
#include "engine/seed.hpp"

namespace drelko::engine {

// A contiguous block of pile indices (all piles of one kind).
struct PileRange {
    int first = 0;
    int count = 0;

    struct Iterator {
        int i;
        int operator*() const { return i; }
        Iterator& operator++() { return ++i, *this; }
        bool operator!=(const Iterator& o) const { return i != o.i; }
    };
    Iterator begin() const { return {first}; }
    Iterator end() const { return {first + count}; }
    bool contains(int p) const { return p >= first && p < first + count; }
    bool empty() const { return count == 0; }
};

// The state of one game and its rules. Fields are public: the controller, the renderer and the
// advice read them directly; only the operations below change them.
class Game {
  public:
    static constexpr std::size_t kMaxHistory = 400;
    static constexpr std::size_t kSnapshotHistory = 80;
    // Moves, score and recycles stop here: far past any game a person plays (a move a second
    // for three years), and far enough below the int range that no step can overflow them.
    static constexpr int kMaxCount = 100'000'000;
    // The game clock stops at ten years.
    static constexpr double kMaxTime = 315'360'000.0;

    // Deals at once; `variant` must be one the family is played with.
    Game(Family mode, int variant, Seed seed);

    Family mode;
    int variant;
    Seed seed;
    Piles piles;
    int moves = 0;
    int score = 0;
    double time = 0;
    int recycles = 0;
    bool won = false;
    // The undo history: the text of the state before each action, oldest first.
    std::deque<std::string> history;
    std::optional<std::string> daily;
    std::optional<Move> last;
    // Keys of the states a hint has seen in this game.
    std::unordered_set<std::string> seenStates;
    std::vector<Event> events;

    // A game of that deal with no card dealt yet: the base a stored table is restored onto.
    static Game undealt(Family mode, int variant, Seed seed);

    // --- piles ---
    std::span<const Pile> tabs() const;
    PileRange pileRange(PileKind kind) const;
    static const Card* top(const Pile& pile);
    const PileLayout& layout() const { return pileLayout(mode); }
    bool isKind(int p, PileKind kind) const;

    // --- rules ---
    bool canPick(int p, int i) const;
    int maxMove(int to) const;
    bool canDrop(int from, int count, int to) const;
    bool move(const Move& m, bool skipHistory = false);
    bool stock();
    bool undo();
    void tick(double seconds);
    int finalScore() const;
    std::string key() const;
    void save();

    // A scratch copy for look-ahead: same table, fresh counters, nothing recorded.
    Game light() const;

    std::vector<Event> takeEvents() { return std::exchange(events, {}); }

  private:
    struct NoDeal {};
    Game(Family mode, int variant, Seed seed, NoDeal);

    void deal();
    void afterMove(int from, int to);
    void checkRun(int p);
    void checkWin();
    bool stockKlondike();
    bool stockSpider();
    void scoreDown(int amount) { score = score > amount ? score - amount : 0; }
    // Adds a small step to a counter, stopping at kMaxCount.
    static void countUp(int& counter, int step) { counter = std::min(counter + step, kMaxCount); }

    // Scratch copies neither keep history nor track seen states: nothing ever reads them.
    bool recording_ = true;
};

// Rounds halves up, as the score bonus does (2498.5 gives 2499).
int roundHalfUp(double x);

}  // namespace drelko::engine
