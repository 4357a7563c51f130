/*
 * Builds a tile as a button around a picture, a name and a status line. The picture is a card
 * back's preview or a felt's swatch, chosen by the tile's cardBack flag. A locked tile is built
 * the same way but gets no click action and isn't noted in the context as a control.
 */
#include "session/view/theme_tile.hpp"

#include "session/view/back_previews.hpp"
#include "session/view/felt_swatch.hpp"
#include "session/view/screen_button.hpp"
#include "table/theme.hpp"
#include "ui/accessible.hpp"
#include "ui/painted_texture.hpp"
#include "ui/word_wrap.hpp"

namespace drelko::session::view {

namespace {

Gtk::Widget& swatchFor(const ThemeTile& tile, BuildContext& context) {
    if (tile.cardBack) {
        return *Gtk::make_managed<ui::TextureArea>(context.previews.preview(tile.id),
                                                   BackPreviews::kShownWidth,
                                                   BackPreviews::kShownHeight);
    }
    const table::ThemeEntry* felt = table::findTheme(table::tableFelts(), tile.id);
    // An id that matches no felt is drawn as the first one, which relies on the list having at
    // least one entry.
    if (felt == nullptr) felt = &table::tableFelts().front();
    return *Gtk::make_managed<FeltSwatch>(felt->felt[0], felt->felt[1]);
}

Gtk::Label& tileLine(const std::string& text, const char* cssClass) {
    auto* label = Gtk::make_managed<Gtk::Label>(text);
    label->add_css_class(cssClass);
    ui::wrapWords(*label);
    label->set_justify(Gtk::Justification::CENTER);
    label->set_can_target(false);
    return *label;
}

}  // namespace

Gtk::Button& makeThemeTile(const ThemeTile& tile, BuildContext& context) {
    auto* button = Gtk::make_managed<Gtk::Button>();
    button->add_css_class("theme-tile");
    // Selected and locked are independent, so a tile may carry both classes.
    if (tile.selected) button->add_css_class("selected");
    if (tile.locked) button->add_css_class("locked");
    button->set_name(tile.action.name + "-" + tile.id);

    auto* stack = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 4);
    // Presses on the picture or the text go through to the button.
    stack->set_can_target(false);
    stack->set_halign(Gtk::Align::CENTER);
    stack->set_valign(Gtk::Align::START);
    stack->append(swatchFor(tile, context));
    stack->append(tileLine(tile.name, "tile-name"));
    stack->append(tileLine(tile.status, "tile-status"));
    button->set_child(*stack);

    ui::setAccessibleName(*button, tile.name + ", " + tile.status);
    button->set_sensitive(!tile.locked);
    // Leaving a locked tile out of noteControl keeps the screen from choosing an insensitive
    // button for its first focus.
    if (!tile.locked) {
        emitOnClick(*button, tile.action, context);
        context.noteControl(*button, false);
    }
    return *button;
}

}  // namespace drelko::session::view
