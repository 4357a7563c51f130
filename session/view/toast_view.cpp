/*
 * Keeps a column of toast widgets in step with a list of toasts, matching them by id. shown_
 * mirrors the column: one entry per widget, in the same order, with the "out" state last applied.
 * sync stops early when nothing differs; otherwise it removes widgets that are no longer listed,
 * then walks the list, reusing or making each widget and putting it after the one before. New
 * toasts are also announced and given their entrance.
 */
#include "session/view/toast_view.hpp"
#include "ui/accessible.hpp"
#include "ui/word_wrap.hpp"

#include <algorithm>
#include <utility>

namespace drelko::session::view {

namespace {

constexpr double kColumnShare = 0.92;
constexpr int kColumnMaxWidth = 460;
constexpr int kToastGap = 6;

// The entrance is a transition towards the "in" style, so it may overshoot; a transition only
// runs from a style the toast has already been drawn with. Hence the class goes on once a frame
// later than the one the toast first ticked in.
void enterNextFrame(Gtk::Widget& toast) {
    toast.add_tick_callback(
        [&toast, first = std::int64_t{-1}](const Glib::RefPtr<Gdk::FrameClock>& clock) mutable {
            const std::int64_t frame = clock->get_frame_counter();
            // -1 means not ticked yet. If the first tick falls in frame 100, that number is stored
            // and the class goes on in frame 101; returning true keeps the callback running until
            // then.
            if (first < 0) first = frame;
            if (frame == first) return true;
            toast.add_css_class("in");
            return false;
        });
}

Gtk::Label* toastText(const Toast& toast) {
    auto* label = Gtk::make_managed<Gtk::Label>(toast.text);
    ui::wrapWords(*label);
    label->set_justify(Gtk::Justification::CENTER);
    label->set_can_target(false);
    return label;
}

}  // namespace

ToastView::ToastView(std::function<void()> takeOffer)
    : takeOffer_(std::move(takeOffer)),
      column_(Gtk::Orientation::VERTICAL, kToastGap),
      cap_(kColumnShare, kColumnMaxWidth) {
    column_.add_css_class("toasts");
    // Held at the bottom, so the column grows upwards as toasts are added.
    column_.set_valign(Gtk::Align::END);
    cap_.setChild(&column_);
    cap_.set_hexpand(true);
    cap_.set_vexpand(true);
}

Gtk::Widget& ToastView::widget() {
    return cap_;
}

// Compares ids by position, so a mere change of order counts. The out state depends on nowMs, so
// the same list can differ from one call to the next. Text isn't compared here or in sync: new
// wording appears only under a new id.
bool ToastView::unchanged(std::span<const Toast> shown, std::int64_t nowMs) const {
    if (shown.size() != shown_.size()) return false;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i].id != shown_[i].id) return false;
        if (ToastColumn::isOut(shown[i], nowMs) != shown_[i].out) return false;
    }
    return true;
}

Gtk::Widget* ToastView::makeToast(const Toast& toast) {
    if (!toast.offer) {
        Gtk::Label* label = toastText(toast);
        label->add_css_class("toast");
        return label;
    }
    // An offer is a button with its key beside the words: U takes it up too.
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 10);
    row->append(*toastText(toast));
    auto* key = Gtk::make_managed<Gtk::Label>("U");
    key->add_css_class("toast-key");
    key->set_valign(Gtk::Align::CENTER);
    row->append(*key);
    auto* button = Gtk::make_managed<Gtk::Button>();
    button->set_child(*row);
    button->add_css_class("toast");
    button->add_css_class("offer");
    button->set_halign(Gtk::Align::CENTER);
    // A click on the offer leaves the keyboard focus where it was.
    button->set_focus_on_click(false);
    // Named by its words alone: the key cap beside them is the shortcut, said as such.
    ui::setAccessibleName(*button, toast.text);
    ui::setAccessibleText(*button, Gtk::Accessible::Property::KEY_SHORTCUTS, "U");
    button->signal_clicked().connect([this] {
        if (takeOffer_) takeOffer_();
    });
    return button;
}

void ToastView::sync(std::span<const Toast> shown, std::int64_t nowMs) {
    if (unchanged(shown, nowMs)) return;

    // The widget leaves the column in the same step as its entry leaves shown_, so no entry keeps
    // a pointer to a toast the column has let go. erase_if tests each entry once, so no toast is
    // removed twice.
    std::erase_if(shown_, [&](const Shown& s) {
        const bool listed =
            std::any_of(shown.begin(), shown.end(), [&](const Toast& t) { return t.id == s.id; });
        if (!listed) column_.remove(*s.toast);
        return !listed;
    });

    std::vector<Shown> next;
    next.reserve(shown.size());
    Gtk::Widget* previous = nullptr;
    // With 1, 2, 3 on screen and 2, 3, 4 listed, 1 is already gone; 2 moves to the start, 3 goes
    // after 2, and 4 is made and inserted after 3.
    for (const Toast& toast : shown) {
        const auto known = std::find_if(shown_.begin(), shown_.end(),
                                        [&](const Shown& s) { return s.id == toast.id; });
        Shown entry;
        if (known != shown_.end()) {
            entry = *known;
            if (previous != nullptr) {
                column_.reorder_child_after(*entry.toast, *previous);
            } else {
                column_.reorder_child_at_start(*entry.toast);
            }
        } else {
            // Starts as not out, matching a new widget's classes; a toast that is already out gets
            // its class from the comparison below.
            entry = {toast.id, makeToast(toast), false};
            if (previous != nullptr) {
                column_.insert_child_after(*entry.toast, *previous);
            } else {
                column_.prepend(*entry.toast);
            }
            enterNextFrame(*entry.toast);
            // Sits in the branch for new toasts, so reordering or fading one doesn't speak it
            // again.
            ui::announce(column_, toast.text);
        }
        const bool out = ToastColumn::isOut(toast, nowMs);
        // Works both ways: a toast that stops being out loses the class and comes back.
        if (out != entry.out) {
            if (out) {
                entry.toast->add_css_class("out");
            } else {
                entry.toast->remove_css_class("out");
            }
            entry.out = out;
        }
        previous = entry.toast;
        next.push_back(entry);
    }
    shown_ = std::move(next);
}

}  // namespace drelko::session::view
