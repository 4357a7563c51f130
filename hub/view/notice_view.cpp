/*
 * A full-window layer that blocks the hub while a notice is up. The constructor builds the layer
 * hidden, with its texts and a gesture that claims presses; `show` adds the spinner the first
 * time, sets the text, makes the layer visible and takes the focus. It can be called again to
 * change the text.
 */
#include "hub/view/notice_view.hpp"

#include <algorithm>
#include <numbers>

#include "ui/accessible.hpp"
#include "ui/painted_texture.hpp"
#include "ui/word_wrap.hpp"

namespace drelko::hub::view {

namespace {

constexpr int kSpinnerSize = 36;
constexpr double kRing = 4;

// A faint ring with a gold segment over its top; the stylesheet turns it.
void paintSpinner(cairo_t* cr) {
    const double centre = kSpinnerSize / 2.0;
    // A stroke lies half on each side of its path, so the radius is drawn in by half the line: 18
    // - 2 = 16, and the outer edge just touches the 36 px square.
    const double radius = centre - kRing / 2;
    cairo_set_line_width(cr, kRing);
    cairo_set_source_rgba(cr, 1, 1, 1, 0x33 / 255.0);
    cairo_arc(cr, centre, centre, radius, 0, 2 * std::numbers::pi);
    cairo_stroke(cr);
    // The quarter of the ring around the top, as a border-top of a round box draws it.
    cairo_set_source_rgb(cr, 0xff / 255.0, 0xd1 / 255.0, 0x66 / 255.0);
    // Cairo's angles start at the right and grow clockwise with y pointing down, so -135 to -45
    // degrees is the quarter centred on the top.
    cairo_arc(cr, centre, centre, radius, -0.75 * std::numbers::pi, -0.25 * std::numbers::pi);
    cairo_stroke(cr);
}

}  // namespace

NoticeView::NoticeView() : layer_(Gtk::Orientation::VERTICAL, 0) {
    layer_.add_css_class("hub-layer");
    layer_.add_css_class("hub-notice");
    layer_.set_name("hub-notice");
    layer_.set_hexpand(true);
    layer_.set_vexpand(true);
    // A box does not take the focus by default; `grab_focus` in `show` needs this.
    layer_.set_focusable(true);
    column_ = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 10);
    column_->add_css_class("hub-notice-column");
    column_->set_halign(Gtk::Align::CENTER);
    column_->set_valign(Gtk::Align::CENTER);
    column_->set_vexpand(true);
    text_ = Gtk::make_managed<Gtk::Label>();
    text_->add_css_class("hub-notice-text");
    small_ = Gtk::make_managed<Gtk::Label>("This takes a few seconds. Your progress is safe.");
    small_->add_css_class("hub-notice-small");
    for (Gtk::Label* label : {text_, small_}) {
        ui::wrapWords(*label);
        label->set_justify(Gtk::Justification::CENTER);
        label->set_max_width_chars(40);
        label->set_can_target(false);
    }
    column_->append(*text_);
    column_->append(*small_);
    layer_.append(*column_);
    // Every press lands here and goes no further.
    auto swallow = Gtk::GestureClick::create();
    // Button 0 stands for any button, so right and middle presses are stopped too.
    swallow->set_button(0);
    // The handler holds a plain pointer: a reference to the gesture inside its own handler would
    // keep it alive for ever.
    swallow->signal_pressed().connect([gesture = swallow.get()](int, double, double) {
        gesture->set_state(Gtk::EventSequenceState::CLAIMED);
    });
    layer_.add_controller(swallow);
    layer_.set_visible(false);
}

Gtk::Widget& NoticeView::widget() {
    return layer_;
}

bool NoticeView::shown() const {
    return layer_.get_visible();
}

void NoticeView::show(const std::string& text, int scale) {
    // The text is the first child only until a spinner has been put before it, so this makes one
    // spinner however often `show` runs. It waits for `show` because the scale comes with the
    // call; a later call with another scale keeps the first texture.
    if (column_->get_first_child() == text_) {
        auto* spinner = Gtk::make_managed<ui::TextureArea>(
            ui::paintTexture(kSpinnerSize, kSpinnerSize, std::clamp(scale, 1, 2), paintSpinner),
            kSpinnerSize, kSpinnerSize);
        spinner->add_css_class("hub-spinner");
        spinner->set_halign(Gtk::Align::CENTER);
        column_->prepend(*spinner);
    }
    text_->set_text(text);
    // The focus is on the layer and not on the labels, so the layer itself carries both texts as
    // its name.
    ui::setAccessibleName(layer_, text + " " + small_->get_text());
    layer_.set_visible(true);
    // Comes after `set_visible`, so that the focus goes to a layer that is on screen.
    layer_.grab_focus();
}

}  // namespace drelko::hub::view
