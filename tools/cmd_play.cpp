#include <istream>
#include <ostream>
#include <string>

#include "engine/json_text.hpp"
#include "engine/solver.hpp"
#include "tools/commands.hpp"
#include "tools/game_args.hpp"
#include "tools/play_actions.hpp"

namespace drelko::tools {

namespace {

nlohmann::ordered_json errorLine(std::string message) {
    nlohmann::ordered_json j;
    j["error"] = std::move(message);
    return j;
}

nlohmann::ordered_json answer(engine::Game& game, const engine::SolverHook& solver,
                              const std::string& line) {
    const auto parsed = engine::readJson(line);
    if (!parsed) return errorLine("not valid JSON");
    const nlohmann::ordered_json& action = *parsed;
    if (!action.is_object()) return errorLine("an action is a JSON object");
    const auto name = action.find("do");
    if (name == action.end() || !name->is_string()) return errorLine("missing \"do\"");
    for (const PlayAction& a : playActions()) {
        if (a.name != name->get_ref<const std::string&>()) continue;
        ActionResult result = a.run(game, action, solver);
        if (auto* error = std::get_if<std::string>(&result)) return errorLine(*error);
        return std::get<nlohmann::ordered_json>(std::move(result));
    }
    return errorLine("unknown action '" + name->get<std::string>() + "'");
}

}  // namespace

int runPlay(std::span<const std::string_view> args, CommandIo io) {
    const bool withSolver = !(args.size() == 3 && args[2] == "--no-solver");
    if (args.size() != 2 && withSolver) return fail(io, "usage: play MODE_KEY SEED [--no-solver]");
    auto game = dealFromArgs(args[0], args[1], io);
    if (!game) return kExitUsage;
    // Hints ask the solver as the game itself does, unless told not to.
    const engine::SolverHook solver =
        withSolver ? engine::SolverHook([](const engine::Game& g) { return engine::solverStep(g); })
                   : engine::SolverHook();
    std::string line;
    while (std::getline(io.in, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // Replace invalid UTF-8 rather than throw while writing the answer.
        io.out << answer(*game, solver, line)
                      .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
               << '\n'
               << std::flush;
    }
    return kExitOk;
}

}  // namespace drelko::tools
