#include "engine/solver.hpp"

#include <algorithm>
#include <atomic>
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

bool fitsOn(CardCode card, const SolverState& s, int column) {
    const CodeList& up = s.up[static_cast<std::size_t>(column)];
    if (up.empty()) return codeRank(card) == 13;
    const CardCode top = up.back();
    return codeRank(card) + 1 == codeRank(top) && codeIsRed(card) != codeIsRed(top);
}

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
    SearchResult run(const SolverState& start, int limit, int draw) {
        s_ = start;
        draw_ = std::max(1, draw);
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
        std::size_t n = 0;
        const auto digits = [&](std::uint8_t v) {
            if (v >= 10) key_[n++] = static_cast<std::uint8_t>('0' + v / 10);
            key_[n++] = static_cast<std::uint8_t>('0' + v % 10);
        };
        for (std::uint8_t h : s_.found) digits(h);
        key_[n++] = 0xFF;
        for (const CodeList& d : s_.down) digits(d.size);
        key_[n++] = 0xFF;
        for (const CodeList& u : s_.up) {
            std::memcpy(key_.data() + n, u.codes.data(), u.size);
            n += u.size;
            key_[n++] = 0;
        }
        key_[n++] = s_.stock.size;
        std::memcpy(key_.data() + n, s_.waste.codes.data(), s_.waste.size);
        n += s_.waste.size;
        return {key_.data(), n};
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
        // Column to column.
        for (int t = 0; t < kColumns; ++t) {
            const CodeList& up = s_.up[static_cast<std::size_t>(t)];
            const bool hasDown = !s_.down[static_cast<std::size_t>(t)].empty();
            for (int n = 0; n < up.size; ++n) {
                const CardCode first = up[static_cast<std::size_t>(n)];
                if (n == 0) {
                    // A King-led face-up part with nothing under it is never moved.
                    if (!hasDown && codeRank(first) == 13) continue;
                } else if (!canGoHome(s_, up[static_cast<std::size_t>(n - 1)])) {
                    // Splitting a run only pays when the card it uncovers can go home.
                    continue;
                }
                for (int a = 0; a < kColumns; ++a) {
                    if (a == t || !fitsOn(first, s_, a)) continue;
                    const bool aUpEmpty = s_.up[static_cast<std::size_t>(a)].empty();
                    const bool aDownEmpty = s_.down[static_cast<std::size_t>(a)].empty();
                    if (aUpEmpty && !aDownEmpty) continue;
                    const bool intoEmpty = aUpEmpty && aDownEmpty;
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
            for (int n = 0; n < kColumns; ++n) {
                const bool upEmpty = s_.up[static_cast<std::size_t>(n)].empty();
                const bool downEmpty = s_.down[static_cast<std::size_t>(n)].empty();
                if (!fitsOn(x, s_, n) || (upEmpty && !downEmpty)) continue;
                pool_.push_back({StepKind::WasteToColumn, 0, 0, static_cast<std::uint8_t>(n), 1});
                if (upEmpty) break;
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
        return true;
    }

    void cover(int c) {
        s_.down[static_cast<std::size_t>(c)].push(s_.up[static_cast<std::size_t>(c)].pop());
        ++downLeft_;
    }

    Undo apply(const Successor& m) {
        Undo u;
        switch (m.kind) {
            case StepKind::HomeFromColumn:
                u.card = s_.up[m.from].pop();
                ++s_.found[static_cast<std::size_t>(codeSuit(u.card))];
                u.exposed = expose(m.from);
                break;
            case StepKind::HomeFromWaste:
                u.card = s_.waste.pop();
                ++s_.found[static_cast<std::size_t>(codeSuit(u.card))];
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
                s_.up[m.from].push(u.card);
                break;
            case StepKind::HomeFromWaste:
                --s_.found[static_cast<std::size_t>(codeSuit(u.card))];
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

Seed winnableSeed(Seed seed, int draw, int tries) {
    for (int r = 0; r < tries; ++r) {
        const auto candidate =
            static_cast<std::uint32_t>(seed.bits + static_cast<std::uint64_t>(r) * 1013904223u);
        if (solvable(Game(Family::Klondike, draw, candidate), kWinnableLimit, draw)) {
            return Seed(candidate);
        }
    }
    return seed;
}

Seed dailySeed(std::string_view date) {
    std::string text = "drelko-daily-";
    text += date;
    return winnableSeed(Seed(fnv1a32(text)), 1, kDailyTries);
}

}  // namespace drelko::engine
