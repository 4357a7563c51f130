#pragma once

#include "platform/clock.hpp"

namespace drelko::host {

// The machine's clocks: GLib's monotonic time (the frame clock's base too), the wall clock and
// the local time zone.
class SystemClock final : public platform::Clock {
  public:
    std::int64_t monotonicMs() override;
    std::int64_t nowMs() override;
    platform::LocalDateTime toLocal(std::int64_t epochMs) override;
};

}  // namespace drelko::host
