#include "engine/solver.hpp"

#include <algorithm>
#include <atomic>
#include <optional>
#include <system_error>
#include <thread>

#include "engine/fnv1a32.hpp"
#include "engine/solver_state.hpp"
#include "engine/visited_set.hpp"

namespace drelko::engine {

namespace {

constexpr int kColumns = 7;
constexpr int kFirstColumnPile = 6;
constexpr int kWastePile = 1;

enum class StepKind : std::uint8_t {
    HomeFromColumn,
    HomeFromWaste,
    ColumnToColumn,
    WasteToColumn,
    Stock
};

// One successor of a position: enough to carry it out, take it back and name it as a step.
struct Successor {
    StepKind kind;
    std::uint8_t from = 0;   // source column
    std::uint8_t start = 0;  // first face-up position of the moved run
    std::uint8_t to = 0;     // target column
    std::uint8_t count = 1;  // cards moved
};

// What taking a successor back needs beyond the successor itself.
struct Undo {
    bool exposed = false;    // the source column's face-down top was turned up
    CardCode card = 0;       // the card sent home
    std::uint8_t drawn = 0;  // cards drawn from the stock; 0 for a recycle
};

struct Frame {
    std::uint32_t next;  // the next successor of this position to try, in the shared pool
    std::uint32_t end;
    Successor entry;  // the move that led into this position, and how to take it back
    Undo entryUndo;
};

bool canGoHome(const SolverState& s, CardCode card) {
    return s.found[static_cast<std::size_t>(codeSuit(card))] + 1 == codeRank(card);
}

SolverStep stepOf(const Successor& m) {
    switch (m.kind) {
        case StepKind::HomeFromColumn:
            return {false, kFirstColumnPile + m.from, 1, SolverStep::kFound};
        case StepKind::HomeFromWaste:
            return {false, kWastePile, 1, SolverStep::kFound};
        case StepKind::ColumnToColumn:
            return {false, kFirstColumnPile + m.from, m.count, kFirstColumnPile + m.to};
        case StepKind::WasteToColumn:
            return {false, kWastePile, 1, kFirstColumnPile + m.to};
        case StepKind::Stock:
            break;
    }
    return {true, 0, 0, SolverStep::kFound};
}

// The depth-first search, carried out on one mutable position: each successor is applied,
// explored and taken back, which visits positions in exactly the order of a stack of copies.
class Searcher {
  public:
    // `stop`, when given, is polled now and then: once it holds a number below `self`, the
    // search gives up (its answer no longer matters to the caller).
    SearchResult run(const SolverState& start, int limit, int draw,
                     const std::atomic<int>* stop = nullptr, int self = 0) {
        s_ = start;
        draw_ = std::max(1, draw);
        properRuns_ = hasProperRuns(s_);
        prefixDirty_ = true;
        downLeft_ = 0;
        for (const CodeList& d : s_.down) downLeft_ += d.size;
        if (downLeft_ == 0) return {true, std::nullopt, 0};
        visited_.clear(static_cast<std::size_t>(std::min(limit, 1 << 20)) + 1);
        pool_.clear();
        frames_.clear();

        int expanded = 0;
        visited_.insert(signature());
        if (++expanded > limit) return {false, std::nullopt, limit};
        frames_.push_back({0, 0, {}, {}});
        frames_.back().end = generate();

        while (!frames_.empty()) {
            Frame& f = frames_.back();
            if (f.next == f.end) {
                const Frame done = f;
                frames_.pop_back();
                if (!frames_.empty()) {
                    // The finished position's successors sat after its parent's in the pool.
                    pool_.resize(frames_.back().end);
                    takeBack(done.entry, done.entryUndo);
                }
                continue;
            }
            const Successor m = pool_[f.next++];
            const Undo u = apply(m);
            if (downLeft_ == 0) {
                const Successor& first = frames_.size() > 1 ? frames_[1].entry : m;
                return {true, stepOf(first), expanded};
            }
            if (!visited_.insert(signature())) {
                takeBack(m, u);
                continue;
            }
            if (++expanded > limit) return {false, std::nullopt, limit};
            if (stop && (expanded & 511) == 0 && stop->load(std::memory_order_relaxed) < self) {
                return {false, std::nullopt, expanded};
            }
            const auto begin = static_cast<std::uint32_t>(pool_.size());
            const std::uint32_t end = generate();
            frames_.push_back({begin, end, m, u});
        }
        return {false, std::nullopt, expanded};
    }

  private:
    // The signature's equivalence in bytes: foundation heights and face-down counts written as
    // their decimal digits run together (so heights 1,13 and 11,3 read the same, as in the
    // text), then the face-up codes column by column, the stock count and the waste's codes.
    std::span<const std::uint8_t> signature() {
        // The heights-and-counts part changes only when a card goes home or turns up, so it is
        // kept ready and rebuilt only then.
        if (prefixDirty_) rebuildPrefix();
        std::memcpy(key_.data(), prefix_.data(), prefix_.size());
        std::size_t n = prefixLength_;
        // Fixed-size copies (cheaper than sized ones); the key buffer has room for the excess.
        for (const CodeList& u : s_.up) {
            if (u.size <= 16) {
                std::memcpy(key_.data() + n, u.codes.data(), 16);
            } else {
                std::memcpy(key_.data() + n, u.codes.data(), u.size);
            }
            n += u.size;
            key_[n++] = 0;
        }
        key_[n++] = s_.stock.size;
        if (s_.waste.size <= 24) {
            std::memcpy(key_.data() + n, s_.waste.codes.data(), 24);
        } else {
            std::memcpy(key_.data() + n, s_.waste.codes.data(), s_.waste.size);
        }
        n += s_.waste.size;
        return {key_.data(), n};
    }

    // The face-up positions a run may be moved from, ascending: the whole face-up part (unless
    // it is a King-led part with nothing under it, which is never moved), and any split whose
    // uncovered card could go home at once.
    struct Starts {
        std::array<int, 5> at{};
        int count = 0;
        const int* begin() const { return at.data(); }
        const int* end() const { return at.data() + count; }
    };

    Starts runStarts(const CodeList& up, bool hasDown) const {
        Starts out;
        if (up.empty()) return out;
        if (hasDown || codeRank(up[0]) != 13) out.at[out.count++] = 0;
        if (up.size < 2) return out;
        if (!properRuns_) {
            for (int n = 1; n < up.size; ++n) {
                if (canGoHome(s_, up[static_cast<std::size_t>(n - 1)])) out.at[out.count++] = n;
                if (out.count == static_cast<int>(out.at.size())) break;
            }
            return out;
        }
        // In a proper run the card of rank r sits at (first rank - r): look up only the four
        // cards that could go home.
        const int firstRank = codeRank(up[0]);
        for (int suit = 0; suit < 4; ++suit) {
            const int k = firstRank - (s_.found[static_cast<std::size_t>(suit)] + 1);
            if (k >= 0 && k < up.size - 1 && codeSuit(up[static_cast<std::size_t>(k)]) == suit &&
                canGoHome(s_, up[static_cast<std::size_t>(k)])) {
                // Keep ascending order: insertion into a list of at most five.
                int i = out.count++;
                while (i > 0 && out.at[static_cast<std::size_t>(i - 1)] > k + 1) {
                    out.at[static_cast<std::size_t>(i)] = out.at[static_cast<std::size_t>(i - 1)];
                    --i;
                }
                out.at[static_cast<std::size_t>(i)] = k + 1;
            }
        }
        return out;
    }

    // Whether every column's face-up part is a run down in alternating colours, as it always is
    // in play; moves keep it so.
    static bool hasProperRuns(const SolverState& s) {
        for (const CodeList& up : s.up) {
            for (std::size_t k = 1; k < up.size; ++k) {
                if (codeRank(up[k]) + 1 != codeRank(up[k - 1]) ||
                    codeIsRed(up[k]) == codeIsRed(up[k - 1])) {
                    return false;
                }
            }
        }
        return true;
    }

    // The heights run together as decimal text, and likewise the counts. A run of digits is
    // told apart from another exactly by its length and its value, so those two numbers stand
    // for the digits of the position's signature text: heights 1,13 and 11,3 both give "113",
    // that is 113 in three digits.
    void rebuildPrefix() {
        const auto digitsOf = [](auto values, std::uint64_t& value, std::uint8_t& length) {
            value = 0;
            length = 0;
            for (const std::uint8_t v : values) {
                const bool two = v >= 10;
                value = value * (two ? 100u : 10u) + v;
                length = static_cast<std::uint8_t>(length + (two ? 2 : 1));
            }
        };
        std::array<std::uint8_t, 7> downCounts{};
        for (std::size_t c = 0; c < downCounts.size(); ++c) downCounts[c] = s_.down[c].size;
        std::uint64_t foundValue = 0;
        std::uint64_t downValue = 0;
        std::uint8_t foundLength = 0;
        std::uint8_t downLength = 0;
        digitsOf(s_.found, foundValue, foundLength);
        digitsOf(downCounts, downValue, downLength);
        std::memcpy(prefix_.data(), &foundValue, 8);
        std::memcpy(prefix_.data() + 8, &downValue, 8);
        prefix_[16] = foundLength;
        prefix_[17] = downLength;
        prefixLength_ = 18;
        prefixDirty_ = false;
    }

    // Appends the position's successors to the pool in the search's order; returns the end.
    std::uint32_t generate() {
        // To a foundation: column tops, then the waste's top.
        for (int c = 0; c < kColumns; ++c) {
            const CodeList& up = s_.up[static_cast<std::size_t>(c)];
            if (!up.empty() && canGoHome(s_, up.back())) {
                pool_.push_back({StepKind::HomeFromColumn, static_cast<std::uint8_t>(c), 0, 0, 1});
            }
        }
        if (!s_.waste.empty() && canGoHome(s_, s_.waste.back())) {
            pool_.push_back({StepKind::HomeFromWaste, 0, 0, 0, 1});
        }
        // For every card, the columns it fits on, in column order. Columns with face-down cards
        // but no face-up card take nothing.
        std::array<std::uint8_t, 64> fitCount{};
        std::array<std::array<std::uint8_t, kColumns>, 64> fitColumns;
        for (int a = 0; a < kColumns; ++a) {
            const CodeList& up = s_.up[static_cast<std::size_t>(a)];
            const auto add = [&](int code) {
                fitColumns[static_cast<std::size_t>(code)]
                          [fitCount[static_cast<std::size_t>(code)]++] =
                              static_cast<std::uint8_t>(a);
            };
            if (!up.empty()) {
                const CardCode top = up.back();
                const int rank = codeRank(top) - 1;
                if (rank < 1) continue;
                // The opposite colour's two suits: black 0 and 3, red 1 and 2.
                if (codeIsRed(top)) {
                    add(0 * 16 + rank), add(3 * 16 + rank);
                } else {
                    add(1 * 16 + rank), add(2 * 16 + rank);
                }
            } else if (s_.down[static_cast<std::size_t>(a)].empty()) {
                for (int suit = 0; suit < 4; ++suit) add(suit * 16 + 13);
            }
        }
        const auto isEmptyColumn = [this](int a) {
            return s_.up[static_cast<std::size_t>(a)].empty() &&
                   s_.down[static_cast<std::size_t>(a)].empty();
        };
        // Column to column.
        for (int t = 0; t < kColumns; ++t) {
            const CodeList& up = s_.up[static_cast<std::size_t>(t)];
            const bool hasDown = !s_.down[static_cast<std::size_t>(t)].empty();
            for (int n : runStarts(up, hasDown)) {
                const CardCode first = up[static_cast<std::size_t>(n)];
                const auto& targets = fitColumns[first];
                for (std::uint8_t k = 0; k < fitCount[first]; ++k) {
                    const int a = targets[k];
                    if (a == t) continue;
                    const bool intoEmpty = isEmptyColumn(a);
                    if (intoEmpty && n == 0 && !hasDown) continue;
                    pool_.push_back({StepKind::ColumnToColumn, static_cast<std::uint8_t>(t),
                                     static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(a),
                                     static_cast<std::uint8_t>(up.size - n)});
                    if (intoEmpty) break;  // one empty column stands for all
                }
            }
        }
        // Waste to column.
        if (!s_.waste.empty()) {
            const CardCode x = s_.waste.back();
            for (std::uint8_t k = 0; k < fitCount[x]; ++k) {
                const int n = fitColumns[x][k];
                pool_.push_back({StepKind::WasteToColumn, 0, 0, static_cast<std::uint8_t>(n), 1});
                if (isEmptyColumn(n)) break;
            }
        }
        // The stock: draw, or turn the waste over.
        if (!s_.stock.empty() || !s_.waste.empty()) pool_.push_back({StepKind::Stock, 0, 0, 0, 0});
        return static_cast<std::uint32_t>(pool_.size());
    }

    bool expose(int c) {
        CodeList& up = s_.up[static_cast<std::size_t>(c)];
        CodeList& down = s_.down[static_cast<std::size_t>(c)];
        if (!up.empty() || down.empty()) return false;
        up.push(down.pop());
        --downLeft_;
        prefixDirty_ = true;
        return true;
    }

    void cover(int c) {
        s_.down[static_cast<std::size_t>(c)].push(s_.up[static_cast<std::size_t>(c)].pop());
        ++downLeft_;
        prefixDirty_ = true;
    }

    Undo apply(const Successor& m) {
        Undo u;
        switch (m.kind) {
            case StepKind::HomeFromColumn:
                u.card = s_.up[m.from].pop();
                ++s_.found[static_cast<std::size_t>(codeSuit(u.card))];
                prefixDirty_ = true;
                u.exposed = expose(m.from);
                break;
            case StepKind::HomeFromWaste:
                u.card = s_.waste.pop();
                ++s_.found[static_cast<std::size_t>(codeSuit(u.card))];
                prefixDirty_ = true;
                break;
            case StepKind::ColumnToColumn: {
                CodeList& src = s_.up[m.from];
                CodeList& dst = s_.up[m.to];
                std::memcpy(dst.codes.data() + dst.size, src.codes.data() + m.start, m.count);
                dst.size = static_cast<std::uint8_t>(dst.size + m.count);
                src.size = m.start;
                u.exposed = expose(m.from);
                break;
            }
            case StepKind::WasteToColumn:
                s_.up[m.to].push(s_.waste.pop());
                break;
            case StepKind::Stock:
                if (!s_.stock.empty()) {
                    const int k = std::min<int>(draw_, s_.stock.size);
                    for (int i = 0; i < k; ++i) s_.waste.push(s_.stock.pop());
                    u.drawn = static_cast<std::uint8_t>(k);
                } else {
                    while (!s_.waste.empty()) s_.stock.push(s_.waste.pop());
                }
                break;
        }
        return u;
    }

    void takeBack(const Successor& m, const Undo& u) {
        switch (m.kind) {
            case StepKind::HomeFromColumn:
                if (u.exposed) cover(m.from);
                --s_.found[static_cast<std::size_t>(codeSuit(u.card))];
                prefixDirty_ = true;
                s_.up[m.from].push(u.card);
                break;
            case StepKind::HomeFromWaste:
                --s_.found[static_cast<std::size_t>(codeSuit(u.card))];
                prefixDirty_ = true;
                s_.waste.push(u.card);
                break;
            case StepKind::ColumnToColumn: {
                if (u.exposed) cover(m.from);
                CodeList& src = s_.up[m.from];
                CodeList& dst = s_.up[m.to];
                dst.size = static_cast<std::uint8_t>(dst.size - m.count);
                std::memcpy(src.codes.data() + src.size, dst.codes.data() + dst.size, m.count);
                src.size = static_cast<std::uint8_t>(src.size + m.count);
                break;
            }
            case StepKind::WasteToColumn:
                s_.waste.push(s_.up[m.to].pop());
                break;
            case StepKind::Stock:
                if (u.drawn > 0) {
                    for (int i = 0; i < u.drawn; ++i) s_.stock.push(s_.waste.pop());
                } else {
                    while (!s_.stock.empty()) s_.waste.push(s_.stock.pop());
                }
                break;
        }
    }

    SolverState s_;
    int draw_ = 1;
    int downLeft_ = 0;
    bool properRuns_ = true;
    // The heights' and counts' digit runs as value and length (see rebuildPrefix).
    std::array<std::uint8_t, 24> prefix_{};
    std::size_t prefixLength_ = 0;
    bool prefixDirty_ = true;
    VisitedSet visited_;
    std::vector<Successor> pool_;
    std::vector<Frame> frames_;
    std::array<std::uint8_t, 256> key_{};
};

}  // namespace

SearchResult searchSolution(const Game& game, int limit, int draw) {
    Searcher searcher;
    return searcher.run(solverState(game), limit, draw);
}

bool solvable(const Game& game, int limit, int draw) {
    return searchSolution(game, limit, draw).ok;
}

std::optional<SolverStep> solverStep(const Game& game, int limit) {
    if (game.mode != Family::Klondike) return std::nullopt;
    const SearchResult r = searchSolution(game, limit, game.variant);
    return r.ok ? r.step : std::nullopt;
}

std::optional<std::size_t> firstProven(std::span<const std::uint32_t> candidates, int draw) {
    const auto count = static_cast<int>(candidates.size());
    if (count == 0) return std::nullopt;
    // Candidates are tried on two threads, each taking the next untried one in order. A
    // candidate is skipped, and a running search abandoned, only once an earlier candidate is
    // proven, so the answer is always the first proven candidate in order.
    std::atomic<int> next{0};
    std::atomic<int> best{count};
    const auto work = [&] {
        Searcher searcher;
        for (int r = next.fetch_add(1); r < count && r < best.load(); r = next.fetch_add(1)) {
            const Game deal(Family::Klondike, draw, candidates[static_cast<std::size_t>(r)]);
            const SearchResult result =
                searcher.run(solverState(deal), kWinnableLimit, draw, &best, r);
            if (!result.ok) continue;
            int current = best.load();
            while (r < current && !best.compare_exchange_weak(current, r)) {
            }
        }
    };
    std::optional<std::jthread> helper;
    if (count > 1 && std::thread::hardware_concurrency() > 1) {
        try {
            helper.emplace(work);
        } catch (const std::system_error&) {
            // No second thread to be had: this one tries every candidate.
        }
    }
    work();
    helper.reset();
    const int found = best.load();
    return found < count ? std::optional<std::size_t>(static_cast<std::size_t>(found))
                         : std::nullopt;
}

Seed winnableSeed(Seed seed, int draw, int tries) {
    std::vector<std::uint32_t> candidates;
    for (int r = 0; r < tries; ++r) {
        candidates.push_back(
            static_cast<std::uint32_t>(seed.bits + static_cast<std::uint64_t>(r) * 1013904223u));
    }
    const auto found = firstProven(candidates, draw);
    return found ? Seed(candidates[*found]) : seed;
}

Seed dailySeed(std::string_view date) {
    std::string text = "drelko-daily-";
    text += date;
    return winnableSeed(Seed(fnv1a32(text)), 1, kDailyTries);
}

}  // namespace drelko::engine
