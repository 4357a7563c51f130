#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/search_budget.hpp"
#include "engine/visited_set.hpp"

namespace drelko::engine {

// How a depth-first search ended: on a won position, after entering every position its moves
// reach (or more than its cap), or when its budget said stop.
enum class DepthFirstEnd : std::uint8_t { Won, Exhausted, Stopped };

// Depth first from a start over the moves `Rules` generates, remembering every position it
// entered by its signature, so that running out of positions means none of them is won. `Rules`
// gives the `Position`, `Move` and `Key` (the signature's buffer) types and:
//   void settle(Position&) const             the automatic moves, after the start and each move
//   bool won(const Position&) const
//   void generate(const Position&, std::vector<Move>&) const
//   void apply(Position&, const Move&) const
//   std::size_t signature(const Position&, Key&) const   the signature's length in the key
// Each frame of the path holds its position and a range of a shared pool of moves, so the
// search allocates once the pool has grown to the deepest path.
template <class Rules>
class DepthFirstSearch {
  public:
    using Position = typename Rules::Position;
    using Move = typename Rules::Move;

    explicit DepthFirstSearch(Rules rules) : rules_(std::move(rules)) {}

    // `cap`: past this many positions the search ends as if it had run out of them.
    DepthFirstEnd run(const Position& start, BudgetWatch& watch, std::size_t cap = SIZE_MAX) {
        path_.clear();
        Position root = start;
        rules_.settle(root);
        if (rules_.won(root)) return DepthFirstEnd::Won;
        visited_.clear(1 << 16);
        remember(root);
        frames_.push_back({root, 0, 0, {}});
        expand();
        while (!frames_.empty()) {
            if (visited_.size() > cap) return DepthFirstEnd::Exhausted;
            if (!watch.allows(visited_.size(), bytes())) return DepthFirstEnd::Stopped;
            Frame& f = frames_.back();
            if (f.next == f.end) {
                frames_.pop_back();
                if (!frames_.empty()) pool_.resize(frames_.back().end);
                continue;
            }
            const Move m = pool_[f.next++];
            Position child = f.pos;
            rules_.apply(child, m);
            rules_.settle(child);
            if (rules_.won(child)) {
                for (std::size_t k = 1; k < frames_.size(); ++k) path_.push_back(frames_[k].entry);
                path_.push_back(m);
                return DepthFirstEnd::Won;
            }
            if (!remember(child)) continue;
            frames_.push_back({child, 0, 0, m});
            expand();
        }
        return DepthFirstEnd::Exhausted;
    }

    std::size_t positions() const { return visited_.size(); }
    // After a win: the searched moves from the start, without the automatic moves around them.
    const std::vector<Move>& path() const { return path_; }
    const Rules& rules() const { return rules_; }

  private:
    struct Frame {
        Position pos;
        std::uint32_t next;
        std::uint32_t end;
        Move entry;
    };

    // Generates the top frame's moves into the pool.
    void expand() {
        Frame& f = frames_.back();
        rules_.generate(f.pos, scratch_);
        f.next = static_cast<std::uint32_t>(pool_.size());
        pool_.insert(pool_.end(), scratch_.begin(), scratch_.end());
        f.end = static_cast<std::uint32_t>(pool_.size());
    }

    bool remember(const Position& p) {
        const std::size_t n = rules_.signature(p, key_);
        return visited_.insert({key_.data(), n});
    }

    std::size_t bytes() const {
        return visited_.bytes() + frames_.capacity() * sizeof(Frame) +
               pool_.capacity() * sizeof(Move);
    }

    Rules rules_;
    VisitedSet visited_;
    std::vector<Frame> frames_;
    std::vector<Move> pool_;
    std::vector<Move> scratch_;
    std::vector<Move> path_;
    typename Rules::Key key_{};
};

}  // namespace drelko::engine
