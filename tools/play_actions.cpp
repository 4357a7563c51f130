#include "tools/play_actions.hpp"

#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/advice.hpp"
#include "engine/history.hpp"
#include "engine/snapshot.hpp"

namespace drelko::tools {

using nlohmann::ordered_json;

namespace {

// The most a replayed clock may reach. The game's own clock stops at ten years; a replay is
// refused well before, with a reason, so a tick never silently adds less than it says.
constexpr double kMaxClockSeconds = 365.0 * 24 * 60 * 60;

ordered_json eventJson(const engine::Event& e) {
    ordered_json j;
    j["t"] = engine::eventName(e.t);
    if (e.pile >= 0) j["pile"] = e.pile;
    if (e.n >= 0) j["n"] = e.n;
    return j;
}

// The index an integer gives into something of `size` entries, or none.
std::optional<int> indexWithin(std::int64_t value, std::size_t size) {
    if (value < 0 || static_cast<std::uint64_t>(value) >= size) return std::nullopt;
    return static_cast<int>(value);
}

ActionResult doMove(engine::Game& g, const ordered_json& a, const engine::SolverHook&) {
    const auto from = integerField(a, "from");
    const auto count = integerField(a, "count");
    const auto to = integerField(a, "to");
    if (!from || !count || !to) return std::string("move needs integer from, count and to");
    // The engine takes ints; numbers that name no pile or no run are a move it would refuse.
    const auto source = indexWithin(*from, g.piles.size());
    const auto target = indexWithin(*to, g.piles.size());
    if (!source || !target || *count < 1) return stateLine(g, false);
    const std::size_t sourceSize = g.piles[static_cast<std::size_t>(*source)].cards.size();
    if (static_cast<std::uint64_t>(*count) > sourceSize) return stateLine(g, false);
    const bool ok = g.move({*source, static_cast<int>(*count), *target});
    return stateLine(g, ok);
}

ActionResult doStock(engine::Game& g, const ordered_json&, const engine::SolverHook&) {
    return stateLine(g, g.stock());
}

ActionResult doUndo(engine::Game& g, const ordered_json&, const engine::SolverHook&) {
    return stateLine(g, g.undo());
}

ActionResult doTick(engine::Game& g, const ordered_json& a, const engine::SolverHook&) {
    const auto it = a.find("dt");
    if (it == a.end() || !it->is_number()) return std::string("tick needs a number dt");
    const double dt = it->get<double>();
    // Steps of zero or less leave the clock alone (the engine's rule); forward ones must keep it
    // within a year.
    if (dt > 0 && !(g.time + dt <= kMaxClockSeconds)) {
        return "tick would run the clock past " +
               std::to_string(static_cast<std::int64_t>(kMaxClockSeconds)) + " seconds";
    }
    g.tick(dt);
    return stateLine(g, true);
}

ActionResult doSnapshot(engine::Game& g, const ordered_json&, const engine::SolverHook&) {
    return engine::snapshot(g);
}

ordered_json moveTriple(const engine::Move& m) {
    return ordered_json::array({m.from, m.count, m.to});
}

ordered_json moveList(const std::vector<engine::Move>& moves) {
    auto list = ordered_json::array();
    for (const engine::Move& m : moves) list.push_back(moveTriple(m));
    return list;
}

ActionResult doLegal(engine::Game& g, const ordered_json&, const engine::SolverHook&) {
    return ordered_json{{"moves", moveList(engine::legalMoves(g))}};
}

ActionResult doHint(engine::Game& g, const ordered_json&, const engine::SolverHook& solver) {
    const engine::Hint h = engine::hint(g, solver);
    ordered_json out;
    switch (h.kind) {
        case engine::Hint::Kind::None:
            out["hint"] = nullptr;
            break;
        case engine::Hint::Kind::Stock:
            out["hint"] = "stock";
            break;
        case engine::Hint::Kind::Move:
            out["hint"] = moveTriple(h.move);
            break;
    }
    return out;
}

ActionResult doBest(engine::Game& g, const ordered_json& a, const engine::SolverHook&) {
    const auto pile = integerField(a, "pile");
    const auto at = integerField(a, "at");
    if (!pile || !at) return std::string("best needs integer pile and at");
    // The engine takes ints and counts from `at`; a number that names no card has no target.
    const auto source = indexWithin(*pile, g.piles.size());
    if (!source) return ordered_json{{"target", -1}};
    const auto card = indexWithin(*at, g.piles[static_cast<std::size_t>(*source)].cards.size());
    if (!card) return ordered_json{{"target", -1}};
    return ordered_json{{"target", engine::bestTarget(g, *source, *card)}};
}

ActionResult doAuto(engine::Game& g, const ordered_json& a, const engine::SolverHook&) {
    const auto force = a.find("force");
    if (force != a.end() && !force->is_boolean()) return std::string("force must be true or false");
    const bool forced = force != a.end() && force->get<bool>();
    return ordered_json{{"moves", moveList(engine::autoMoves(g, forced))}};
}

ActionResult doCanFinish(engine::Game& g, const ordered_json&, const engine::SolverHook&) {
    return ordered_json{{"canFinish", engine::canFinish(g)}};
}

}  // namespace

std::optional<std::int64_t> integerField(const ordered_json& action, const char* name) {
    const auto it = action.find(name);
    if (it == action.end()) return std::nullopt;
    // Unsigned values past the signed range name no pile or card any more than the largest
    // signed one does.
    if (it->is_number_unsigned()) {
        const auto v = it->get<std::uint64_t>();
        constexpr auto kLargest = std::numeric_limits<std::int64_t>::max();
        return v > static_cast<std::uint64_t>(kLargest) ? kLargest : static_cast<std::int64_t>(v);
    }
    if (it->is_number_integer()) return it->get<std::int64_t>();
    return std::nullopt;
}

ordered_json stateLine(engine::Game& g, bool ok) {
    ordered_json line;
    line["ok"] = ok;
    auto events = ordered_json::array();
    for (const engine::Event& e : g.takeEvents()) events.push_back(eventJson(e));
    line["events"] = std::move(events);
    line["key"] = g.key();
    line["score"] = g.score;
    line["moves"] = g.moves;
    line["recycles"] = g.recycles;
    line["won"] = g.won;
    line["time"] = g.time;
    line["final"] = g.finalScore();
    return line;
}

std::span<const PlayAction> playActions() {
    static constexpr std::array kActions = {
        PlayAction{"move", doMove},         PlayAction{"stock", doStock},
        PlayAction{"undo", doUndo},         PlayAction{"tick", doTick},
        PlayAction{"snapshot", doSnapshot}, PlayAction{"legal", doLegal},
        PlayAction{"hint", doHint},         PlayAction{"best", doBest},
        PlayAction{"auto", doAuto},         PlayAction{"canFinish", doCanFinish},
    };
    return kActions;
}

}  // namespace drelko::tools
