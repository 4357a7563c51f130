#include "tools/hub_args.hpp"

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "hub/calendar.hpp"
#include "hub/json_text.hpp"

namespace drelko::tools {

platform::LocalDateTime UtcClock::toLocal(std::int64_t epochMs) {
    const std::int64_t dayMs = hub::kDayMs;
    std::int64_t days = epochMs >= 0 ? epochMs / dayMs : (epochMs - (dayMs - 1)) / dayMs;
    const std::int64_t msOfDay = epochMs - days * dayMs;
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t doe = days - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    platform::LocalDateTime t;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2 ? 1 : 0));
    t.hour = static_cast<int>(msOfDay / 3600000);
    t.minute = static_cast<int>(msOfDay / 60000 % 60);
    t.second = static_cast<int>(msOfDay / 1000 % 60);
    return t;
}

std::optional<std::int64_t> noonOf(std::string_view date) {
    const auto day = hub::readDate(date);
    if (!day) return std::nullopt;
    const std::int64_t noon = *day * hub::kDayMs + hub::kDayMs / 2;
    // Only days that exist: "2027-02-29" would run on into March.
    UtcClock clock(noon);
    if (hub::dayKey(clock, noon) != date) return std::nullopt;
    return noon;
}

std::vector<hub::HubSlot> gameSlots() {
    return {{"table", "Tables", "table"}, {"back", "Card backs", "card back"}};
}

std::optional<HubArgs> readHubArgs(std::span<const std::string_view> args, CommandIo io) {
    HubArgs out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--calendar") {
            if (args[i].starts_with("--")) {
                fail(io, "unknown option '" + std::string(args[i]) + "'");
                return std::nullopt;
            }
            out.positional.push_back(args[i]);
            continue;
        }
        if (i + 1 >= args.size()) {
            fail(io, "--calendar needs a FILE");
            return std::nullopt;
        }
        const std::string path(args[++i]);
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            fail(io, "cannot read '" + path + "'");
            return std::nullopt;
        }
        const std::string text((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
        const auto document = hub::readJson(text);
        if (!document) {
            fail(io, "'" + path + "' is not JSON");
            return std::nullopt;
        }
        out.calendar = hub::parseSeasonFile(*document);
        if (!out.calendar) {
            fail(io, "'" + path + "' is not a valid season calendar");
            return std::nullopt;
        }
    }
    return out;
}

std::optional<std::int64_t> readDateArg(std::string_view date, CommandIo io) {
    const auto noon = noonOf(date);
    if (!noon) fail(io, "date must be YYYY-MM-DD, not '" + std::string(date) + "'");
    return noon;
}

}  // namespace drelko::tools
