/*
 * Builds the main menu's bar from a `MenuBar`: an optional season button over a row of two buttons
 * and the gem count. Nothing here is kept or updated later; a change in the content takes another
 * call to `menuBar`. Each button gets its name, its accessible name and its action from the same
 * builders, and state such as a ready gift is added on top.
 */
#include "hub/view/menu_bar_view.hpp"

#include <string>

#include "hub/view/corner_badge.hpp"
#include "ui/accessible.hpp"
#include "ui/even_columns.hpp"

namespace drelko::hub::view {

namespace {

constexpr int kGap = 8;
constexpr int kBadgeOutside = 6;

Gtk::Widget& seasonButton(const SeasonButton& season, HubArt& art, const ActionSink& emit) {
    auto* button = Gtk::make_managed<Gtk::Button>();
    button->add_css_class("hub-season-btn");
    const HubAction action{"season", ""};
    button->set_name(controlName(action));
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 10);
    // The content takes no pointer events, so a press anywhere on it is the button's.
    content->set_can_target(false);
    content->append(art.tile(season.tile, "hub-season-tile"));
    auto* text = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 0);
    text->set_valign(Gtk::Align::CENTER);
    text->set_hexpand(true);
    text->append(wrappedLabel(season.name, "hub-season-name", 0));
    text->append(wrappedLabel(season.line, "hub-season-line", 0));
    content->append(*text);
    button->set_child(*content);
    emitOnClick(*button, action, emit);

    std::string spoken = season.name + ", " + season.line;
    // The badge is only a number on screen, so its meaning is put into words here: 1 adds "1
    // reward ready", 3 adds "3 rewards ready".
    if (season.badge > 0) {
        spoken += ", " + std::to_string(season.badge) +
                  (season.badge == 1 ? " reward ready" : " rewards ready");
    }
    ui::setAccessibleName(*button, spoken);
    // Without rewards the button is returned bare; otherwise the widget returned is the badge's
    // wrapper with the button inside. That is why the return type is a plain widget.
    if (season.badge <= 0) return *button;

    Gtk::Label& badge = hubLabel(std::to_string(season.badge), "hub-badge");
    badge.set_name("hub-badge");
    return *Gtk::make_managed<CornerBadge>(*button, badge, kBadgeOutside);
}

Gtk::Button& barButton(const std::string& label, HubIcon icon, const HubAction& action, HubArt& art,
                       const ActionSink& emit) {
    auto* button = Gtk::make_managed<Gtk::Button>();
    button->add_css_class("hub-bar-btn");
    button->set_name(controlName(action));
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 6);
    content->set_halign(Gtk::Align::CENTER);
    content->set_valign(Gtk::Align::CENTER);
    content->set_can_target(false);
    content->append(art.icon(icon));
    content->append(hubLabel(label, "hub-btn-label"));
    // The overlay is there for every bar button, so that `menuBar` can lay a dot over the content
    // without rebuilding the button.
    auto* layers = Gtk::make_managed<Gtk::Overlay>();
    layers->set_child(*content);
    layers->set_can_target(false);
    button->set_child(*layers);
    ui::setAccessibleName(*button, label);
    emitOnClick(*button, action, emit);
    return *button;
}

}  // namespace

Gtk::Widget& menuBar(const MenuBar& bar, HubArt& art, const ActionSink& emit) {
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, kGap);
    column->add_css_class("hub-menubar");
    column->set_name("hub-menubar");
    if (bar.season) column->append(seasonButton(*bar.season, art, emit));

    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, kGap);
    auto* pair = Gtk::make_managed<ui::EvenColumns>(2, 0, kGap);
    pair->set_hexpand(true);
    // Kept as a button reference, because the ready state below changes it after it is built.
    Gtk::Button& gift = barButton("Daily gift", HubIcon::Gift, {"daily", ""}, art, emit);
    if (bar.giftReady) {
        gift.add_css_class("ready");
        auto* dot = Gtk::make_managed<Gtk::Box>();
        dot->add_css_class("hub-dot");
        dot->set_name("hub-gift-dot");
        dot->set_halign(Gtk::Align::END);
        dot->set_valign(Gtk::Align::START);
        // The dot lies over the button and would otherwise take presses meant for it.
        dot->set_can_target(false);
        // Relies on `barButton` making an overlay the button's direct child; another child type
        // would make this cast null.
        dynamic_cast<Gtk::Overlay*>(gift.get_child())->add_overlay(*dot);
        // Replaces the plain "Daily gift" name set by `barButton`, since the dot and the glow say
        // nothing to a screen reader.
        ui::setAccessibleName(gift, "Daily gift, ready");
    }
    pair->append(gift);
    pair->append(barButton("Shop", HubIcon::Bag, {"shop", ""}, art, emit));
    row->append(*pair);
    row->append(gemCount(bar.gems, art));
    column->append(*row);
    return *column;
}

}  // namespace drelko::hub::view
