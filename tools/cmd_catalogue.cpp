/*
 * Prints the hub's catalogue as one JSON object per line, built from the game slots and the
 * seasons of the calendar given by --calendar, or of the built-in one.
 */
#include <ostream>

#include "hub/built_in_calendar.hpp"
#include "hub/catalogue.hpp"
#include "tools/commands.hpp"
#include "tools/hub_args.hpp"

namespace drelko::tools {

int runCatalogue(std::span<const std::string_view> args, CommandIo io) {
    const auto parsed = readHubArgs(args, io);
    if (!parsed) return kExitUsage;
    if (!parsed->positional.empty()) return fail(io, "usage: catalogue [--calendar FILE]");
    // May refer into `parsed`, which must therefore outlive the loop.
    const hub::SeasonFile& file = parsed->calendar ? *parsed->calendar : hub::builtInCalendar();
    const auto slots = gameSlots();
    for (const auto& item : hub::buildCatalogue(slots, file.seasons)) {
        io.out << hub::writeJson(hub::toJson(item)) << '\n';
    }
    return kExitOk;
}

}  // namespace drelko::tools
