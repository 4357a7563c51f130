#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <gtkmm.h>

#include "session/toast_column.hpp"
#include "ui/width_cap.hpp"

namespace drelko::session::view {

// The toast column over the table, near the bottom of the window. It shows exactly the toasts
// it was last given: a new one drops into place, one past its time fades out while sinking, and
// one no longer listed is gone. It never catches the pointer.
class ToastView {
  public:
    ToastView();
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
        Gtk::Label* label = nullptr;  // owned by column_
        bool out = false;
    };

    bool unchanged(std::span<const Toast> shown, std::int64_t nowMs) const;
    Gtk::Label* makeToast(const Toast& toast);

    // Declared before cap_, which holds it as its child and lets it go first.
    Gtk::Box column_;
    ui::WidthCap cap_;
    std::vector<Shown> shown_;
};

}  // namespace drelko::session::view
