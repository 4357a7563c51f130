#include "engine/klondike_verdict.hpp"

#include <algorithm>
#include <cstdint>

#include "engine/depth_first_search.hpp"

namespace drelko::engine {

namespace {

using Kind = KlondikeMove::Kind;

constexpr int kFirstColumnPile = 6;
constexpr int kWastePile = 1;

// One position on the search's path and the range of its untried moves in the shared pool.
struct Frame {
    KlondikePosition pos;
    std::uint32_t next = 0;
    std::uint32_t end = 0;
    KlondikeMove entry;  // the move that led here
};

int foundationFor(const Game& g, int from) {
    for (int f : g.pileRange(PileKind::Found)) {
        if (g.canDrop(from, 1, f)) return f;
    }
    return -1;
}

int foundationOfSuit(const Game& g, int suit) {
    for (int f : g.pileRange(PileKind::Found)) {
        const auto& cards = g.piles[static_cast<std::size_t>(f)].cards;
        if (!cards.empty() && cards.front().suit == suit) return f;
    }
    return -1;
}

// Carries a line of search moves out on a scratch copy of the game and writes down what was done
// at the table. Empty when a step is refused (which would be a fault of the search) or the line
// does not end won.
std::vector<LineStep> tableLine(const Game& game, const KlondikeModel& model, KlondikePosition p,
                                const std::vector<KlondikeMove>& moves) {
    Game g = game.light();
    std::vector<LineStep> out;
    const auto press = [&] {
        if (!g.stock()) return false;
        out.push_back({true, {}});
        return true;
    };
    for (const KlondikeMove& m : moves) {
        Move mv;
        switch (m.kind) {
            case Kind::ColumnHome:
                mv = {kFirstColumnPile + m.from, 1, foundationFor(g, kFirstColumnPile + m.from)};
                break;
            case Kind::ColumnToColumn:
                mv = {kFirstColumnPile + m.from, m.count, kFirstColumnPile + m.to};
                break;
            case Kind::HomeToColumn:
                mv = {foundationOfSuit(g, m.from), 1, kFirstColumnPile + m.to};
                break;
            case Kind::Stock:
                if (!press()) return {};
                model.apply(p, m);
                continue;
            case Kind::TalonHome:
            case Kind::TalonToColumn: {
                // Draw until the card lies on top of the waste, turning the waste over once if
                // it is already behind the boundary.
                const int want = m.from + 1;
                int presses = want - p.waste;
                if (presses < 0) presses = (p.talon.size - p.waste) + 1 + want;
                for (int k = 0; k < presses; ++k) {
                    if (!press()) return {};
                }
                mv = {kWastePile, 1,
                      m.kind == Kind::TalonHome ? foundationFor(g, kWastePile)
                                                : kFirstColumnPile + m.to};
                break;
            }
        }
        if (!g.move(mv, true)) return {};
        out.push_back({false, mv});
        model.apply(p, m);
    }
    if (!g.won) return {};
    return out;
}

using Moves = KlondikeModel::Moves;

// The quick search gives way to the exhaustive one after this many positions.
constexpr std::size_t kQuickPositions = 100'000;

// The Klondike rules over one move set for the depth-first search. With every move and only the
// safe automatic moves, running out of positions proves the loss.
struct KlondikeRules {
    using Position = KlondikePosition;
    using Move = KlondikeMove;
    using Key = std::array<std::uint8_t, KlondikeModel::kMaxSignature>;

    const KlondikeModel* model;
    Moves which;

    void settle(Position& p) const { model->autoHome(p, nullptr, which); }
    bool won(const Position& p) const { return model->solved(p); }
    void generate(const Position& p, std::vector<Move>& out) const {
        model->generate(p, out, which);
    }
    void apply(Position& p, const Move& m) const { model->apply(p, m); }
    std::size_t signature(const Position& p, Key& key) const { return model->signature(p, key); }
};

using Search = DepthFirstSearch<KlondikeRules>;

// From the start to a solved position: the searched moves with the automatic moves around
// them, then the finish.
std::vector<KlondikeMove> searchedLine(const Search& search, const KlondikePosition& start) {
    const KlondikeRules& rules = search.rules();
    std::vector<KlondikeMove> all;
    KlondikePosition p = start;
    rules.model->autoHome(p, &all, rules.which);
    for (const KlondikeMove& m : search.path()) {
        rules.model->apply(p, m);
        all.push_back(m);
        rules.model->autoHome(p, &all, rules.which);
    }
    const std::vector<KlondikeMove> rest = rules.model->finish(p);
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

bool allHome(const KlondikePosition& p) {
    for (const std::uint8_t h : p.found) {
        if (h != 13) return false;
    }
    return true;
}

}  // namespace

KlondikeVerdict klondikeVerdict(const Game& game, const SearchBudget& budget) {
    const std::optional<KlondikePosition> start = klondikePosition(game);
    if (!start || (game.variant != 1 && game.variant != 3)) return {};
    if (allHome(*start)) return {Verdict::Winnable, 0, {}};
    const KlondikeModel model(*start, game.variant);
    BudgetWatch watch(budget);
    if (!watch.pollNow()) return {};

    const auto won = [&](const Search& search, std::size_t positions) -> KlondikeVerdict {
        std::vector<LineStep> line = tableLine(game, model, *start, searchedLine(search, *start));
        // A line the table refuses would be a fault of the search: say nothing rather than
        // something wrong.
        if (line.empty()) return {Verdict::Unknown, positions, {}};
        return {Verdict::Winnable, positions, std::move(line)};
    };

    std::size_t positions = 0;
    {
        Search quick({&model, Moves::Quick});
        const DepthFirstEnd o =
            quick.run(*start, watch, std::min(kQuickPositions, budget.maxPositions));
        positions += quick.positions();
        if (o == DepthFirstEnd::Won) return won(quick, positions);
        if (o == DepthFirstEnd::Stopped) return {Verdict::Unknown, positions, {}};
    }
    Search exact({&model, Moves::All});
    // No cap of its own: the budget's position cap stops it as Stopped, never as Exhausted.
    const DepthFirstEnd o = exact.run(*start, watch);
    positions += exact.positions();
    switch (o) {
        case DepthFirstEnd::Won:
            return won(exact, positions);
        case DepthFirstEnd::Exhausted:
            return {Verdict::Lost, positions, {}};
        case DepthFirstEnd::Stopped:
            break;
    }
    return {Verdict::Unknown, positions, {}};
}

}  // namespace drelko::engine
