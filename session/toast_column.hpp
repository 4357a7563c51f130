#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace drelko::session {

// A short message in the column at the bottom of the window.
struct Toast {
    std::uint64_t id = 0;  // increases with every toast, so a view can tell new ones apart
    std::string text;
    std::int64_t addedMs = 0;

    friend bool operator==(const Toast&, const Toast&) = default;
};

// The game's toast column: at most two toasts, oldest first. A toast fades from 2000 ms after
// it was added and is gone at 2500 ms, whether or not a newer one pushed it out earlier.
class ToastColumn {
  public:
    static constexpr std::size_t kMaxShown = 2;
    static constexpr std::int64_t kOutMs = 2000;
    static constexpr std::int64_t kGoneMs = 2500;

    void push(std::string text, std::int64_t nowMs);
    // Drops the toasts whose time is over.
    void prune(std::int64_t nowMs);

    std::span<const Toast> shown() const { return toasts_; }
    // Whether a toast is fading out ("out" state) at `nowMs`.
    static bool isOut(const Toast& toast, std::int64_t nowMs) {
        return nowMs >= toast.addedMs + kOutMs;
    }

  private:
    std::vector<Toast> toasts_;
    std::uint64_t nextId_ = 1;
};

}  // namespace drelko::session
