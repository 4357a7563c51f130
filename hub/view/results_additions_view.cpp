/*
 * Builds two additions to the results panel: a share button and a block of other games. Each
 * button gets its look from style classes and reports its press through emitOnClick, with an
 * action holding a verb and its data. The widgets are managed and returned by reference, so the
 * caller has to put them in a container, which then owns them.
 */
#include "hub/view/results_additions_view.hpp"

#include "hub/palette.hpp"
#include "ui/accessible.hpp"
#include "ui/even_columns.hpp"

namespace drelko::hub::view {

namespace {

constexpr const char* kDefaultGameColour = "#2ea9d5";

// The icon square in the game's own colour: its shape and edges come from the stylesheet, the
// colour (data, not style) from a rule of its own.
Gtk::Widget& gameIcon(const std::string& colour) {
    auto* icon = Gtk::make_managed<Gtk::Box>();
    icon->add_css_class("hub-game-icon");
    icon->set_valign(Gtk::Align::CENTER);
    // Pointer events pass through the icon to the button around it.
    icon->set_can_target(false);
    auto provider = Gtk::CssProvider::create();
    // The colour is pasted into stylesheet text, so only a string that passes isHexColour gets in;
    // anything else, an empty one included, gives the default colour.
    provider->load_from_data(".hub-game-icon { background-color: " +
                             std::string(isHexColour(colour) ? colour : kDefaultGameColour) +
                             "; }");
    // A provider added to a widget's own style context styles that widget alone, so every icon can
    // use the same selector with a different colour. One step above application priority lets it
    // win over a background set there.
    icon->get_style_context()->add_provider(provider, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
    return *icon;
}

Gtk::Widget& gameButton(const OtherGame& game, const ActionSink& emit) {
    auto* button = Gtk::make_managed<Gtk::Button>();
    button->add_css_class("hub-game");
    // One action serves both as the source of the widget's name and as what a press emits, so the
    // two stay in step.
    const HubAction action{"game", game.id};
    button->set_name(controlName(action));
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
    content->set_can_target(false);
    content->append(gameIcon(game.colour));
    auto* text = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 0);
    text->set_valign(Gtk::Align::CENTER);
    text->set_hexpand(true);
    text->append(wrappedLabel(game.id, "hub-game-id", 0));
    text->append(wrappedLabel(game.name, "hub-game-name", 0));
    content->append(*text);
    button->set_child(*content);
    // Id "G7" with name "Chess" is announced as "G7, Chess"; an empty name leaves the id alone,
    // without a trailing comma.
    ui::setAccessibleName(*button, game.name.empty() ? game.id : game.id + ", " + game.name);
    emitOnClick(*button, action, emit);
    return *button;
}

}  // namespace

Gtk::Widget& shareButton(const std::string& message, HubArt& art, const ActionSink& emit) {
    auto* button = Gtk::make_managed<Gtk::Button>();
    button->add_css_class("hub-share");
    button->set_name("hub-share");
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
    content->set_halign(Gtk::Align::CENTER);
    content->set_valign(Gtk::Align::CENTER);
    content->set_can_target(false);
    content->append(art.icon(HubIcon::Send));
    content->append(hubLabel("Challenge a friend", "hub-btn-label"));
    button->set_child(*content);
    ui::setAccessibleName(*button, "Challenge a friend");
    emitOnClick(*button, HubAction{"share", message}, emit);
    return *button;
}

Gtk::Widget& moreGamesRow(const ResultsAdditions& additions, const ActionSink& emit) {
    auto* block = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 0);
    block->add_css_class("hub-more");
    block->set_name("hub-more");
    block->append(wrappedLabel(additions.caption, "hub-more-caption", 0));
    auto* games = Gtk::make_managed<ui::EvenColumns>(2, 0, 8);
    for (const OtherGame& game : additions.games) games->append(gameButton(game, emit));
    // With no games the caption still shows, and the hidden grid takes no room.
    if (additions.games.empty()) games->set_visible(false);
    block->append(*games);
    return *block;
}

}  // namespace drelko::hub::view
