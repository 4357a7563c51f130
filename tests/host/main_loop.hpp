#pragma once

#include <glib.h>

#include <functional>

namespace drelko::testing {

// Runs the default GLib main context until `done` holds, or until `limitMs` have passed as a
// safeguard against a hang; true when `done` held in time. The limit only stops a broken run:
// tests wait for what they expect, never for a duration. `done` may watch another thread (the
// audio thread), which does not wake the main loop, so the loop also wakes every few ms to ask.
inline bool runMainLoopUntil(const std::function<bool()>& done, guint limitMs = 30000) {
    bool expired = false;
    const guint guard = g_timeout_add(
        limitMs,
        [](gpointer flag) {
            *static_cast<bool*>(flag) = true;
            return G_SOURCE_REMOVE;
        },
        &expired);
    const guint poll = g_timeout_add(
        5, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
    bool held = done();
    while (!held && !expired) {
        g_main_context_iteration(nullptr, TRUE);
        held = done();
    }
    g_source_remove(poll);
    if (!expired) g_source_remove(guard);
    return held && !expired;
}

// Runs the default main context through the next `ms` milliseconds: for checking that nothing
// happens in that time.
inline void runMainLoopFor(guint ms) {
    bool over = false;
    g_timeout_add(
        ms,
        [](gpointer flag) {
            *static_cast<bool*>(flag) = true;
            return G_SOURCE_REMOVE;
        },
        &over);
    while (!over) g_main_context_iteration(nullptr, TRUE);
}

}  // namespace drelko::testing
