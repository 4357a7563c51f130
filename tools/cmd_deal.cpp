/*
 * Deals a game from a mode key and a seed and prints its snapshot as one line of JSON. Turning the
 * two arguments into a game is kept apart in dealFromArgs so that other commands can share it.
 */
#include <ostream>
#include <string>

#include "engine/snapshot.hpp"
#include "tools/commands.hpp"
#include "tools/game_args.hpp"

namespace drelko::tools {

// Reports a bad argument itself, so on nullopt the caller only returns its exit code.
std::optional<engine::Game> dealFromArgs(std::string_view modeKey, std::string_view seedText,
                                         CommandIo io) {
    const auto mode = engine::modeByKey(modeKey);
    if (!mode) {
        fail(io, "unknown mode key '" + std::string(modeKey) + "'");
        return std::nullopt;
    }
    const auto seed = engine::parseSeed(seedText);
    if (!seed) {
        fail(io, "seed must be an integer of at most 64 bits, not '" + std::string(seedText) + "'");
        return std::nullopt;
    }
    return engine::Game(mode->mode, mode->variant, *seed);
}

int runDeal(std::span<const std::string_view> args, CommandIo io) {
    if (args.size() != 2) return fail(io, "usage: deal MODE_KEY SEED");
    const auto game = dealFromArgs(args[0], args[1], io);
    if (!game) return kExitUsage;
    io.out << engine::snapshot(*game).dump() << '\n';
    return kExitOk;
}

}  // namespace drelko::tools
