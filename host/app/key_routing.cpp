#include "host/app/key_routing.hpp"

namespace drelko::host {

namespace {

// The characters that act on the table: the column digits and the period that picks a run up
// move or act with the keyboard cursor; U takes up the offer to undo back to a winning line.
bool tableCharacter(char32_t c) {
    return (c >= U'0' && c <= U'9') || c == U'.' || c == U'u';
}

KeyRoute routeUnderScreens(const KeyInput& input, const KeyContext& context) {
    const bool command = input.ctrl || input.meta;
    switch (input.key) {
        case Key::Escape:
            // A run the keyboard holds on the table goes back before any menu opens.
            return context.runPicked && !context.screenOpen ? KeyRoute::Controller
                                                            : KeyRoute::Escape;
        case Key::F2:
            return KeyRoute::Controller;
        case Key::Character:
            if (command && (input.character == U'z' || input.character == U'n')) {
                return KeyRoute::Controller;
            }
            if (!command && input.character == U'h') return KeyRoute::Controller;
            if (!command && !context.screenOpen && tableCharacter(input.character)) {
                return KeyRoute::Controller;
            }
            return KeyRoute::Toolkit;
        case Key::Space:
            // On a screen, Space presses the focused button; on the table it draws.
            return context.screenOpen ? KeyRoute::Toolkit : KeyRoute::Controller;
        case Key::Enter:
            // A button on the table's bars takes Enter only when the player tabbed to it: the
            // focus may rest on New without the player ever choosing it. Otherwise Enter plays
            // the card under the keyboard cursor.
            if (context.screenOpen) return KeyRoute::Toolkit;
            return context.focusByTab && !context.tableFocus ? KeyRoute::Toolkit
                                                             : KeyRoute::Controller;
        case Key::Arrow:
        case Key::Home:
        case Key::End:
            // On the table they move the keyboard cursor; they never walk the focus onto the
            // table's buttons, where Enter would deal again.
            return context.screenOpen ? KeyRoute::Toolkit : KeyRoute::Controller;
        case Key::Tab:
        case Key::Other:
            return KeyRoute::Toolkit;
    }
    return KeyRoute::Toolkit;
}

}  // namespace

KeyRoute routeKey(const KeyInput& input, const KeyContext& context) {
    if (context.textField) return KeyRoute::Toolkit;
    if (!context.hubPanel) return routeUnderScreens(input, context);
    // A hub panel is modal: its buttons take the keys a screen's would, Escape closes it, and
    // the game's commands wait, so that nothing starts under it.
    KeyContext panel = context;
    panel.screenOpen = true;
    const KeyRoute route = routeUnderScreens(input, panel);
    return route == KeyRoute::Controller ? KeyRoute::Swallow : route;
}

}  // namespace drelko::host
