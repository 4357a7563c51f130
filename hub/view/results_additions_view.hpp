#pragma once

#include <string>

#include <gtkmm.h>

#include "hub/panel_content.hpp"
#include "hub/view/hub_art.hpp"
#include "hub/view/hub_widgets.hpp"

namespace drelko::hub::view {

// "Challenge a friend" with the send icon; its press runs "share" with the message.
Gtk::Widget& shareButton(const std::string& message, HubArt& art, const ActionSink& emit);

// The other-games block: the caption in capitals, then the games in two equal columns, each a
// button with its coloured icon square, its id in bold and its name in small type; a press runs
// "game" with the game's id.
Gtk::Widget& moreGamesRow(const ResultsAdditions& additions, const ActionSink& emit);

}  // namespace drelko::hub::view
