/*
 * Prints the season active on a given day and the next event as one JSON object. The date argument
 * becomes a moment that serves both as the time asked about and as the clock's own time, so the
 * answer doesn't depend on the day it is run.
 */
#include <ostream>

#include "hub/built_in_calendar.hpp"
#include "hub/calendar.hpp"
#include "tools/commands.hpp"
#include "tools/date_arg.hpp"
#include "tools/hub_args.hpp"

namespace drelko::tools {

int runSeason(std::span<const std::string_view> args, CommandIo io) {
    const auto parsed = readHubArgs(args, io);
    if (!parsed) return kExitUsage;
    if (parsed->positional.size() != 1)
        return fail(io, "usage: season YYYY-MM-DD [--calendar FILE]");
    const auto now = readDateArg(parsed->positional[0], io);
    if (!now) return kExitUsage;
    const hub::SeasonFile& file = parsed->calendar ? *parsed->calendar : hub::builtInCalendar();

    UtcClock clock(*now);
    hub::Json out = hub::Json::object();
    const auto active = hub::currentSeason(file, *now, clock);
    // Both keys are written even when there is nothing to report; their value is then null.
    out["season"] = active ? hub::toJson(*active) : hub::Json(nullptr);
    const auto next = hub::nextEvent(file, *now, clock);
    out["next"] = next ? hub::Json::object({{"id", next->season.id}, {"inDays", next->inDays}})
                       : hub::Json(nullptr);
    io.out << hub::writeJson(out) << '\n';
    return kExitOk;
}

}  // namespace drelko::tools
