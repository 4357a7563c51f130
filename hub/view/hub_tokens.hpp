#pragma once

#include <string>

#include <gtkmm.h>

#include "hub/palette.hpp"

namespace drelko::hub::view {

// The hub colour tokens of the current season in the few style rules that use them: the season
// button's gradient (base to deep) and the progress bar's fill (accent to gold). The stylesheet
// has no variables, so these rules are generated and installed on the display over hub.css; a
// colour that is not "#rrggbb" leaves the stylesheet's own rule in force.
class HubTokens {
  public:
    HubTokens();
    ~HubTokens();
    HubTokens(const HubTokens&) = delete;
    HubTokens& operator=(const HubTokens&) = delete;

    void set(const Palette& palette);

    // The rules installed for the last palette.
    const std::string& css() const { return css_; }

    // The rules for a palette.
    static std::string rulesFor(const Palette& palette);

  private:
    Glib::RefPtr<Gtk::CssProvider> provider_;
    Glib::RefPtr<Gdk::Display> display_;
    std::string css_;
};

}  // namespace drelko::hub::view
