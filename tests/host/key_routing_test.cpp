#include "host/app/key_routing.hpp"

#include <gtest/gtest.h>

namespace drelko::host {
namespace {

TEST(KeyRouting, TableKeysReachTheGameWhateverHasTheFocus) {
    const KeyContext table{false, false, false};
    const KeyContext tabbed{false, false, true};
    const KeyContext screen{false, true, false};
    const KeyContext typing{true, false, true};
    const KeyContext hubPanel{false, true, false, true};
    const struct {
        const char* what;
        KeyInput key;
        KeyContext context;
        KeyRoute route;
    } cases[] = {
        {"space draws on the table", {Key::Space}, table, KeyRoute::Controller},
        {"space draws though a bar button was tabbed to",
         {Key::Space},
         tabbed,
         KeyRoute::Controller},
        {"space presses the focused button of a screen", {Key::Space}, screen, KeyRoute::Toolkit},
        {"enter on a button the player never chose", {Key::Enter}, table, KeyRoute::Swallow},
        {"enter on a tabbed-to button", {Key::Enter}, tabbed, KeyRoute::Toolkit},
        {"enter on a screen", {Key::Enter}, screen, KeyRoute::Toolkit},
        {"arrows leave the bar's focus alone", {Key::Arrow}, table, KeyRoute::Swallow},
        {"arrows walk a screen's buttons", {Key::Arrow}, screen, KeyRoute::Toolkit},
        {"tab moves the focus", {Key::Tab}, table, KeyRoute::Toolkit},
        {"escape", {Key::Escape}, table, KeyRoute::Escape},
        {"escape on a screen", {Key::Escape}, screen, KeyRoute::Escape},
        {"F2", {Key::F2}, screen, KeyRoute::Controller},
        {"ctrl+n", {Key::Character, U'n', true}, table, KeyRoute::Controller},
        {"ctrl+z", {Key::Character, U'z', true}, tabbed, KeyRoute::Controller},
        {"meta+z", {Key::Character, U'z', false, true}, table, KeyRoute::Controller},
        {"h", {Key::Character, U'h'}, table, KeyRoute::Controller},
        {"ctrl+q is the window's own shortcut",
         {Key::Character, U'q', true},
         screen,
         KeyRoute::Toolkit},
        {"plain n", {Key::Character, U'n'}, table, KeyRoute::Toolkit},
        {"plain q", {Key::Character, U'q'}, table, KeyRoute::Toolkit},
        {"a hub panel's button takes enter", {Key::Enter}, hubPanel, KeyRoute::Toolkit},
        {"a hub panel's button takes space", {Key::Space}, hubPanel, KeyRoute::Toolkit},
        {"escape closes a hub panel", {Key::Escape}, hubPanel, KeyRoute::Escape},
        {"no new game under a hub panel", {Key::F2}, hubPanel, KeyRoute::Swallow},
        {"no undo under a hub panel", {Key::Character, U'z', true}, hubPanel, KeyRoute::Swallow},
        {"no hint under a hub panel", {Key::Character, U'h'}, hubPanel, KeyRoute::Swallow},
        {"a text field takes space", {Key::Space}, typing, KeyRoute::Toolkit},
        {"a text field takes h", {Key::Character, U'h'}, typing, KeyRoute::Toolkit},
        {"a text field takes escape", {Key::Escape}, typing, KeyRoute::Toolkit},
        {"a text field takes F2", {Key::F2}, typing, KeyRoute::Toolkit},
        {"a text field takes ctrl+z", {Key::Character, U'z', true}, typing, KeyRoute::Toolkit},
    };
    for (const auto& c : cases) EXPECT_EQ(routeKey(c.key, c.context), c.route) << c.what;
}

}  // namespace
}  // namespace drelko::host
