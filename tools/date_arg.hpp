#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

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

// The instant of local noon on a "YYYY-MM-DD" date of the calendar, or none. Every command
// that takes a date asks this, so they all agree on which days exist.
std::optional<std::int64_t> noonOf(std::string_view date);

// The date argument as the instant of its local noon, or prints why not and returns none.
std::optional<std::int64_t> readDateArg(std::string_view date, CommandIo io);

}  // namespace drelko::tools
