#pragma once

#include <cstdint>
#include <functional>

namespace drelko::platform {

// Delayed and repeating actions on the user-interface thread, between frames.
class Timers {
  public:
    using Id = std::uint64_t;

    virtual ~Timers() = default;

    // Runs `action` once, `ms` milliseconds from now.
    virtual Id after(std::int64_t ms, std::function<void()> action) = 0;
    // Runs `action` every `ms` milliseconds until cancelled.
    virtual Id every(std::int64_t ms, std::function<void()> action) = 0;
    // Forgets the timer; nothing happens for an id already gone.
    virtual void cancel(Id id) = 0;
};

}  // namespace drelko::platform
