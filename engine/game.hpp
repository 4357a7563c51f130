#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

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

// One step of a winning line as the Klondike solver reports it: press the stock, or move
// `count` cards from pile `from` to pile `to` (kFound: whichever foundation takes the card).
struct SolverStep {
    static constexpr int kFound = -1;
    bool stock = false;
    int from = 0;
    int count = 0;
    int to = kFound;

    friend bool operator==(const SolverStep&, const SolverStep&) = default;
};

// What a hint proposes: a move, a press on the stock, or nothing.
struct Hint {
    enum class Kind : std::uint8_t { None, Stock, Move };
    Kind kind = Kind::None;
    Move move;

    static Hint none() { return {}; }
    static Hint stock() { return {Kind::Stock, {}}; }
    static Hint of(const Move& m) { return {Kind::Move, m}; }
    friend bool operator==(const Hint&, const Hint&) = default;
};

class Game;
using SolverHook = std::function<std::optional<SolverStep>(const Game&)>;

// The state of one game and its rules. Fields are public: the controller, the renderer and the
// advice read them directly; only the operations below change them.
class Game {
  public:
    static constexpr std::size_t kMaxHistory = 400;
    static constexpr std::size_t kSnapshotHistory = 80;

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
    std::deque<std::string> hist;
    std::optional<std::string> daily;
    std::optional<Move> last;
    std::unordered_set<std::string> seen;
    std::vector<Event> events;

    // Class-wide: how hints reach the Klondike solver. Empty until the controller installs it.
    static SolverHook solver;

    // --- piles ---
    std::span<const Pile> tabs() const;
    PileRange idx(PileKind kind) const;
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

    // --- move advice ---
    // Legal moves, best first (stable by weight), without reversals of the last move and
    // without the ones not worth proposing.
    std::vector<Move> legalMoves() const;
    // Records the current state as seen when nothing was seen yet; otherwise changes nothing.
    Hint hint();
    // The pile the run starting at card i of pile p should go to, or -1.
    int bestTarget(int p, int i) const;
    // Single cards that may go home now, at most one per source pile, in source pile order.
    std::vector<Move> autoMoves(bool force = false) const;
    bool canFinish() const;

    // A scratch copy for look-ahead: same table, fresh counters, nothing recorded.
    Game light() const;

    // --- snapshots ---
    nlohmann::ordered_json snapshot() const;
    // A game rebuilt from a snapshot record, or none when the record does not describe a
    // possible table of its family. Never throws.
    static std::optional<Game> restore(const nlohmann::ordered_json& s);
    static std::optional<Game> restore(std::string_view snapshotText);
    static std::optional<Game> restore(const std::string& snapshotText) {
        return restore(std::string_view(snapshotText));
    }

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

    // Scratch copies neither keep history nor track seen states: nothing ever reads them.
    bool recording_ = true;
};

// Rounds halves up, as the score bonus does (2498.5 gives 2499).
int roundHalfUp(double x);

}  // namespace drelko::engine
