#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace drelko::hub {

// A hub toast: a short message at the top of the window.
struct HubToast {
    std::uint64_t id = 0;  // increases with every toast, so a view can tell new ones apart
    std::string text;
    std::int64_t addedMs = 0;

    friend bool operator==(const HubToast&, const HubToast&) = default;
};

// The hub's toast column, oldest first: never more than two (a new toast pushes the oldest out
// at once), each fading from 2600 ms after it came and gone at 3100 ms. Times are on whatever
// millisecond clock the caller adds them with.
class ToastStack {
  public:
    static constexpr std::size_t kMaxShown = 2;
    static constexpr std::int64_t kFadeMs = 2600;
    static constexpr std::int64_t kGoneMs = 3100;

    // Adds a toast as the newest; returns its id.
    std::uint64_t add(std::string text, std::int64_t nowMs);
    // Drops the toasts whose time is over.
    void prune(std::int64_t nowMs);

    std::span<const HubToast> shown() const { return toasts_; }

    // Whether the toast is fading out at `nowMs`.
    static bool isFading(const HubToast& toast, std::int64_t nowMs) {
        return nowMs >= toast.addedMs + kFadeMs;
    }

    // When the column next changes by itself (a toast starts fading or goes), or none when it
    // is empty.
    std::optional<std::int64_t> nextChangeMs(std::int64_t nowMs) const;

  private:
    std::vector<HubToast> toasts_;
    std::uint64_t nextId_ = 1;
};

}  // namespace drelko::hub
