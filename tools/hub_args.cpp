#include "tools/hub_args.hpp"

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "hub/calendar.hpp"
#include "hub/json_text.hpp"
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
