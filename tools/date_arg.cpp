/*
 * Turns a date text into the instant of noon UTC on that day, with readDateArg adding the error
 * message for the user.
 */
#include "tools/date_arg.hpp"

#include <ostream>
#include <string>

#include "hub/calendar.hpp"
#include "platform/civil_date.hpp"

namespace drelko::tools {

platform::LocalDateTime UtcClock::toLocal(std::int64_t epochMs) {
    return platform::dateTimeAt(epochMs);
}

std::optional<std::int64_t> noonOf(std::string_view date) {
    const auto day = hub::readDate(date);
    if (!day) return std::nullopt;
    const std::int64_t noon = *day * hub::kDayMs + hub::kDayMs / 2;
    // Only days that exist: "2027-02-29" would run on into March.
    UtcClock clock(noon);
    // Writing the day back exposes a date that does not exist: "2027-02-29" comes back as
    // "2027-03-01", differs and is refused.
    if (hub::dayKey(clock, noon) != date) return std::nullopt;
    return noon;
}

std::optional<std::int64_t> readDateArg(std::string_view date, CommandIo io) {
    const auto noon = noonOf(date);
    if (!noon) fail(io, "date must be YYYY-MM-DD, not '" + std::string(date) + "'");
    return noon;
}

}  // namespace drelko::tools
