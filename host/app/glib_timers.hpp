#pragma once

#include <glib.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>

#include "platform/timers.hpp"

namespace drelko::host {

// Timers as GLib timeouts on the default main context, the one the window's main loop runs.
// Every timeout still waiting is removed by `cancel` and when the timers go, so no action can
// run after its owner has gone.
class GlibTimers final : public platform::Timers {
  public:
    GlibTimers() = default;
    ~GlibTimers() override;
    GlibTimers(const GlibTimers&) = delete;
    GlibTimers& operator=(const GlibTimers&) = delete;

    Id after(std::int64_t ms, std::function<void()> action) override;
    Id every(std::int64_t ms, std::function<void()> action) override;
    void cancel(Id id) override;

    // Timers that have not run out or been cancelled.
    std::size_t pending() const { return waiting_.size(); }

  private:
    struct Timer;
    struct Waiting {
        guint source = 0;
        Timer* timer = nullptr;  // owned by the GLib source, freed when the source goes
    };

    Id add(std::int64_t ms, bool repeat, std::function<void()> action);
    static gboolean fire(gpointer timer);
    static void release(gpointer timer);

    Id next_ = 1;
    std::unordered_map<Id, Waiting> waiting_;
};

}  // namespace drelko::host
