/*
 * Builds a setting's row as one button whose switch is drawn first in the state last shown and
 * moved to the present one a frame later. The old state comes from the context's previousToggles,
 * and the present one goes into its toggles for the next build to compare with. A press just emits
 * an action, so a new state appears when the screen is built again.
 */
#include "session/view/setting_toggle.hpp"

#include <gtk/gtk.h>

#include "session/view/screen_button.hpp"
#include "ui/accessible.hpp"
#include "ui/next_frame_class.hpp"
#include "ui/word_wrap.hpp"

namespace drelko::session::view {

namespace {

// gtkmm cannot give a button another accessible role: the role is fixed when the object is
// made, so the row is made through the C API and wrapped; its parent takes the new reference.
Gtk::Button& newSwitchButton() {
    gpointer raw =
        g_object_new(GTK_TYPE_BUTTON, "accessible-role", GTK_ACCESSIBLE_ROLE_SWITCH, nullptr);
    return *Glib::wrap(static_cast<GtkButton*>(raw));
}

void setChecked(Gtk::Widget& widget, bool on) {
    // The C call takes a list of state and value pairs, ended by -1; the checked state is a
    // tristate, not a boolean.
    gtk_accessible_update_state(
        reinterpret_cast<GtkAccessible*>(widget.gobj()), GTK_ACCESSIBLE_STATE_CHECKED,
        on ? GTK_ACCESSIBLE_TRISTATE_TRUE : GTK_ACCESSIBLE_TRISTATE_FALSE, -1);
}

}  // namespace

Gtk::Button& makeSettingToggle(const Toggle& toggle, BuildContext& context) {
    Gtk::Button& row = newSwitchButton();
    row.add_css_class("setting-toggle");
    row.set_name("toggle-" + toggle.setting);

    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 12);
    // Lets presses on the label or the switch land on the button around them.
    content->set_can_target(false);
    auto* label = Gtk::make_managed<Gtk::Label>(toggle.label);
    label->add_css_class("toggle-label");
    label->set_xalign(0.0F);
    label->set_hexpand(true);
    ui::wrapWords(*label);
    content->append(*label);

    auto* track = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 0);
    track->add_css_class("switch");
    track->set_valign(Gtk::Align::CENTER);
    auto* knob = Gtk::make_managed<Gtk::Box>();
    knob->add_css_class("knob");
    knob->set_valign(Gtk::Align::CENTER);
    knob->set_halign(Gtk::Align::START);
    track->append(*knob);
    content->append(*track);
    row.set_child(*content);

    // If the setting was off and is now on, the track is drawn without "on" and gains it next
    // frame. A setting missing from the map is drawn in its present state at once.
    const auto before = context.previousToggles.find(toggle.setting);
    const bool slides = before != context.previousToggles.end() && before->second != toggle.on;
    const bool drawnOn = slides ? before->second : toggle.on;
    if (drawnOn) track->add_css_class("on");
    if (slides) ui::setClassNextFrame(*track, "on", toggle.on);

    ui::setAccessibleName(row, toggle.label);
    // Screen readers get the new state right away, even while the switch is still drawn in the old
    // one.
    setChecked(row, toggle.on);
    emitOnClick(row, ScreenAction{"toggle", toggle.setting}, context);
    context.noteControl(row, false);
    context.toggles[toggle.setting] = toggle.on;
    return row;
}

}  // namespace drelko::session::view
