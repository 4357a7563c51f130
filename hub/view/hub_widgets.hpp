#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtkmm.h>

#include "hub/panel_content.hpp"
#include "hub/view/hub_art.hpp"

namespace drelko::hub::view {

// Receives the action of a press on any of the hub's buttons.
using ActionSink = std::function<void(const HubAction&)>;

// Connects a press on the button to the action. The action is copied, so the press may rebuild
// the panel that holds the button.
void emitOnClick(Gtk::Button& button, const HubAction& action, const ActionSink& emit);

// The widget name of a control, from its action: "hub-claim-3:f", "hub-close", ... Tests and the
// panel's focus keeping find controls by it.
std::string controlName(const HubAction& action);

// A label that never takes the pointer, so a press on it goes to the button around it.
Gtk::Label& hubLabel(const std::string& text, const char* cssClass);

// A label that wraps between words.
Gtk::Label& wrappedLabel(const std::string& text, const char* cssClass, float xalign);

// Text runs as Pango markup: bold runs in white bold, every text escaped.
std::string runsMarkup(const std::vector<TextRun>& runs);

// The gem count: the gem icon and the balance on a dark pill; pointer hint "Gems".
Gtk::Widget& gemCount(const std::string& gems, HubArt& art);

// What a screen reader says for a reward: "15 gems", "1,000 coins", the item's name.
std::string rewardSpoken(const RewardView& reward);

}  // namespace drelko::hub::view
