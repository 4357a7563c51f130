#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include <gtkmm.h>

#include "session/toast_column.hpp"
#include "ui/pass_through_box.hpp"
#include "ui/width_cap.hpp"

namespace drelko::session::view {

// The toast column over the table, near the bottom of the window. It shows exactly the toasts
// it was last given: a new one drops into place, one past its time fades out while sinking, and
// one no longer listed is gone. Only an offer's button catches the pointer; the rest of the
// column lets presses through to the table.
class ToastView {
  public:
    // `takeOffer` runs when the player presses an offer.
    explicit ToastView(std::function<void()> takeOffer = {});
    ToastView(const ToastView&) = delete;
    ToastView& operator=(const ToastView&) = delete;

    // The widget to lay over the table; it fills the window.
    Gtk::Widget& widget();

    // Brings the column in line with `shown` (oldest first) at `nowMs`, on the clock the toasts
    // were added with. Cheap when nothing changed, so it may run every frame.
    void sync(std::span<const Toast> shown, std::int64_t nowMs);

  private:
    struct Shown {
        std::uint64_t id = 0;
        Gtk::Widget* toast = nullptr;  // owned by column_
        bool out = false;
    };

    // The strip over the window: only what lies in it can be pressed, never the strip itself.
    class Strip : public ui::WidthCap {
      public:
        using ui::WidthCap::WidthCap;

      protected:
        bool contains_vfunc(double, double) const override { return false; }
    };

    bool unchanged(std::span<const Toast> shown, std::int64_t nowMs) const;
    Gtk::Widget* makeToast(const Toast& toast);

    std::function<void()> takeOffer_;
    // Declared before cap_, which holds it as its child and lets it go first.
    ui::PassThroughBox column_;
    Strip cap_;
    std::vector<Shown> shown_;
};

}  // namespace drelko::session::view
