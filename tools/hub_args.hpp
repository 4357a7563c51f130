#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "hub/hub_slot.hpp"
#include "hub/season_file.hpp"
#include "platform/clock.hpp"
#include "tools/command.hpp"

namespace drelko::tools {

// A clock whose local zone is UTC, for commands that name a date.
class UtcClock final : public platform::Clock {
  public:
    explicit UtcClock(std::int64_t nowMs) : now_(nowMs) {}
    std::int64_t monotonicMs() override { return 0; }
    std::int64_t nowMs() override { return now_; }
    platform::LocalDateTime toLocal(std::int64_t epochMs) override;

  private:
    std::int64_t now_;
};

// The instant of local noon on a "YYYY-MM-DD" date of the calendar, or none.
std::optional<std::int64_t> noonOf(std::string_view date);

// The look slots this game gives the hub: tables and card backs.
std::vector<hub::HubSlot> gameSlots();

// The arguments of the hub commands: positional ones and an optional "--calendar FILE".
struct HubArgs {
    std::vector<std::string_view> positional;
    std::optional<hub::SeasonFile> calendar;  // read from FILE when given
};

// Reads the arguments and the calendar file, or prints why not and returns none.
std::optional<HubArgs> readHubArgs(std::span<const std::string_view> args, CommandIo io);

// The date argument as the instant of its local noon, or prints why not and returns none.
std::optional<std::int64_t> readDateArg(std::string_view date, CommandIo io);

}  // namespace drelko::tools
