/*
 * Puts one panel over the window and routes its presses and keys. `show` has `makeHead` and
 * `appendPanelItems` fill a new body, and they leave pointers to its notable controls in a
 * `PanelBuild`; the old body is then swapped out and the focus placed. Button presses, backdrop
 * clicks and Escape all meet in `emit`, which hands them to `onAction`. The layer does not hide
 * itself on "close": that takes a call to `hide`. The pointers to key controls belong to the body
 * on screen, so `show` replaces them and `hide` clears them.
 */
#include "hub/view/hub_panel_layer.hpp"

#include <gdk/gdkkeysyms.h>

#include <algorithm>
#include <vector>

#include "hub/view/panel_items.hpp"

namespace drelko::hub::view {

namespace {

constexpr int kPanelWidth = 460;
constexpr int kWidePanelWidth = 620;
// Used while the layer has no root yet, or a root that has not been given a width.
constexpr int kFallbackWindowWidth = 1100;

// The controls the keyboard goes round, in the order they are drawn.
bool takesFocus(Gtk::Widget& widget) {
    if (!widget.get_visible() || !widget.get_sensitive()) return false;
    if (dynamic_cast<Gtk::Button*>(&widget) != nullptr) return true;
    if (dynamic_cast<Gtk::Entry*>(&widget) != nullptr) return true;
    auto* label = dynamic_cast<Gtk::Label*>(&widget);
    // A selectable label counts as a control, which lets Tab reach the key text.
    return label != nullptr && label->get_selectable();
}

// Walks the tree depth first, so the order found is the order of the children. It does not go into
// a widget that takes the focus: the inner text of an entry would otherwise be a second stop. A
// hidden child is skipped with all that is inside it.
void collectFocusable(Gtk::Widget& root, std::vector<Gtk::Widget*>& found) {
    for (Gtk::Widget* child = root.get_first_child(); child != nullptr;
         child = child->get_next_sibling()) {
        if (!child->get_visible()) continue;
        if (takesFocus(*child)) {
            found.push_back(child);
        } else {
            collectFocusable(*child, found);
        }
    }
}

// Depth first, with the root itself included; the first match wins when a name occurs twice.
Gtk::Widget* findByName(Gtk::Widget& root, const std::string& name) {
    if (root.get_name().raw() == name) return &root;
    for (Gtk::Widget* child = root.get_first_child(); child != nullptr;
         child = child->get_next_sibling()) {
        if (Gtk::Widget* found = findByName(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

HubPanelLayer::HubPanelLayer(HubArt& art) : art_(art) {
    backdrop_.add_css_class("hub-layer");
    backdrop_.add_css_class("hub-backdrop");
    backdrop_.set_name("hub-panel-layer");
    backdrop_.set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
    backdrop_.set_hexpand(true);
    backdrop_.set_vexpand(true);
    backdrop_.set_child(place_);

    place_.add_css_class("hub-place");
    place_.setPanel(&panel_);
    place_.onWindowWidth = [this](int width) {
        // Compares pixel sizes and not widths, so the label gets new attributes only when its size
        // really changes. Widths 400 and 410 both give 17 px and change nothing; from 500 px up
        // the size stays at 21.
        if (keyText_ == nullptr || keyTextPx(width) == keyPx_) return;
        keyPx_ = keyTextPx(width);
        sizeKeyText(*keyText_, width);
    };

    panel_.add_css_class("hub-panel");
    panel_.set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
    panel_.set_overflow(Gtk::Overflow::HIDDEN);

    // A click on the backdrop itself, outside the panel, closes it; a press that starts or ends
    // on the panel does not.
    auto click = Gtk::GestureClick::create();
    click->set_button(GDK_BUTTON_PRIMARY);
    // The coordinates are those of `place_`, where the gesture is attached; `insidePanel` converts
    // them.
    click->signal_pressed().connect(
        [this](int, double x, double y) { pressOutside_ = !insidePanel(x, y); });
    click->signal_released().connect([this](int, double x, double y) {
        const bool outside = pressOutside_ && !insidePanel(x, y);
        // Cleared before the action runs, so the next release depends on a press of its own.
        pressOutside_ = false;
        if (outside) emit(HubAction{"close", ""});
    });
    place_.add_controller(click);

    auto keys = Gtk::EventControllerKey::create();
    // In the capture phase the layer sees a key before the focused control does, so Tab is taken
    // here before the toolkit can move the focus out of the panel.
    keys->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
    keys->signal_key_pressed().connect(
        [this](guint keyval, guint, Gdk::ModifierType state) { return onKey(keyval, state); },
        false);
    backdrop_.add_controller(keys);

    backdrop_.set_visible(false);
}

HubPanelLayer::~HubPanelLayer() {
    // The containers are members and not managed widgets, so the links between them are undone
    // from the inside out while all three still exist.
    panel_.unset_child();
    place_.setPanel(nullptr);
    backdrop_.unset_child();
}

Gtk::Widget& HubPanelLayer::widget() {
    return backdrop_;
}

Gtk::Widget& HubPanelLayer::panel() {
    return panel_;
}

bool HubPanelLayer::shown() const {
    return backdrop_.get_visible();
}

void HubPanelLayer::emit(const HubAction& action) {
    if (onAction) onAction(action);
}

int HubPanelLayer::windowWidth() const {
    const auto* root = dynamic_cast<const Gtk::Widget*>(backdrop_.get_root());
    if (root != nullptr && root->get_width() > 0) return root->get_width();
    return kFallbackWindowWidth;
}

void HubPanelLayer::retireBody() {
    Gtk::Widget* old = panel_.get_child();
    if (old == nullptr) return;
    // `make_refptr_for_instance` takes over a reference without adding one, hence the extra
    // reference first. It must be held before `unset_child`, which drops the panel's own and could
    // end the widgets. The assignment lets go of the body retired before this one.
    old->reference();
    retired_ = Glib::make_refptr_for_instance(old);
    panel_.unset_child();
}

// Climbs from the focused widget to the first one with a "hub-" name, stopping at the panel. The
// result is empty when the focus is elsewhere or no widget on the way has such a name.
std::string HubPanelLayer::focusedControlName() const {
    const auto* root = backdrop_.get_root();
    if (root == nullptr) return {};
    const Gtk::Widget* focus = root->get_focus();
    if (focus == nullptr || !focus->is_ancestor(const_cast<Gtk::ScrolledWindow&>(panel_))) {
        return {};
    }
    // The focus may sit inside the control (the text of the key field).
    for (; focus != nullptr && focus != &panel_; focus = focus->get_parent()) {
        const std::string name = focus->get_name();
        if (name.starts_with("hub-")) return name;
    }
    return {};
}

void HubPanelLayer::show(const Panel& panel) {
    // Read before the body is replaced, since the focused control leaves the tree with the old
    // body.
    const std::string keepFocus = shown() && panel.name == name_ ? focusedControlName() : "";
    const bool samePanel = shown() && panel.name == name_;
    // Set before the build, which asks `art_` for icons and tiles.
    art_.setScale(backdrop_.get_scale_factor());
    PanelBuild build{
        .art = art_,
        .emit = [this](const HubAction& action) { emit(action); },
        .windowWidth = windowWidth(),
    };
    auto* body = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 0);
    body->add_css_class("hub-panel-body");
    Gtk::Widget& head = makeHead(panel, build);
    body->append(head);
    appendPanelItems(*body, panel.items, build);

    retireBody();
    panel_.set_child(*body);
    // A box cannot scroll by itself, so the scrolled window wraps it in a viewport, and
    // `get_child` returns that viewport instead of the body. `retireBody` therefore keeps the
    // viewport with the body inside.
    if (auto* viewport = panel_.get_child()) viewport->add_css_class("hub-panel-viewport");
    panel_.set_name("hub-panel-" + panel.name);
    if (panel.wide) {
        panel_.add_css_class("wide");
    } else {
        panel_.remove_css_class("wide");
    }
    place_.setMaxWidth(panel.wide ? kWidePanelWidth : kPanelWidth);
    if (!samePanel) panel_.get_vadjustment()->set_value(0);
    name_ = panel.name;
    // Both are null when the new panel has no such control, which also drops the pointers into the
    // old body.
    keyText_ = build.keyText;
    keyField_ = build.keyField;
    // The same width that sized the key text in the build, so `keyPx_` matches what the label has
    // now.
    keyPx_ = keyTextPx(build.windowWidth);
    backdrop_.set_visible(true);

    // The first that exists gets the focus: the control that had it, the main button, the first
    // noted control, then the close button. After a claim, for example, the pressed button may be
    // gone, and the focus goes to the main button if there is one.
    Gtk::Widget* focus = keepFocus.empty() ? nullptr : findByName(*body, keepFocus);
    if (focus == nullptr) focus = build.mainButton;
    if (focus == nullptr) focus = build.firstControl;
    if (focus == nullptr) focus = findByName(head, "hub-close");
    if (focus != nullptr) focus->grab_focus();
}

void HubPanelLayer::hide() {
    retireBody();
    name_.clear();
    // The retired body may live on, but its controls are off screen and must not be used by
    // `selectKey` or `keyFieldText`.
    keyText_ = nullptr;
    keyField_ = nullptr;
    backdrop_.set_visible(false);
}

bool HubPanelLayer::escape() {
    if (!shown()) return false;
    emit(HubAction{"close", ""});
    return true;
}

bool HubPanelLayer::selectKey() {
    if (!shown() || keyText_ == nullptr) return false;
    keyText_->grab_focus();
    // An end of -1 means the end of the text.
    keyText_->select_region(0, -1);
    return true;
}

std::optional<std::string> HubPanelLayer::keyFieldText() const {
    if (!shown() || keyField_ == nullptr) return std::nullopt;
    return std::string(keyField_->get_text());
}

bool HubPanelLayer::insidePanel(double x, double y) {
    double px = 0;
    double py = 0;
    // With no common ancestor the coordinates cannot be converted, and the point counts as
    // outside.
    if (!place_.translate_coordinates(panel_, x, y, px, py)) return false;
    return panel_.contains(px, py);
}

bool HubPanelLayer::onKey(guint keyval, Gdk::ModifierType state) {
    if (!shown()) return false;
    switch (keyval) {
        case GDK_KEY_Escape:
            return escape();
        case GDK_KEY_Tab:
        case GDK_KEY_KP_Tab:
            return cycleFocus((state & Gdk::ModifierType::SHIFT_MASK) ==
                              Gdk::ModifierType::SHIFT_MASK);
        // Shift+Tab can arrive as this key of its own, so it goes backward whatever the modifiers
        // say.
        case GDK_KEY_ISO_Left_Tab:
            return cycleFocus(true);
        default:
            // Other keys go on to the focused control; this is how Enter and typed text reach it.
            return false;
    }
}

bool HubPanelLayer::cycleFocus(bool backward) {
    std::vector<Gtk::Widget*> controls;
    collectFocusable(panel_, controls);
    // Tab is consumed even with nothing to focus, or it would move the focus out of the panel.
    if (controls.empty()) return true;
    const auto* root = backdrop_.get_root();
    const Gtk::Widget* focus = root != nullptr ? root->get_focus() : nullptr;
    // In an entry the focus is on the text widget inside it, so an ancestor in the list counts as
    // the current control.
    const auto current = std::find_if(controls.begin(), controls.end(), [focus](Gtk::Widget* w) {
        return focus != nullptr && (focus == w || focus->is_ancestor(*w));
    });
    const auto count = static_cast<std::ptrdiff_t>(controls.size());
    std::ptrdiff_t next = 0;
    if (current == controls.end()) {
        // With the focus on none of the controls, Tab enters at the first and Shift+Tab at the
        // last.
        next = backward ? count - 1 : 0;
    } else {
        const std::ptrdiff_t at = current - controls.begin();
        // Adding `count` keeps the index from going negative, as -1 % 3 is -1 in C++. With three
        // controls, back from 0 gives (-1 + 3) % 3 = 2, and on from 2 gives 0.
        next = ((backward ? at - 1 : at + 1) % count + count) % count;
    }
    controls[static_cast<std::size_t>(next)]->grab_focus();
    return true;
}

}  // namespace drelko::hub::view
