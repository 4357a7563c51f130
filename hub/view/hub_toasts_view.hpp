#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtkmm.h>

#include "hub/toast_stack.hpp"
#include "ui/width_cap.hpp"

namespace drelko::hub::view {

// The hub's toast column at the top of the window: 12 px below its top, 92 % of its width but at
// most 460 px, toasts 6 px apart, newest last. It keeps the ToastStack's rule (two at most, the
// oldest going when a third comes) and times: a toast fades while rising from 2600 ms and is
// removed at 3100 ms. It never takes the pointer.
class HubToastsView {
  public:
    // `nowMs` is the clock the toasts are timed on; by default the monotonic clock.
    explicit HubToastsView(std::function<std::int64_t()> nowMs = {});
    ~HubToastsView();
    HubToastsView(const HubToastsView&) = delete;
    HubToastsView& operator=(const HubToastsView&) = delete;

    // The layer to lay over the window, above the panel layer.
    Gtk::Widget& widget();

    void show(const std::string& text);

    // Brings the column in line with the clock; runs by itself when a toast is due to fade or
    // go, and may be called any time.
    void refresh();

    std::size_t count() const { return shown_.size(); }

  private:
    struct Shown {
        std::uint64_t id = 0;
        Gtk::Label* label = nullptr;  // owned by column_
        bool fading = false;
    };

    void schedule(std::int64_t nowMs);

    std::function<std::int64_t()> nowMs_;
    ToastStack stack_;
    // Declared before cap_, which holds it as its child and lets it go first.
    Gtk::Box column_;
    ui::WidthCap cap_;
    std::vector<Shown> shown_;
    sigc::connection timer_;
};

}  // namespace drelko::hub::view
