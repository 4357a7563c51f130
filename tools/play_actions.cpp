#include "tools/play_actions.hpp"

#include <array>
#include <limits>

#include "engine/advice.hpp"
#include "engine/history.hpp"
#include "engine/snapshot.hpp"

namespace drelko::tools {

using nlohmann::ordered_json;

namespace {

ordered_json eventJson(const engine::Event& e) {
    ordered_json j;
    j["t"] = engine::eventName(e.t);
    if (e.pile >= 0) j["pile"] = e.pile;
    if (e.n >= 0) j["n"] = e.n;
    return j;
}

ActionResult doMove(engine::Game& g, const ordered_json& a, const engine::SolverHook&) {
    const auto from = intField(a, "from");
    const auto count = intField(a, "count");
    const auto to = intField(a, "to");
    if (!from || !count || !to) return std::string("move needs integer from, count and to");
    const bool ok = g.move({*from, *count, *to});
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
    g.tick(it->get<double>());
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
    const auto pile = intField(a, "pile");
    const auto at = intField(a, "at");
    if (!pile || !at) return std::string("best needs integer pile and at");
    return ordered_json{{"target", engine::bestTarget(g, *pile, *at)}};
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

std::optional<int> intField(const ordered_json& action, const char* name) {
    const auto it = action.find(name);
    if (it == action.end()) return std::nullopt;
    const auto v =
        engine::readInteger(*it, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (!v) return std::nullopt;
    return static_cast<int>(*v);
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
