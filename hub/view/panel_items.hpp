#pragma once

#include <vector>

#include <gtkmm.h>

#include "hub/panel_content.hpp"
#include "hub/view/hub_art.hpp"
#include "hub/view/hub_widgets.hpp"

namespace drelko::hub::view {

// What building one panel's widgets needs and finds out.
struct PanelBuild {
    HubArt& art;
    ActionSink emit;
    int windowWidth = 0;

    // Found while building.
    Gtk::Widget* mainButton = nullptr;    // the first main button
    Gtk::Widget* firstControl = nullptr;  // the first button or field among the items
    Gtk::Label* keyText = nullptr;
    Gtk::Entry* keyField = nullptr;

    void noteControl(Gtk::Widget& control) {
        if (firstControl == nullptr) firstControl = &control;
    }
};

// The panel's head: the title, the gem count and the close button.
Gtk::Widget& makeHead(const Panel& panel, PanelBuild& build);

// Appends the widgets of the items to `box` in order; consecutive tier rows share one column.
void appendPanelItems(Gtk::Box& box, const std::vector<PanelItem>& items, PanelBuild& build);

// The key's type size: 4.2 % of the window's width, 15 to 21 px.
int keyTextPx(int windowWidth);

// Sets the key text's size for the window's width.
void sizeKeyText(Gtk::Label& keyText, int windowWidth);

}  // namespace drelko::hub::view
