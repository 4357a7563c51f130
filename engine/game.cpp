#include "engine/game.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/history.hpp"

namespace drelko::engine {

Game::Game(Family mode_, int variant_, Seed seed_) : Game(mode_, variant_, seed_, NoDeal{}) {
    deal();
}

Game::Game(Family mode_, int variant_, Seed seed_, NoDeal)
    : mode(mode_), variant(variant_), seed(seed_) {}

Game Game::undealt(Family mode, int variant, Seed seed) {
    return Game(mode, variant, seed, NoDeal{});
}

std::span<const Pile> Game::tabs() const {
    const PileLayout& l = layout();
    return std::span<const Pile>(piles).subspan(static_cast<std::size_t>(l.tabFirst),
                                                static_cast<std::size_t>(l.tabCount));
}

PileRange Game::pileRange(PileKind kind) const {
    const PileLayout& l = layout();
    switch (kind) {
        case PileKind::Stock:
            return l.stock < 0 ? PileRange{} : PileRange{l.stock, 1};
        case PileKind::Waste:
            return l.waste < 0 ? PileRange{} : PileRange{l.waste, 1};
        case PileKind::Found:
            return {l.foundFirst, l.foundCount};
        case PileKind::Cell:
            return {l.cellFirst, l.cellCount};
        case PileKind::Tab:
            return {l.tabFirst, l.tabCount};
    }
    return {};
}

const Card* Game::top(const Pile& pile) {
    return pile.cards.empty() ? nullptr : &pile.cards.back();
}

bool Game::isKind(int p, PileKind kind) const {
    return p >= 0 && p < static_cast<int>(piles.size()) &&
           piles[static_cast<std::size_t>(p)].kind == kind;
}

bool Game::canPick(int p, int i) const {
    if (p < 0 || p >= static_cast<int>(piles.size())) return false;
    const Pile& pile = piles[static_cast<std::size_t>(p)];
    const int size = static_cast<int>(pile.cards.size());
    if (i < 0 || i >= size || pile.kind == PileKind::Stock) return false;
    if (!pile.cards[static_cast<std::size_t>(i)].up) return false;
    if (pile.kind != PileKind::Tab) return i == size - 1;
    for (int k = i + 1; k < size; ++k) {
        const Card& below = pile.cards[static_cast<std::size_t>(k - 1)];
        const Card& c = pile.cards[static_cast<std::size_t>(k)];
        if (!c.up || c.rank + 1 != below.rank) return false;
        if (mode == Family::Spider ? c.suit != below.suit : isRed(c) == isRed(below)) return false;
    }
    return true;
}

int Game::maxMove(int to) const {
    if (mode != Family::FreeCell) return 99;
    int emptyCells = 0;
    for (int c : pileRange(PileKind::Cell))
        emptyCells += piles[static_cast<std::size_t>(c)].cards.empty();
    int emptyTabs = 0;
    for (int t : pileRange(PileKind::Tab)) {
        emptyTabs += t != to && piles[static_cast<std::size_t>(t)].cards.empty();
    }
    return (emptyCells + 1) << emptyTabs;
}

bool Game::canDrop(int from, int count, int to) const {
    const int n = static_cast<int>(piles.size());
    if (from < 0 || from >= n || to < 0 || to >= n || from == to) return false;
    const Pile& src = piles[static_cast<std::size_t>(from)];
    const Pile& dst = piles[static_cast<std::size_t>(to)];
    const int size = static_cast<int>(src.cards.size());
    if (count < 1 || count > size || !canPick(from, size - count)) return false;
    if (src.kind == PileKind::Found && dst.kind != PileKind::Tab) return false;
    const Card& x = src.cards[static_cast<std::size_t>(size - count)];
    const Card* t = top(dst);
    switch (dst.kind) {
        case PileKind::Found:
            if (mode == Family::Spider || count > 1) return false;
            if (!t) return x.rank == 1;
            return x.suit == t->suit && x.rank == t->rank + 1;
        case PileKind::Cell:
            return mode == Family::FreeCell && count == 1 && !t;
        case PileKind::Tab:
            if (count > maxMove(to)) return false;
            if (t) {
                if (!t->up || t->rank != x.rank + 1) return false;
                return mode == Family::Spider || isRed(*t) != isRed(x);
            }
            return mode != Family::Klondike || x.rank == 13;
        case PileKind::Stock:
        case PileKind::Waste:
            return false;
    }
    return false;
}

bool Game::move(const Move& m, bool skipHistory) {
    if (won || !canDrop(m.from, m.count, m.to)) return false;
    if (!skipHistory) save();
    Pile& src = piles[static_cast<std::size_t>(m.from)];
    Pile& dst = piles[static_cast<std::size_t>(m.to)];
    const auto start = src.cards.end() - m.count;
    dst.cards.insert(dst.cards.end(), start, src.cards.end());
    src.cards.erase(start, src.cards.end());
    countUp(moves, 1);
    last = m;

    const bool toFound = dst.kind == PileKind::Found;
    switch (mode) {
        case Family::Klondike:
            if (toFound) {
                countUp(score, 10);
            } else if (src.kind == PileKind::Waste) {
                countUp(score, 5);
            } else if (src.kind == PileKind::Found) {
                scoreDown(15);
            }
            break;
        case Family::FreeCell:
            if (toFound) countUp(score, 10);
            break;
        case Family::Spider:
            scoreDown(1);
            break;
    }
    events.push_back({toFound ? EventKind::Found : EventKind::Move, m.to, m.count});
    afterMove(m.from, m.to);
    if (recording_) seenStates.insert(key());
    return true;
}

void Game::afterMove(int from, int to) {
    Pile& src = piles[static_cast<std::size_t>(from)];
    if (src.kind == PileKind::Tab && !src.cards.empty() && !src.cards.back().up) {
        src.cards.back().up = true;
        if (mode == Family::Klondike) countUp(score, 5);
        events.push_back({EventKind::Flip, from, -1});
    }
    if (mode == Family::Spider) checkRun(to);
    checkWin();
}

void Game::checkRun(int p) {
    if (!isKind(p, PileKind::Tab)) return;
    Pile& col = piles[static_cast<std::size_t>(p)];
    const std::size_t size = col.cards.size();
    if (size < 13) return;
    const std::size_t first = size - 13;
    const std::uint8_t suit = col.cards[first].suit;
    for (std::size_t k = 0; k < 13; ++k) {
        const Card& c = col.cards[first + k];
        if (!c.up || c.suit != suit || c.rank != 13 - k) return;
    }
    for (int f : pileRange(PileKind::Found)) {
        Pile& found = piles[static_cast<std::size_t>(f)];
        if (!found.cards.empty()) continue;
        found.cards.assign(col.cards.begin() + static_cast<std::ptrdiff_t>(first), col.cards.end());
        col.cards.resize(first);
        countUp(score, 100);
        events.push_back({EventKind::Run, f, -1});
        if (!col.cards.empty() && !col.cards.back().up) {
            col.cards.back().up = true;
            events.push_back({EventKind::Flip, p, -1});
        }
        return;
    }
}

void Game::checkWin() {
    std::size_t home = 0;
    bool allRuns = true;
    for (int f : pileRange(PileKind::Found)) {
        const std::size_t n = piles[static_cast<std::size_t>(f)].cards.size();
        home += n;
        allRuns = allRuns && n == 13;
    }
    const bool done = mode == Family::Spider ? allRuns : home == 52;
    if (done && !won) {
        won = true;
        events.push_back({EventKind::Win, -1, -1});
    }
}

bool Game::stock() {
    if (won) return false;
    switch (mode) {
        case Family::Klondike:
            return stockKlondike();
        case Family::Spider:
            return stockSpider();
        case Family::FreeCell:
            return false;
    }
    return false;
}

bool Game::stockKlondike() {
    Pile& stockPile = piles[0];
    Pile& waste = piles[1];
    if (stockPile.cards.empty() && waste.cards.empty()) return false;
    save();
    if (stockPile.cards.empty()) {
        stockPile.cards.assign(waste.cards.rbegin(), waste.cards.rend());
        for (Card& c : stockPile.cards) c.up = false;
        waste.cards.clear();
        countUp(recycles, 1);
        const int free = variant == 1 ? 1 : 3;
        if (recycles > free) scoreDown(variant == 1 ? 100 : 20);
        events.push_back({EventKind::Recycle, -1, -1});
    } else {
        const int n = std::min(variant, static_cast<int>(stockPile.cards.size()));
        for (int k = 0; k < n; ++k) {
            Card c = stockPile.cards.back();
            stockPile.cards.pop_back();
            c.up = true;
            waste.cards.push_back(c);
        }
        events.push_back({EventKind::Draw, -1, n});
    }
    countUp(moves, 1);
    if (recording_) seenStates.insert(key());
    return true;
}

bool Game::stockSpider() {
    Pile& stockPile = piles[0];
    if (stockPile.cards.empty()) return false;
    for (const Pile& t : tabs()) {
        if (t.cards.empty()) {
            events.push_back({EventKind::NeedFill, -1, -1});
            return false;
        }
    }
    save();
    for (int t : pileRange(PileKind::Tab)) {
        Card c = stockPile.cards.back();
        stockPile.cards.pop_back();
        c.up = true;
        piles[static_cast<std::size_t>(t)].cards.push_back(c);
    }
    countUp(moves, 1);
    events.push_back({EventKind::Deal, -1, -1});
    for (int t : pileRange(PileKind::Tab)) checkRun(t);
    checkWin();
    return true;
}

void Game::save() {
    if (!recording_) return;
    history.push_back(historyEntryText(piles, moves, score, recycles));
    while (history.size() > kMaxHistory) history.pop_front();
}

bool Game::undo() {
    if (won || history.empty()) return false;
    std::optional<HistoryEntry> entry = parseHistoryEntry(history.back(), mode, variant);
    history.pop_back();
    // Entries are written by `save` or checked by `restore`; one that does not read back
    // still counts as spent rather than wedging the history.
    if (!entry) return false;
    piles = std::move(entry->piles);
    recycles = entry->recycles;
    moves = entry->moves;
    countUp(moves, 1);
    score = mode == Family::Spider ? std::max(0, entry->score - 1) : entry->score;
    events.push_back({EventKind::Undo, -1, -1});
    return true;
}

void Game::tick(double seconds) {
    // Negative or broken steps would run the clock backwards; the clock only moves forward.
    if (won || moves <= 0 || !std::isfinite(seconds) || seconds <= 0) return;
    time = std::min(time + seconds, kMaxTime);
}

int roundHalfUp(double x) {
    return static_cast<int>(std::floor(x + 0.5));
}

int Game::finalScore() const {
    if (!won || mode == Family::Spider) return score;
    const double perSecond = mode == Family::Klondike ? 5.0 : 4.0;
    // The time bonus is bounded before it is rounded, so no clock can overflow it.
    return score + roundHalfUp(std::clamp(3000.0 - perSecond * time, 0.0, 3000.0));
}

std::string Game::key() const {
    std::string out;
    std::size_t cards = 0;
    for (const Pile& p : piles) cards += p.cards.size();
    out.reserve(cards * 4 + piles.size());
    char buf[8];
    bool firstPile = true;
    for (const Pile& p : piles) {
        if (!firstPile) out.push_back('|');
        firstPile = false;
        bool firstCard = true;
        for (const Card& c : p.cards) {
            if (!firstCard) out.push_back(',');
            firstCard = false;
            const int v = c.up ? c.id : -(c.id + 1);
            auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
            out.append(buf, end);
        }
    }
    return out;
}

Game Game::light() const {
    Game copy(mode, variant, seed, NoDeal{});
    copy.piles = piles;
    copy.recording_ = false;
    return copy;
}

}  // namespace drelko::engine
