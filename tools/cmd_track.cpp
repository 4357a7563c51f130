/*
 * Prints the reward tiers of the season running at noon UTC on the given date as one JSON array,
 * reading the season from the --calendar file or else from the built-in calendar.
 */
#include <ostream>

#include "hub/built_in_calendar.hpp"
#include "hub/calendar.hpp"
#include "hub/track.hpp"
#include "tools/commands.hpp"
#include "tools/date_arg.hpp"
#include "tools/hub_args.hpp"

namespace drelko::tools {

int runTrack(std::span<const std::string_view> args, CommandIo io) {
    const auto parsed = readHubArgs(args, io);
    if (!parsed) return kExitUsage;
    if (parsed->positional.size() != 1)
        return fail(io, "usage: track YYYY-MM-DD [--calendar FILE]");
    const auto now = readDateArg(parsed->positional[0], io);
    if (!now) return kExitUsage;
    const hub::SeasonFile& file = parsed->calendar ? *parsed->calendar : hub::builtInCalendar();

    UtcClock clock(*now);
    hub::Json tiers = hub::Json::array();
    // When no season is running at that instant, tiers stays an empty array, which is still
    // printed as a normal answer with kExitOk.
    if (const auto active = hub::currentSeason(file, *now, clock)) {
        const auto slots = gameSlots();
        for (const auto& tier : hub::buildTrack(*active, slots, std::nullopt)) {
            tiers.push_back(hub::toJson(tier));
        }
    }
    io.out << hub::writeJson(tiers) << '\n';
    return kExitOk;
}

}  // namespace drelko::tools
