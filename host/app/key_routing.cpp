#include "host/app/key_routing.hpp"

namespace drelko::host {

namespace {

KeyRoute routeUnderScreens(const KeyInput& input, const KeyContext& context) {
    const bool command = input.ctrl || input.meta;
    switch (input.key) {
        case Key::Escape:
            return KeyRoute::Escape;
        case Key::F2:
            return KeyRoute::Controller;
        case Key::Character:
            if (command && (input.character == U'z' || input.character == U'n')) {
                return KeyRoute::Controller;
            }
            if (!command && input.character == U'h') return KeyRoute::Controller;
            return KeyRoute::Toolkit;
        case Key::Space:
            // On a screen, Space presses the focused button; on the table it draws.
            return context.screenOpen ? KeyRoute::Toolkit : KeyRoute::Controller;
        case Key::Enter:
            // A button on the table's bars takes Enter only when the player tabbed to it: the
            // focus may rest on New without the player ever choosing it.
            return context.screenOpen || context.focusByTab ? KeyRoute::Toolkit : KeyRoute::Swallow;
        case Key::Arrow:
            // Arrows would walk the focus onto the table's buttons, where Enter deals again.
            return context.screenOpen ? KeyRoute::Toolkit : KeyRoute::Swallow;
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
