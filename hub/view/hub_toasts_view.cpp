/*
 * Mirrors a `ToastStack` in a column of labels. `show` adds to the stack and `refresh` does the
 * rest: it prunes by the clock, drops labels whose toast has gone, adds the new ones, marks the
 * fading ones and sets one timer for the next change. Labels and toasts are matched by id, so a
 * label stays the same widget for the life of its toast.
 */
#include "hub/view/hub_toasts_view.hpp"

#include <glib.h>

#include <algorithm>
#include <utility>

#include "ui/word_wrap.hpp"

namespace drelko::hub::view {

namespace {

constexpr double kColumnShare = 0.92;
constexpr int kColumnMaxWidth = 460;
constexpr int kToastGap = 6;

std::int64_t monotonicMs() {
    // GLib counts in microseconds.
    return g_get_monotonic_time() / 1000;
}

}  // namespace

HubToastsView::HubToastsView(std::function<std::int64_t()> nowMs)
    : nowMs_(nowMs ? std::move(nowMs) : monotonicMs),
      column_(Gtk::Orientation::VERTICAL, kToastGap),
      cap_(kColumnShare, kColumnMaxWidth) {
    column_.add_css_class("hub-toasts");
    column_.set_valign(Gtk::Align::START);
    cap_.add_css_class("hub-layer");
    cap_.set_name("hub-toast-layer");
    cap_.setChild(&column_);
    cap_.set_can_target(false);
    cap_.set_hexpand(true);
    cap_.set_vexpand(true);
}

HubToastsView::~HubToastsView() {
    // The timer's callback holds `this` and must not run after the view is gone.
    timer_.disconnect();
}

Gtk::Widget& HubToastsView::widget() {
    return cap_;
}

void HubToastsView::show(const std::string& text) {
    stack_.add(text, nowMs_());
    refresh();
}

void HubToastsView::refresh() {
    const std::int64_t now = nowMs_();
    stack_.prune(now);
    const auto listed = stack_.shown();

    std::erase_if(shown_, [&](const Shown& s) {
        const bool keep = std::any_of(listed.begin(), listed.end(),
                                      [&](const HubToast& t) { return t.id == s.id; });
        // The label is managed, so removing it from the column ends it; its entry in `shown_` goes
        // in the same step.
        if (!keep) column_.remove(*s.label);
        return !keep;
    });
    for (const HubToast& toast : listed) {
        auto known = std::find_if(shown_.begin(), shown_.end(),
                                  [&](const Shown& s) { return s.id == toast.id; });
        if (known == shown_.end()) {
            // Newer toasts always come last, below the ones still showing.
            auto* label = Gtk::make_managed<Gtk::Label>(toast.text);
            label->add_css_class("hub-toast");
            ui::wrapWords(*label);
            label->set_justify(Gtk::Justification::CENTER);
            label->set_can_target(false);
            column_.append(*label);
            shown_.push_back({toast.id, label, false});
            known = std::prev(shown_.end());
        }
        const bool fading = ToastStack::isFading(toast, now);
        // The class is added once, on the change to fading.
        if (fading && !known->fading) known->label->add_css_class("out");
        known->fading = fading;
    }
    schedule(now);
}

void HubToastsView::schedule(std::int64_t nowMs) {
    // At most one timer is pending, however often `refresh` is called.
    timer_.disconnect();
    const std::optional<std::int64_t> next = stack_.nextChangeMs(nowMs);
    if (!next) return;
    // A change already due gives a wait of 0 and not a negative number turned into a huge unsigned
    // one. At 5000 with the next change at 7600 the wait is 2600 ms.
    const auto wait = static_cast<unsigned>(std::max<std::int64_t>(0, *next - nowMs));
    timer_ = Glib::signal_timeout().connect(
        [this] {
            refresh();
            // Ends this timer; `refresh` has already set the next one if it is needed.
            return false;
        },
        wait);
}

}  // namespace drelko::hub::view
