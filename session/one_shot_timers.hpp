#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace drelko::session {

// One-shot delayed actions on the user-interface thread, run by whoever owns them when their
// time has come. Times are milliseconds on one monotonic clock.
class OneShotTimers {
  public:
    void at(std::int64_t dueMs, std::function<void()> action);

    // Runs every action due at `nowMs`, earliest first (ties in the order they were added),
    // including actions that a running action adds and that are already due.
    void runDue(std::int64_t nowMs);

    // When the next action is due; none when nothing waits.
    std::optional<std::int64_t> nextDue() const;
    std::size_t pending() const { return waiting_.size(); }

  private:
    struct Waiting {
        std::int64_t dueMs;
        std::uint64_t order;
        std::function<void()> action;
    };
    std::vector<Waiting> waiting_;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace drelko::session
