/*
 * Turns a palette into a few CSS rules and keeps them in one provider on the default display.
 * `set` generates the text and loads it; the destructor takes the provider off the display again,
 * which would otherwise keep the rules in force.
 */
#include "hub/view/hub_tokens.hpp"

namespace drelko::hub::view {

HubTokens::HubTokens() : display_(Gdk::Display::get_default()) {}

HubTokens::~HubTokens() {
    if (provider_ && display_) Gtk::StyleContext::remove_provider_for_display(display_, provider_);
}

std::string HubTokens::rulesFor(const Palette& palette) {
    std::string css;
    // The gradient needs both colours, so one bad value drops the whole rule.
    if (isHexColour(palette.base) && isHexColour(palette.deep)) {
        css += "button.hub-season-btn { background-image: linear-gradient(135deg, " + palette.base +
               ", " + palette.deep + "); }\n";
    }
    if (isHexColour(palette.accent)) {
        css +=
            "progressbar.hub-progress > trough > progress { background-image: "
            "linear-gradient(to right, " +
            palette.accent + ", #ffd166); }\n";
    }
    return css;
}

void HubTokens::set(const Palette& palette) {
    // Kept even without a display, so `css` still answers.
    css_ = rulesFor(palette);
    if (!display_) return;
    // Created and installed once; later palettes reload the same provider, and loading replaces
    // its former rules.
    if (!provider_) {
        provider_ = Gtk::CssProvider::create();
        // Above the stylesheets of the application, hub.css among them.
        Gtk::StyleContext::add_provider_for_display(display_, provider_,
                                                    GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
    }
    provider_->load_from_data(css_);
}

}  // namespace drelko::hub::view
