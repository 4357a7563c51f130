#pragma once

#include <functional>
#include <map>
#include <string>

#include <gtkmm.h>

#include "session/screen_content.hpp"

namespace drelko::session::view {

class BackPreviews;
class CardFanArt;
class LogoArt;
class LogoWord;

// What building one screen's widgets needs and finds out.
struct BuildContext {
    // Called with the action of a press on an enabled button, toggle or open tile.
    std::function<void(const ScreenAction&)> emit;
    // Fills the place kept for the hub's bar; may be empty.
    std::function<void(Gtk::Box&)> fillHubBar;
    // Fills a place kept for the hub's additions to a results screen; may be empty.
    std::function<void(Gtk::Box&, const HubResults&)> fillHubResults;
    LogoArt& logo;
    CardFanArt& fan;
    BackPreviews& previews;
    int windowWidth = 0;
    bool centred = false;  // the main menu and the modals centre their text
    // The switches as the same screen last showed them: a switch that changed slides over.
    std::map<std::string, bool> previousToggles;

    // Found while building.
    Gtk::Widget* firstPrimary = nullptr;
    Gtk::Widget* firstButton = nullptr;
    LogoWord* logoWord = nullptr;
    std::map<std::string, bool> toggles;

    // Notes a focusable control, so the screen can start with the keyboard focus on it.
    void noteControl(Gtk::Widget& control, bool primary) {
        if (firstButton == nullptr) firstButton = &control;
        if (primary && firstPrimary == nullptr) firstPrimary = &control;
    }
};

}  // namespace drelko::session::view
