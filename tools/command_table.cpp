/*
 * Holds the table that drives both command lookup and the help text, and the shared way for
 * commands to report an error. Defining DRELKO_CLI_CORE_ONLY drops the store and update rows, so
 * those names are then unknown commands and their functions are not referenced here.
 */
#include <array>
#include <ostream>

#include "tools/commands.hpp"

namespace drelko::tools {

std::span<const Command> commandTable() {
    // Adding a command: write its function and give it one row here.
    static constexpr std::array kCommands = {
        Command{"deal", "deal MODE_KEY SEED", runDeal},
        Command{"play",
                "play MODE_KEY SEED [--no-solver]   (actions as JSON lines on standard input)",
                runPlay},
        Command{"solve", "solve SEED DRAW [LIMIT]", runSolve},
        Command{"winnable", "winnable SEED DRAW [TRIES]", runWinnable},
        Command{"daily", "daily YYYY-MM-DD", runDaily},
#ifndef DRELKO_CLI_CORE_ONLY
        Command{
            "store",
            "store get KEY | set KEY VALUE|- | rm KEY | keys   (the player's store; - reads stdin)",
            runStore},
#endif
        Command{"season", "season YYYY-MM-DD [--calendar FILE]   (the season at local noon)",
                runSeason},
        Command{"catalogue", "catalogue [--calendar FILE]   (one hub item a line)", runCatalogue},
        Command{"track", "track YYYY-MM-DD [--calendar FILE]   (the season's reward tiers)",
                runTrack},
        Command{"layout", "layout MODE_KEY W H [--dpr X] [--left-hand]   (card size and slots)",
                runLayout},
        Command{"sound", "sound render DIR   (every effect and 10 s of music as WAV files)",
                runSound},
#ifndef DRELKO_CLI_CORE_ONLY
        Command{"update",
                "update verify FILE SIGFILE PUBKEY | check MANIFEST_URL_OR_FILE [--version V] "
                "[--platform P] | install MANIFEST_URL --program PATH [--version V] [--pubkey KEY]",
                runUpdate},
#endif
    };
    // The returned span only points at the array, which must stay static to outlive this call.
    return kCommands;
}

// Returning the status lets a command write "return fail(...)"; helpers that return an optional,
// such as readHubArgs, use only the message and leave the status to their caller.
int fail(CommandIo io, std::string_view message) {
    io.err << "drelko-cli: " << message << '\n';
    return kExitUsage;
}

}  // namespace drelko::tools
