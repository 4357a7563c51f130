#include <istream>
#include <ostream>
#include <streambuf>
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

// An action is a few dozen bytes; longer lines are answered, not held, so that an endless
// stream without newlines (/dev/zero) cannot fill the memory.
constexpr std::size_t kMaxActionBytes = 64 * 1024;

enum class LineRead { Line, TooLong, End };

// Reads up to the next newline into `line`. Past `limit` bytes the rest of the line is read and
// dropped.
LineRead readLine(std::istream& in, std::string& line, std::size_t limit) {
    line.clear();
    std::streambuf* source = in.rdbuf();
    bool tooLong = false;
    bool any = false;
    using Traits = std::streambuf::traits_type;
    for (Traits::int_type c = source->sbumpc(); !Traits::eq_int_type(c, Traits::eof());
         c = source->sbumpc()) {
        any = true;
        if (c == '\n') return tooLong ? LineRead::TooLong : LineRead::Line;
        if (line.size() < limit) {
            line.push_back(Traits::to_char_type(c));
        } else {
            tooLong = true;
        }
    }
    if (tooLong) return LineRead::TooLong;
    return any ? LineRead::Line : LineRead::End;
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
    for (LineRead read; (read = readLine(io.in, line, kMaxActionBytes)) != LineRead::End;) {
        if (read == LineRead::Line && line.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        const auto reply = read == LineRead::TooLong
                               ? errorLine("an action line is longer than " +
                                           std::to_string(kMaxActionBytes) + " bytes")
                               : answer(*game, solver, line);
        // Replace invalid UTF-8 rather than throw while writing the answer.
        io.out << reply.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
               << '\n'
               << std::flush;
    }
    return kExitOk;
}

}  // namespace drelko::tools
