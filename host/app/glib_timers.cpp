#include "host/app/glib_timers.hpp"

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

namespace drelko::host {

// What one GLib source carries. GLib keeps it alive while its action runs, even when the action
// cancels its own timer, and frees it through `release` once the source is gone.
struct GlibTimers::Timer {
    GlibTimers* owner;  // null once the owner has gone
    Id id;
    bool repeat;
    std::function<void()> action;
};

GlibTimers::~GlibTimers() {
    // Taken out first: removing a source calls `release`, which would edit the map.
    auto waiting = std::exchange(waiting_, {});
    for (auto& [id, entry] : waiting) {
        entry.timer->owner = nullptr;
        g_source_remove(entry.source);
    }
}

platform::Timers::Id GlibTimers::after(std::int64_t ms, std::function<void()> action) {
    return add(ms, false, std::move(action));
}

platform::Timers::Id GlibTimers::every(std::int64_t ms, std::function<void()> action) {
    return add(ms, true, std::move(action));
}

void GlibTimers::cancel(Id id) {
    const auto found = waiting_.find(id);
    if (found == waiting_.end()) return;
    const guint source = found->second.source;
    waiting_.erase(found);
    g_source_remove(source);
}

platform::Timers::Id GlibTimers::add(std::int64_t ms, bool repeat, std::function<void()> action) {
    const Id id = next_++;
    const auto interval =
        static_cast<guint>(std::clamp<std::int64_t>(ms, 0, std::numeric_limits<guint>::max()));
    auto timer = std::make_unique<Timer>(Timer{this, id, repeat, std::move(action)});
    Timer* carried = timer.get();
    // From here the source owns the timer and frees it through `release`.
    const guint source = g_timeout_add_full(G_PRIORITY_DEFAULT, interval, &GlibTimers::fire,
                                            timer.release(), &GlibTimers::release);
    waiting_.emplace(id, Waiting{source, carried});
    return id;
}

gboolean GlibTimers::fire(gpointer data) {
    auto& timer = *static_cast<Timer*>(data);
    // A one-shot timer is done before its action runs, so the action may cancel its own id or
    // even destroy the timers harmlessly.
    if (!timer.repeat && timer.owner) {
        timer.owner->waiting_.erase(timer.id);
        timer.owner = nullptr;
    }
    timer.action();
    // The action may have cancelled this timer or destroyed its owner; either removed the
    // source already, and GLib ignores the answer.
    return timer.repeat ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

void GlibTimers::release(gpointer data) {
    const std::unique_ptr<Timer> timer(static_cast<Timer*>(data));
    if (timer->owner) timer->owner->waiting_.erase(timer->id);
}

}  // namespace drelko::host
