#pragma once

#include <optional>
#include <string>

#include <gtkmm.h>

#include "hub/panel_content.hpp"
#include "hub/view/hub_art.hpp"
#include "hub/view/hub_widgets.hpp"
#include "hub/view/panel_place.hpp"

namespace drelko::hub::view {

// The hub's panel layer: a dimmed backdrop over the whole window with one panel in its centre
// (460 px, wide panels 620 px, never taller than the window less 24 px: it scrolls inside).
// Each `show` builds the whole panel afresh from its content. A press on the backdrop outside
// the panel runs "close". While shown it keeps the keyboard inside the panel: the focus moves
// to it when shown, Tab and Shift+Tab go round its controls, Enter presses the focused one and
// Escape runs "close" when the key reaches the layer (see `escape` for keys the window takes
// first). Hidden, the layer is invisible and lets every press through.
class HubPanelLayer {
  public:
    explicit HubPanelLayer(HubArt& art);
    ~HubPanelLayer();
    HubPanelLayer(const HubPanelLayer&) = delete;
    HubPanelLayer& operator=(const HubPanelLayer&) = delete;

    // The layer to lay over the window, above the falling effects.
    Gtk::Widget& widget();
    // The panel itself, inside the layer.
    Gtk::Widget& panel();

    // Shows the layer with this panel, replacing any panel it held. When the same panel is shown
    // again (after an action) it keeps its scroll position, and the keyboard focus stays on the
    // control with the same action when there is one.
    void show(const Panel& panel);
    // Hides the layer and discards its panel.
    void hide();
    bool shown() const;
    // The shown panel's name ("daily", "season", ...); empty when hidden.
    const std::string& panelName() const { return name_; }

    // Runs "close" when a panel is shown and says whether it did. The window's key routing,
    // which sees keys before any widget does, calls this for Escape while the layer is shown and
    // then stops the key; a key that does reach the layer is handled by the layer alone.
    bool escape();

    // Selects the whole key text of the "My key" tab and gives it the focus, for copying by
    // hand; false when no key is on screen.
    bool selectKey();
    // The text typed into the key field, or none when the field is not on screen.
    std::optional<std::string> keyFieldText() const;

    // Called with the action of every press on the layer's buttons and of the backdrop.
    ActionSink onAction;

  private:
    void emit(const HubAction& action);
    void retireBody();
    int windowWidth() const;
    bool onKey(guint keyval, Gdk::ModifierType state);
    bool cycleFocus(bool backward);
    bool insidePanel(double x, double y);
    std::string focusedControlName() const;

    HubArt& art_;
    // Children before parents: each parent lets its children go as it ends.
    Gtk::ScrolledWindow panel_;
    PanelPlace place_;
    Gtk::ScrolledWindow backdrop_;

    std::string name_;
    Gtk::Label* keyText_ = nullptr;  // owned by the panel's tree
    Gtk::Entry* keyField_ = nullptr;
    int keyPx_ = 0;
    bool pressOutside_ = false;
    // The panel shown before the current one: a press on one of its buttons may be what showed
    // the new panel, so its widgets live on until the next change.
    Glib::RefPtr<Gtk::Widget> retired_;
};

}  // namespace drelko::hub::view
