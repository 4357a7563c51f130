#include "engine/freecell_solver.hpp"

#include <algorithm>
#include <optional>
#include <queue>

#include "engine/depth_first_search.hpp"
#include "engine/freecell_position.hpp"
#include "engine/seen_hashes.hpp"

namespace drelko::engine {

namespace {

using Kind = FreeCellMove::Kind;
using Signature = std::array<std::uint8_t, freecell::kMaxSignature>;

constexpr int kFirstFoundation = 4;
constexpr int kFirstColumn = 8;
constexpr std::uint32_t kNone = 0xFFFFFFFF;

// The quick searches give way to the exhaustive one after this many positions between them: a
// deal they have not solved by then is rarely solved by going on.
constexpr std::size_t kQuickPositions = 200'000;

// Three ways of weighing a position, each of which solves deals where the others stall (see
// freecell::Estimate for the order of the weights). Measured on fresh deals: any one alone
// leaves about 2 % unsolved after 40 000 positions; taking turns, the three solve nearly all
// within 30 000 between them.
constexpr std::array<freecell::Estimate, 3> kEstimates{{
    {6, 2, 2, 2, 4, 0},
    {8, 4, 1, 2, 2, 2},
    {8, 2, 0, 4, 8, 2},
}};
constexpr std::size_t kFirstSlice = 2000;

// Won: a win was found. Exhausted: no position is left to try. Paused: a quick search used up its
// turn and can go on. Stopped: the budget ran out or the search was cancelled.
enum class Outcome : std::uint8_t { Won, Exhausted, Paused, Stopped };

// Carries a line of search moves out on a scratch copy of the game. Empty when a move is refused
// (a fault of the search) or the line does not end won.
std::vector<Move> tableLine(const Game& game, const std::vector<FreeCellMove>& moves) {
    Game g = game.light();
    std::vector<Move> out;
    const auto home = [&g](int from) {
        for (int f : g.pileRange(PileKind::Found)) {
            if (g.canDrop(from, 1, f)) return f;
        }
        return -1;
    };
    for (const FreeCellMove& m : moves) {
        Move mv;
        switch (m.kind) {
            case Kind::ColumnHome:
                mv = {kFirstColumn + m.from, 1, home(kFirstColumn + m.from)};
                break;
            case Kind::CellHome:
                mv = {m.from, 1, home(m.from)};
                break;
            case Kind::ColumnToColumn:
                mv = {kFirstColumn + m.from, m.count, kFirstColumn + m.to};
                break;
            case Kind::ColumnToCell:
                mv = {kFirstColumn + m.from, 1, m.to};
                break;
            case Kind::CellToColumn:
                mv = {m.from, 1, kFirstColumn + m.to};
                break;
            case Kind::HomeToColumn:
                mv = {-1, 1, kFirstColumn + m.to};
                for (int f = kFirstFoundation; f < kFirstFoundation + 4; ++f) {
                    const auto& cards = g.piles[static_cast<std::size_t>(f)].cards;
                    if (!cards.empty() && cards.front().suit == m.from) mv.from = f;
                }
                break;
        }
        if (!g.move(mv, true)) return {};
        out.push_back(mv);
    }
    if (!g.won) return {};
    return out;
}

// Replays searched moves from the start with the automatic moves the search made around them.
template <typename AutoHome>
std::vector<FreeCellMove> fullLine(FreeCellPosition p, const std::vector<FreeCellMove>& path,
                                   AutoHome autoHome) {
    std::vector<FreeCellMove> all;
    autoHome(p, &all);
    for (const FreeCellMove& m : path) {
        freecell::apply(p, m);
        all.push_back(m);
        autoHome(p, &all);
    }
    return all;
}

// Expanded positions, packed to the 68 bytes of their cards (foundations, cells, column lengths,
// then the columns' cards one after another) and kept in blocks, so that keeping more never
// copies the ones kept already.
class KeptPositions {
  public:
    using Packed = std::array<std::uint8_t, 68>;

    std::uint32_t add(const FreeCellPosition& p) {
        if (blocks_.empty() || blocks_.back().size() == kBlock) {
            blocks_.emplace_back().reserve(kBlock);
        }
        Packed& out = blocks_.back().emplace_back();
        std::size_t n = 0;
        for (const std::uint8_t h : p.found) out[n++] = h;
        for (const CardCode c : p.cells) out[n++] = c;
        for (const auto& col : p.cols) out[n++] = col.size;
        for (const auto& col : p.cols) {
            for (std::size_t k = 0; k < col.size; ++k) out[n++] = col[k];
        }
        return size_++;
    }

    FreeCellPosition operator[](std::uint32_t i) const {
        const Packed& in = blocks_[i / kBlock][i % kBlock];
        FreeCellPosition p;
        std::size_t n = 0;
        for (std::uint8_t& h : p.found) h = in[n++];
        for (CardCode& c : p.cells) c = in[n++];
        for (auto& col : p.cols) col.size = in[n++];
        for (auto& col : p.cols) {
            for (std::size_t k = 0; k < col.size; ++k) col.codes[k] = in[n++];
        }
        return p;
    }

    std::size_t bytes() const { return blocks_.size() * kBlock * sizeof(Packed); }

  private:
    static constexpr std::uint32_t kBlock = 1024;
    std::vector<std::vector<Packed>> blocks_;
    std::uint32_t size_ = 0;
};

// Best first by estimated distance, over the quick move set with the bold automatic moves; it
// can be stopped and taken up again. Its wins are real; running out of positions proves nothing.
//
// Only positions it expands are kept whole; every other one is a parent, a move and a hash, and
// is rebuilt from its parent when its turn comes. Most positions a search generates are never
// expanded.
class QuickSearch {
  public:
    QuickSearch(const FreeCellPosition& start, const freecell::Estimate& estimate)
        : estimate_(estimate) {
        FreeCellPosition root = start;
        freecell::autoHomeQuick(root);
        seen_.clear();
        seen_.insert(hashOf(root));
        nodes_.push_back({kNone, {}, kNone});
        if (freecell::won(root)) {
            outcome_ = Outcome::Won;
            return;
        }
        open_.push({freecell::distance(root, estimate_), 0});
        expandedRoot_ = root;
    }

    // Goes on until `more` further positions are generated (Paused), a win is found, no position
    // is left or the watch calls a stop. `others` and `othersBytes` are what the searches taking
    // turns with this one hold, counted against the same budget.
    Outcome advance(std::size_t more, BudgetWatch& watch, std::size_t others,
                    std::size_t othersBytes) {
        if (outcome_) return *outcome_;
        const std::size_t until = seen_.size() + more;
        while (!open_.empty()) {
            if (seen_.size() >= until) return Outcome::Paused;
            if (!watch.allows(others + seen_.size(), othersBytes + bytes())) {
                return Outcome::Stopped;
            }
            const std::uint32_t at = open_.top().node;
            open_.pop();
            const FreeCellPosition pos = rebuild(at);
            nodes_[at].kept = kept_.add(pos);
            freecell::quickMoves(pos, moves_);
            for (const FreeCellMove& m : moves_) {
                FreeCellPosition child = pos;
                freecell::apply(child, m);
                freecell::autoHomeQuick(child);
                if (freecell::won(child)) {
                    winningPath(at, m);
                    return *(outcome_ = Outcome::Won);
                }
                if (!seen_.insert(hashOf(child))) continue;
                const auto index = static_cast<std::uint32_t>(nodes_.size());
                nodes_.push_back({at, m, kNone});
                open_.push({freecell::distance(child, estimate_), index});
            }
        }
        return *(outcome_ = Outcome::Exhausted);
    }

    std::size_t positions() const { return seen_.size(); }
    std::size_t bytes() const {
        return seen_.bytes() + nodes_.capacity() * sizeof(Node) + kept_.bytes() +
               open_.size() * sizeof(Open) * 2;
    }

    // The searched moves from the start to the win.
    const std::vector<FreeCellMove>& path() const { return path_; }

  private:
    struct Node {
        std::uint32_t parent;
        FreeCellMove move;   // the move that led here from the parent
        std::uint32_t kept;  // where the position is kept once expanded
    };
    struct Open {
        int distance;
        std::uint32_t node;
        // Nearest first; among equals the newest, which keeps the search going deep.
        bool operator<(const Open& o) const {
            return distance != o.distance ? distance > o.distance : node < o.node;
        }
    };

    static std::uint64_t hashOf(const FreeCellPosition& p) { return freecell::positionHash(p); }

    FreeCellPosition rebuild(std::uint32_t n) const {
        const Node& node = nodes_[n];
        if (node.parent == kNone) return expandedRoot_;
        FreeCellPosition p = kept_[nodes_[node.parent].kept];
        freecell::apply(p, node.move);
        freecell::autoHomeQuick(p);
        return p;
    }

    void winningPath(std::uint32_t parent, const FreeCellMove& last) {
        path_.assign(1, last);
        for (std::uint32_t n = parent; nodes_[n].parent != kNone; n = nodes_[n].parent) {
            path_.push_back(nodes_[n].move);
        }
        std::reverse(path_.begin(), path_.end());
    }

    freecell::Estimate estimate_;
    std::optional<Outcome> outcome_;
    FreeCellPosition expandedRoot_;
    SeenHashes seen_;
    std::vector<Node> nodes_;
    KeptPositions kept_;
    std::priority_queue<Open> open_;
    std::vector<FreeCellMove> moves_;
    std::vector<FreeCellMove> path_;
};

// Every move the rules allow, with only the automatic moves that never lose a win, for the
// depth-first search: when it runs out of positions, no sequence of legal moves wins.
struct ExactRules {
    using Position = FreeCellPosition;
    using Move = FreeCellMove;
    using Key = Signature;

    void settle(Position& p) const { freecell::autoHomeExact(p); }
    bool won(const Position& p) const { return freecell::won(p); }
    void generate(const Position& p, std::vector<Move>& out) const { freecell::exactMoves(p, out); }
    void apply(Position& p, const Move& m) const { freecell::apply(p, m); }
    std::size_t signature(const Position& p, Key& key) const { return freecell::signature(p, key); }
};

FreeCellVerdict winnable(const Game& game, std::size_t positions, std::vector<FreeCellMove> all) {
    std::vector<Move> line = tableLine(game, all);
    // A line the table refuses would be a fault of the search: say nothing rather than
    // something wrong.
    if (line.empty()) return {Verdict::Unknown, positions, {}};
    return {Verdict::Winnable, positions, std::move(line)};
}

}  // namespace

FreeCellVerdict freeCellVerdict(const Game& game, const SearchBudget& budget) {
    const std::optional<FreeCellPosition> start = freecell::positionOf(game);
    if (!start) return {};
    if (freecell::won(*start)) return {Verdict::Winnable, 0, {}};
    BudgetWatch watch(budget);
    if (!watch.pollNow()) return {};

    std::size_t positions = 0;
    {
        std::vector<QuickSearch> quick;
        for (const freecell::Estimate& e : kEstimates) quick.emplace_back(*start, e);
        const std::size_t cap = std::min(kQuickPositions, budget.maxPositions);
        // The searches take turns, each turn twice as long as the one before, so that a deal
        // one of them solves early costs little more than that one alone.
        for (std::size_t slice = kFirstSlice, total = 0; total < cap; slice *= 2) {
            bool going = false;
            for (QuickSearch& q : quick) {
                total = 0;
                std::size_t held = 0;
                for (const QuickSearch& x : quick) {
                    total += x.positions();
                    held += x.bytes();
                }
                if (total >= cap) break;
                const Outcome o = q.advance(std::min(slice, cap - total), watch,
                                            total - q.positions(), held - q.bytes());
                if (o == Outcome::Won) {
                    for (const QuickSearch& x : quick) positions += x.positions();
                    return winnable(game, positions,
                                    fullLine(*start, q.path(), [](FreeCellPosition& p, auto* done) {
                                        freecell::autoHomeQuick(p, done);
                                    }));
                }
                if (o == Outcome::Paused) going = true;
                if (o == Outcome::Stopped) {
                    for (const QuickSearch& x : quick) positions += x.positions();
                    return {Verdict::Unknown, positions, {}};
                }
            }
            if (!going) break;
        }
        for (const QuickSearch& x : quick) positions += x.positions();
    }
    DepthFirstSearch<ExactRules> exact({});
    const DepthFirstEnd o = exact.run(*start, watch);
    positions += exact.positions();
    switch (o) {
        case DepthFirstEnd::Won:
            return winnable(game, positions,
                            fullLine(*start, exact.path(), [](FreeCellPosition& p, auto* done) {
                                freecell::autoHomeExact(p, done);
                            }));
        case DepthFirstEnd::Exhausted:
            return {Verdict::Lost, positions, {}};
        case DepthFirstEnd::Stopped:
            break;
    }
    return {Verdict::Unknown, positions, {}};
}

}  // namespace drelko::engine
