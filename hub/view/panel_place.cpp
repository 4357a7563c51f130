/*
 * Centres one scrolled panel in the space this widget is given. GTK calls measure_vfunc for sizes
 * first and then size_allocate_vfunc with the space granted; both settle the panel's width through
 * stripWidth, so its height is asked for at the width it will really get. The setters queue a
 * resize, which runs that cycle again. stripWidth and wholeHeight use panel_ without a check, so a
 * caller must have tested it first, as both vfuncs do.
 */
#include "hub/view/panel_place.hpp"

#include <algorithm>

namespace drelko::hub::view {

PanelPlace::PanelPlace() {
    set_hexpand(true);
    set_vexpand(true);
}

PanelPlace::~PanelPlace() {
    // GTK expects a custom widget to unparent its children before it is finalized.
    if (panel_ != nullptr) panel_->unparent();
}

void PanelPlace::setPanel(Gtk::ScrolledWindow* panel) {
    // Without this return, setting the same panel again would unparent it, which can destroy it if
    // the parent held the last reference.
    if (panel_ == panel) return;
    if (panel_ != nullptr) panel_->unparent();
    panel_ = panel;
    if (panel_ != nullptr) panel_->set_parent(*this);
    queue_resize();
}

void PanelPlace::setMaxWidth(int maxWidth) {
    if (maxWidth_ == maxWidth) return;
    maxWidth_ = maxWidth;
    queue_resize();
}

int PanelPlace::stripWidth(int width) const {
    int panelMin = 0;
    int ignored = 0;
    panel_->measure(Gtk::Orientation::HORIZONTAL, -1, panelMin, ignored, ignored, ignored);
    // The panel's own minimum beats the cap: with a cap of 460, a place 1000 wide gives 460 and
    // one 300 wide gives 300, but a panel that needs 320 gets 320.
    return std::max(std::min(width, maxWidth_), panelMin);
}

// A scrolled window measures its content's height without regard to the width it will have,
// which for wrapping text is too low; so the content is measured here at its real width, inside
// the panel's border and padding.
int PanelPlace::wholeHeight(int width) const {
    Gtk::Widget* content = panel_->get_child();
    int minimum = 0;
    int natural = 0;
    int ignored = 0;
    if (content == nullptr) {
        panel_->measure(Gtk::Orientation::VERTICAL, width, minimum, natural, ignored, ignored);
        return natural;
    }
    const auto style = panel_->get_style_context();
    const Gtk::Border border = style->get_border();
    const Gtk::Border padding = style->get_padding();
    const int across =
        border.get_left() + border.get_right() + padding.get_left() + padding.get_right();
    const int down =
        border.get_top() + border.get_bottom() + padding.get_top() + padding.get_bottom();
    // With 1 px borders and 16 px padding on each side, a 460 px panel leaves its content 426 px,
    // and the 34 px taken from top and bottom are added back to the height.
    content->measure(Gtk::Orientation::VERTICAL, std::max(0, width - across), minimum, natural,
                     ignored, ignored);
    return natural + down;
}

Gtk::SizeRequestMode PanelPlace::get_request_mode_vfunc() const {
    return Gtk::SizeRequestMode::HEIGHT_FOR_WIDTH;
}

void PanelPlace::measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum,
                               int& natural, int& minimumBaseline, int& naturalBaseline) const {
    minimum = natural = 0;
    minimumBaseline = naturalBaseline = -1;
    if (panel_ == nullptr || !panel_->get_visible()) return;
    int ignored = 0;
    if (orientation == Gtk::Orientation::HORIZONTAL) {
        panel_->measure(orientation, -1, minimum, natural, ignored, ignored);
        // A natural width of 700 is cut to 460, yet never below the minimum, as GTK requires
        // natural to be at least minimum.
        natural = std::max(minimum, std::min(natural, maxWidth_));
        return;
    }
    // A negative forSize means that no width was proposed, so the cap stands in for it.
    const int strip = forSize < 0 ? maxWidth_ : stripWidth(forSize);
    panel_->measure(orientation, strip, minimum, natural, ignored, ignored);
    // The panel scrolls inside when it is taller than the place: only its minimum counts.
    natural = minimum;
}

void PanelPlace::size_allocate_vfunc(int width, int height, int) {
    if (panel_ == nullptr || !panel_->get_visible()) return;
    // Runs before the panel is measured below, so sizes the callback changes already count in this
    // pass.
    if (onWindowWidth) {
        const auto* root = dynamic_cast<const Gtk::Widget*>(get_root());
        onWindowWidth(root != nullptr && root->get_width() > 0 ? root->get_width() : width);
    }
    const int strip = stripWidth(width);
    int minimum = 0;
    int ignored = 0;
    panel_->measure(Gtk::Orientation::VERTICAL, strip, minimum, ignored, ignored, ignored);
    // In a place 600 high, content wanting 800 gets 600 and scrolls, while content wanting 300
    // gets 300 with 150 above it.
    const int panelHeight = std::max(minimum, std::min(wholeHeight(strip), height));
    panel_->size_allocate(
        Gtk::Allocation(std::max(0, (width - strip) / 2), std::max(0, (height - panelHeight) / 2),
                        strip, panelHeight),
        -1);
}

}  // namespace drelko::hub::view
