#pragma once

#include <gtkmm.h>

#include "session/view/filling_layers.hpp"

namespace drelko::session::view {

class MakerLogo;

// The start-up splash: a full-window panel in the window's background colour with the maker's
// logo (62 % of the window's width, at most 340 px) over the line "a kavoru game by quorvel".
// Cheap to build, as it is on the first frame: the logo is painted once, when first drawn.
class SplashView {
  public:
    SplashView();
    SplashView(const SplashView&) = delete;
    SplashView& operator=(const SplashView&) = delete;

    // The layer to lay over everything.
    Gtk::Widget& widget();

    // Fades to transparent over 0.45 s; from now on presses go through to what lies below.
    void startFade();
    // Hides the splash for good; the window may then drop the layer.
    void remove();

  private:
    // Declared before layer_, which lets it go as it ends.
    Gtk::Box content_;
    FillingLayers layer_;
    MakerLogo* logo_ = nullptr;  // owned by content_
};

}  // namespace drelko::session::view
