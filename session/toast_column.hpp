#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace drelko::session {

// A short message in the column at the bottom of the window. An offer is one the player can take
// up (it is a button, and a key does the same); it stays longer, to give time to read and act.
struct Toast {
    std::uint64_t id = 0;  // increases with every toast, so a view can tell new ones apart
    std::string text;
    std::int64_t addedMs = 0;
    bool offer = false;

    friend bool operator==(const Toast&, const Toast&) = default;
};

// The game's toast column: at most two toasts, oldest first. A toast fades from 2000 ms after
// it was added and is gone at 2500 ms (an offer from 8000 ms and at 8500 ms), whether or not a
// newer one pushed it out earlier.
class ToastColumn {
  public:
    static constexpr std::size_t kMaxShown = 2;
    static constexpr std::int64_t kOutMs = 2000;
    static constexpr std::int64_t kGoneMs = 2500;
    static constexpr std::int64_t kOfferOutMs = 8000;
    static constexpr std::int64_t kOfferGoneMs = 8500;

    // Returns the new toast's id.
    std::uint64_t push(std::string text, std::int64_t nowMs, bool offer = false);
    // Takes a toast away at once; nothing happens for one already gone.
    void remove(std::uint64_t id);
    // Drops the toasts whose time is over.
    void prune(std::int64_t nowMs);

    std::span<const Toast> shown() const { return toasts_; }
    // When a toast starts fading ("out" state) and when it is gone.
    static std::int64_t outAt(const Toast& toast) {
        return toast.addedMs + (toast.offer ? kOfferOutMs : kOutMs);
    }
    static std::int64_t goneAt(const Toast& toast) {
        return toast.addedMs + (toast.offer ? kOfferGoneMs : kGoneMs);
    }
    // Whether a toast is fading out at `nowMs`.
    static bool isOut(const Toast& toast, std::int64_t nowMs) { return nowMs >= outAt(toast); }

  private:
    std::vector<Toast> toasts_;
    std::uint64_t nextId_ = 1;
};

}  // namespace drelko::session
