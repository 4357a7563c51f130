#pragma once

#include <string>
#include <vector>

#include <gtkmm.h>

namespace drelko::host {

// Where a named control lies in the window, in logical pixels.
struct ControlPlace {
    std::string name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool enabled = true;  // a disabled control is listed too: a press on it must do nothing
};

// The named, visible controls under `root` that take the pointer, placed relative to `window`, in
// tree order. Under the developer switch the window prints them whenever a screen comes up, so
// that automation can press buttons by name rather than by guessed positions.
std::vector<ControlPlace> controlPlaces(Gtk::Widget& root, Gtk::Widget& window);

// "drelko: control <name> <x> <y> <width> <height>[ disabled]" per control, then
// "drelko: controls end".
std::string controlMapText(const std::vector<ControlPlace>& places);

}  // namespace drelko::host
