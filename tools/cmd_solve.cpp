/*
 * Commands around the Klondike solver and its seeds: one searches a deal for a solution, one looks
 * for a winnable seed, one gives the seed of a day. Each checks its arguments first and then
 * prints a single JSON object.
 */
#include <charconv>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/solver.hpp"
#include "tools/commands.hpp"
#include "tools/date_arg.hpp"

namespace drelko::tools {

namespace {

using nlohmann::ordered_json;

std::optional<int> parseInt(std::string_view text, int min, int max) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The end check refuses trailing text: "3x" parses as 3 but stops before the x.
    if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max) {
        return std::nullopt;
    }
    return v;
}

std::optional<int> parseDraw(std::string_view text) {
    const auto draw = parseInt(text, 1, 3);
    // The range alone would let 2 through.
    if (!draw || (*draw != 1 && *draw != 3)) return std::nullopt;
    return draw;
}

// Seeds cover both signed and unsigned 64-bit values, so the sign decides how the bits are
// written: all bits set prints as -1 or as 18446744073709551615.
ordered_json seedJson(engine::Seed seed) {
    return seed.negative ? ordered_json(seed.asSigned()) : ordered_json(seed.bits);
}

ordered_json stepJson(const std::optional<engine::SolverStep>& step) {
    if (!step) return nullptr;
    // A stock step has no piles to name, so it is a plain string instead of an object.
    if (step->stock) return "stock";
    ordered_json j;
    j["from"] = step->from;
    j["count"] = step->count;
    if (step->to == engine::SolverStep::kFound) {
        j["to"] = "found";
    } else {
        j["to"] = step->to;
    }
    return j;
}

}  // namespace

int runSolve(std::span<const std::string_view> args, CommandIo io) {
    if (args.size() < 2 || args.size() > 3) return fail(io, "usage: solve SEED DRAW [LIMIT]");
    const auto seed = engine::parseSeed(args[0]);
    const auto draw = parseDraw(args[1]);
    // Only a missing limit takes the default; one that is malformed or out of range stays empty
    // and ends in the usage message below.
    const auto limit = args.size() == 3 ? parseInt(args[2], 0, 50'000'000)
                                        : std::optional<int>(engine::kWinnableLimit);
    if (!seed || !draw || !limit) return fail(io, "usage: solve SEED DRAW(1|3) [LIMIT>=0]");
    const engine::Game game(engine::Family::Klondike, *draw, *seed);
    const engine::SearchResult r = engine::searchSolution(game, *limit, *draw);
    ordered_json out;
    out["ok"] = r.ok;
    out["step"] = stepJson(r.step);
    out["expanded"] = r.expanded;
    io.out << out.dump() << '\n';
    return kExitOk;
}

int runWinnable(std::span<const std::string_view> args, CommandIo io) {
    if (args.size() < 2 || args.size() > 3) return fail(io, "usage: winnable SEED DRAW [TRIES]");
    const auto seed = engine::parseSeed(args[0]);
    const auto draw = parseDraw(args[1]);
    const auto tries =
        args.size() == 3 ? parseInt(args[2], 0, 100000) : std::optional<int>(engine::kNewGameTries);
    if (!seed || !draw || !tries) return fail(io, "usage: winnable SEED DRAW(1|3) [TRIES>=0]");
    ordered_json out;
    out["seed"] = seedJson(engine::winnableSeed(*seed, *draw, *tries));
    io.out << out.dump() << '\n';
    return kExitOk;
}

int runDaily(std::span<const std::string_view> args, CommandIo io) {
    // The seed hashes the date's text, so only real days may reach it: "2026-02-30" would
    // otherwise be a daily deal that no calendar ever shows.
    if (args.size() != 1 || !noonOf(args[0])) return fail(io, "usage: daily YYYY-MM-DD");
    ordered_json out;
    out["date"] = args[0];
    out["seed"] = seedJson(engine::dailySeed(args[0]));
    io.out << out.dump() << '\n';
    return kExitOk;
}

}  // namespace drelko::tools
