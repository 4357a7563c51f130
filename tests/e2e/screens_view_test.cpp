// The screen layer in a real window on a virtual display: every kind of screen is presented
// from hand-made content over a stand-in table, and the widgets are checked for their texts,
// accessible names, actions, focus, layout and pointer pass-through. With DRELKO_SCREENS_PNG
// set to a folder, each screen is also saved there as a picture at 1100 x 800 and 360 x 520.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <gtkmm.h>
#include <gtkmm/init.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/app/fonts.hpp"
#include "host/app/resources.hpp"
#include "session/screen_content.hpp"
#include "session/view/card_fan.hpp"
#include "session/view/hud_view.hpp"
#include "session/view/logo_word.hpp"
#include "session/view/modal_backdrop.hpp"
#include "session/view/screens_view.hpp"
#include "session/view/splash_view.hpp"
#include "table/theme.hpp"
#include "tests/e2e/widget_probe.hpp"

namespace drelko::session::view {
namespace {

using namespace drelko::e2e;

using Clock = std::chrono::steady_clock;

// ------------------------------------------------------------------ hand-made screens

Line line(std::string text, LineStyle style) {
    // Wraps the text in a single run whose other fields keep their defaults. Lines that mix marked
    // and plain runs, as on the statistics, results and how-to-play screens, are built by hand
    // instead.
    return Line{{TextRun{std::move(text)}}, style};
}

// Sets the name and style and leaves the top bar, body and foot at their defaults, so a maker
// fills in just what its screen has. The name also matters to the tests, which compare it with
// `screenName()` after presenting.
ScreenContent screen(std::string name, PanelStyle style) {
    ScreenContent content;
    content.name = std::move(name);
    content.style = style;
    return content;
}

// The level here is 12, the same as `kPlayerLevel`, so the bar agrees with the locks drawn on the
// theme tiles. Settings and the how-to-play screen pass false to go without the pill.
TopBar backBar(bool pill = true) {
    return TopBar{.brand = false, .backButton = true, .levelPill = pill, .level = 12, .tenths = 4};
}

// Each variant has exactly one primary button. With a saved game that is Continue, and the play
// button drops to a plain one; without, the play button itself is primary. The focus test relies
// on this to expect "continue" in one case and "play" in the other.
ScreenContent menuScreen(bool saved) {
    ScreenContent menu = screen("menu", PanelStyle::MenuBackground);
    menu.top = {
        TopBar{.brand = true, .backButton = false, .levelPill = true, .level = 12, .tenths = 4}};
    // `CardFan` is qualified because the view namespace has a widget of the same name. Here the
    // body needs the content item, from which the view makes the widget that the idle test looks
    // up.
    menu.body = {Logo{}, line("Solitaire", LineStyle::Subtitle),
                 line("Klondike · Spider · FreeCell", LineStyle::TagLine), session::CardFan{},
                 HubBar{}};
    if (saved) {
        // The fields run: label, second line, action with its argument, style flags, enabled,
        // widget name. Tests find the control by the last one, and the accessible name joins the
        // first two with a comma, giving "Continue, Klondike · 3:12".
        menu.body.emplace_back(Button{"Continue",
                                      "Klondike · 3:12",
                                      {"resume-saved", ""},
                                      kBig | kPrimary,
                                      true,
                                      "continue"});
        menu.body.emplace_back(
            Button{"New Klondike game", "", {"play", "klondike-1"}, kPlainButton, true, "play"});
    } else {
        menu.body.emplace_back(Button{
            "Play Klondike", "Draw 1", {"play", "klondike-1"}, kBig | kPrimary, true, "play"});
    }
    // The daily button carries the done-today flag but stays enabled. The two are independent: the
    // press test expects its action even though today's deal is done.
    menu.body.emplace_back(ButtonRow{
        {Button{"All games", "", {"modes", ""}, kPlainButton, true, "modes"},
         Button{"Daily deal", "Done today ✓", {"daily", ""}, kDaily | kDoneToday, true, "daily"}},
        8});
    menu.body.emplace_back(
        ButtonRow{{Button{"Stats", "", {"stats", ""}, kGhost | kSmall, true, "stats"},
                   Button{"Themes", "", {"themes", ""}, kGhost | kSmall, true, "themes"},
                   Button{"Settings", "", {"settings", ""}, kGhost | kSmall, true, "settings"}},
                  8});
    menu.body.emplace_back(line("17 games won · level 12 · 4/10 awards", LineStyle::Small));
    menu.foot = {line("Free to play. Fair to play. No ads, ever.", LineStyle::Promise)};
    return menu;
}

ScreenContent modesScreen() {
    ScreenContent modes = screen("modes", PanelStyle::Plain);
    modes.top = {backBar()};
    modes.body = {line("Choose a game", LineStyle::Title)};
    const std::vector<std::pair<std::string, std::string>> games = {
        {"klondike-1", "Draw 1"}, {"klondike-3", "Draw 3"}, {"spider-1", "1 suit"},
        {"spider-2", "2 suits"},  {"spider-4", "4 suits"},  {"freecell", ""}};
    // The heading comes from the key's prefix: "klondike-3" gives Klondike and "spider-2" gives
    // Spider, while "freecell" matches neither test and falls through to FreeCell. A new game
    // family added to the list would therefore be titled FreeCell unless it gets its own branch.
    for (const auto& [key, sub] : games) {
        const std::string name = key.starts_with("klondike") ? "Klondike"
                                 : key.starts_with("spider") ? "Spider"
                                                             : "FreeCell";
        // The description is long on purpose, so that the layout test has text that must wrap in
        // the 360 px window instead of running past its edge. The card's widget name follows from
        // the action's argument: "spider-2" is looked up as "mode-spider-2".
        modes.body.emplace_back(ModeCard{{"play", key},
                                         name,
                                         sub,
                                         "Build down in alternating colours, a long description "
                                         "that wraps onto a second line.",
                                         key == "klondike-1" ? "12 won · 63%" : "New"});
    }
    modes.body.emplace_back(
        line("Klondike deals are checked before you play: every deal can be "
             "won (turn off in Settings).",
             LineStyle::Small));
    return modes;
}

ScreenContent statsScreen() {
    ScreenContent stats = screen("stats", PanelStyle::Plain);
    stats.top = {backBar()};
    StatsTable table{{"Game", "Played", "Won", "Win %", "Best streak", "Best time"}, {}};
    // A row has five values for the six headings, because the first column is filled by the game's
    // name and its second line. In this row 12 wins out of 19 give the 63%.
    table.rows.push_back({"Klondike", "Draw 1", {"19", "12", "63%", "4", "3:41"}});
    table.rows.push_back({"Spider", "4 suits", {"2", "0", "0%", "0", "-"}});
    table.rows.push_back({"FreeCell", "", {"0", "0", "0%", "0", "-"}});
    AwardGrid awards;
    // Tiles 0 to 3 are marked as won, which agrees with the "4/10 awards" line of the menu.
    // Numbering starts at 1 for the label, so the last tile reads "Award 10", a text that the
    // screen test looks for.
    for (int i = 0; i < 10; ++i) {
        awards.tiles.push_back(
            {"Award " + std::to_string(i + 1), "Win a game in some way.", i < 4});
    }
    stats.body = {
        line("Stats", LineStyle::Title), table,
        Card{{Line{{{"Daily deals won: "}, {"3", true}, {" · current daily streak: "}, {"1", true}},
                   LineStyle::Paragraph}}},
        line("Awards", LineStyle::SectionTitle), awards};
    return stats;
}

// Decides which theme tiles are locked. Changing it changes what the tests find: the themes screen
// is expected to show "Level 14", which needs an entry of that level to lie above the player's,
// and the last card back must stay locked.
constexpr int kPlayerLevel = 12;

// Builds one tile for each entry of the program's real catalogue, so the tests follow it when
// themes are added. The action is "back" or "table" with the entry's id, and the widget name joins
// the two: "table-ocean", for example.
TileGrid themeTiles(bool cardBacks, const std::string& selected) {
    TileGrid grid;
    const auto catalogue = cardBacks ? table::cardBacks() : table::tableFelts();
    for (const table::ThemeEntry& entry : catalogue) {
        // The comparison is strict: an entry of level 12 is open to a level 12 player, while one
        // of level 14 is locked and labelled "Level 14".
        const bool locked = entry.level > kPlayerLevel;
        const bool inUse = entry.id == selected;
        grid.tiles.push_back(ThemeTile{{cardBacks ? "back" : "table", entry.id},
                                       entry.id,
                                       cardBacks,
                                       entry.name,
                                       inUse    ? "In use"
                                       : locked ? "Level " + std::to_string(entry.level)
                                                : "Use",
                                       inUse,
                                       locked});
    }
    return grid;
}

// The first felt and the first card back are taken as the ones in use. The accessible name test
// depends on that order, since it expects "table-green" to read "Classic felt, In use".
ScreenContent themesScreen() {
    ScreenContent themes = screen("themes", PanelStyle::Plain);
    themes.top = {backBar()};
    themes.body = {line("Themes", LineStyle::Title),
                   line("Win games to level up and open new tables and card backs. Seasonal "
                        "themes arrive with updates.",
                        LineStyle::Text),
                   line("Tables", LineStyle::SectionTitle),
                   themeTiles(false, std::string(table::tableFelts().front().id)),
                   line("Card backs", LineStyle::SectionTitle),
                   themeTiles(true, std::string(table::cardBacks().front().id))};
    return themes;
}

// The sound switch is a parameter so that a test can present the same screen twice with that one
// setting flipped, as happens after a real press, and watch the switch change over.
ScreenContent settingsScreen(bool soundOn = true) {
    ScreenContent settings = screen("settings", PanelStyle::Plain);
    settings.top = {backBar(false)};
    settings.body = {
        line("Settings", LineStyle::Title),
        Toggle{"Winnable Klondike deals only", "winnable", true},
        Toggle{"Send cards up automatically", "autoFound", true},
        Toggle{"Left-handed (deck on the right)", "leftHand", false},
        Toggle{"Sound effects", "sound", soundOn},
        Toggle{"Music", "music", false},
        line("Progress is saved on this device. kavoru accounts with cloud saves "
             "are coming.",
             LineStyle::Text),
        Button{"Reset all progress", "", {"reset", ""}, kGhost | kSmall | kDanger, true, "reset"},
        line("drelko v0.3.0", LineStyle::Small)};
    return settings;
}

// Restart is disabled here to give the tests a button that must be insensitive and send no action.
// Keep playing is the one primary button, so it takes the focus when the menu opens.
ScreenContent gameMenuScreen() {
    ScreenContent menu = screen("game-menu", PanelStyle::Modal);
    menu.body = {
        line("Game", LineStyle::Title),
        Button{"Keep playing", "", {"close", ""}, kBig | kPrimary, true, "keep"},
        Button{"New deal", "", {"new", ""}, kPlainButton, true, "new"},
        Button{"Restart this deal", "", {"restart-deal", ""}, kPlainButton, false, "restart"},
        Button{"Main menu", "", {"menu", ""}, kGhost, true, "main-menu"}};
    return menu;
}

// The `ModalPop` style sets this screen apart from the game menu: both lie over a blurred table,
// but this one also has an entrance, which the tests have to wait out before they measure or take
// a picture.
ScreenContent resultsScreen() {
    ScreenContent results = screen("results", PanelStyle::ModalPop);
    results.body = {line("You won!", LineStyle::ResultsHeading),
                    line("Klondike · Draw 1", LineStyle::Text),
                    ResultBoxes{{{"Time", "3:41"}, {"Moves", "112"}, {"Score", "1840"}}},
                    line("New best time!", LineStyle::Announce),
                    Line{{{"+230 xp · "},
                          {"Level 13!", true, true},
                          {" New themes may be open."},
                          {" · win streak 3"}},
                         LineStyle::Text},
                    line("Award: First win", LineStyle::Announce),
                    Button{"New game", "", {"new", ""}, kBig | kPrimary, true, "new-game"},
                    ButtonRow{{Button{"Stats", "", {"stats", ""}, kPlainButton, true, "res-stats"},
                               Button{"Menu", "", {"menu", ""}, kPlainButton, true, "res-menu"}},
                              10}};
    return results;
}

ScreenContent howScreen() {
    ScreenContent how = screen("how", PanelStyle::Plain);
    how.top = {backBar(false)};
    how.body = {line("How to play", LineStyle::Title)};
    const std::vector<std::pair<std::string, std::string>> cards = {
        {"Move cards", " by dragging them, or just tap a card: it jumps to the best place."},
        {"Klondike:", " build down in alternating colours (red 7 on black 8)."},
        {"Spider:", " build down regardless of suit, but only same-suit runs move together."},
        {"FreeCell:", " every card is face up. Park single cards in the four free cells."},
        {"", "Undo as much as you like. Stuck? Hint shows a good move."}};
    for (const auto& [lead, rest] : cards) {
        Line paragraph{{}, LineStyle::Paragraph};
        // The last entry has no lead, so its paragraph gets a single plain run; without this check
        // it would start with an empty marked one.
        if (!lead.empty()) paragraph.runs.push_back({lead, true});
        paragraph.runs.push_back({rest});
        how.body.emplace_back(Card{{paragraph}});
    }
    return how;
}

// The order shows in the saved pictures, whose names carry the index. Both menu variants are named
// "menu", so that index is what keeps the second from overwriting the first: "1100x800-0-menu.png"
// and "1100x800-1-menu.png".
std::vector<ScreenContent> everyScreen() {
    return {menuScreen(true), menuScreen(false), modesScreen(),   statsScreen(), themesScreen(),
            settingsScreen(), gameMenuScreen(),  resultsScreen(), howScreen()};
}

// ------------------------------------------------------------------ widget helpers

template <typename T>
T* firstOf(Gtk::Widget& root) {
    // The walk has no early stop, so the null check is what keeps the first match while later
    // widgets are still visited. The result is null when no widget has the type, and callers must
    // test it before use.
    T* found = nullptr;
    forEachWidget(root, [&](Gtk::Widget& w) {
        if (found == nullptr) found = dynamic_cast<T*>(&w);
    });
    return found;
}

// The bounds come out in the target's coordinates. GTK returns false when the two widgets share no
// common ancestor, so callers assert the result before they read the rectangle.
bool boundsIn(Gtk::Widget& widget, Gtk::Widget& target, graphene_rect_t& bounds) {
    return gtk_widget_compute_bounds(widget.gobj(), target.gobj(), &bounds);
}

// ------------------------------------------------------------------ the window

void loadStyles() {
    // Needs an open display, which is why the suite calls it only when there is one. The providers
    // are attached to the display and not to a window, so one call styles the windows of every
    // test in the suite.
    auto display = Gdk::Display::get_default();
    for (const char* sheet : {"css/window.css", "css/game.css", "css/screens.css"}) {
        auto provider = Gtk::CssProvider::create();
        provider->load_from_resource(host::resourcePath(sheet));
        Gtk::StyleContext::add_provider_for_display(display, provider,
                                                    GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    }
    // The stand-in table: a felt-like green with a few pale card shapes, so blur shows.
    auto table = Gtk::CssProvider::create();
    table->load_from_data(
        ".stand-in-table { background-image: radial-gradient(circle at 50% 40%, #2c8a55, "
        "#0d3a22); }"
        ".stand-in-card { background-color: #fdfcf7; border-radius: 8px; min-width: 66px; "
        "min-height: 92px; margin: 12px; }");
    Gtk::StyleContext::add_provider_for_display(display, table,
                                                GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

// A window holding a stand-in table, the HUD and the screen layer.
struct ScreensWindow {
    Gtk::Window window;
    Gtk::Overlay layers;
    Gtk::Box table{Gtk::Orientation::HORIZONTAL, 0};
    // Declared before `screens`, which takes it in its constructor. Members are built in the order
    // they are declared, so swapping the two would hand over a HUD that does not exist yet.
    HudView hud;
    ScreensView screens{hud};
    // Records the actions in the order they arrive. It is not emptied between presses, so a test
    // that expects exactly one clears it first.
    std::vector<ScreenAction> actions;
    int tablePresses = 0;

    // The order of the layers matters: the table at the bottom, then the HUD, then the screen
    // layer on top, where a shown panel can take presses meant for the table. The window is
    // presented and settled here, so tests start with widgets that already have their sizes.
    ScreensWindow(int width, int height) {
        window.set_title("drelko screens test");
        window.set_default_size(width, height);
        table.add_css_class("stand-in-table");
        table.set_valign(Gtk::Align::FILL);
        for (int i = 0; i < 3; ++i) {
            auto* card = Gtk::make_managed<Gtk::Box>();
            card->add_css_class("stand-in-card");
            card->set_valign(Gtk::Align::START);
            table.append(*card);
        }
        auto click = Gtk::GestureClick::create();
        click->signal_pressed().connect([this](int, double, double) { ++tablePresses; });
        table.add_controller(click);
        layers.set_child(table);
        layers.add_overlay(hud.widget());
        layers.add_overlay(screens.widget());
        window.set_child(layers);
        screens.setBackdropSource(layers);
        // The handler keeps `this`, so the struct must stay where it was built; each test holds it
        // as a local variable. A test may put in its own handler, but that one must still add to
        // `actions`, because `press` waits for the list to grow.
        screens.onAction = [this](const ScreenAction& action) { actions.push_back(action); };
        window.present();
        settle();
    }

    // Runs the main loop until nothing is pending and a few frames went by.
    void settle(int frames = 3) {
        // Each round lasts 20 ms, a little more than one frame at 60 Hz, so the default of three
        // takes about 60 ms. Emptying the queue once would not do, because frames arrive on a
        // timer and nothing may be pending in between.
        for (int i = 0; i < frames; ++i) {
            const auto until = Clock::now() + std::chrono::milliseconds(20);
            while (Clock::now() < until) {
                while (g_main_context_iteration(nullptr, false)) {
                }
                // The inner loop does not block, so this short sleep keeps the wait from using a
                // whole processor core while no events come in.
                g_usleep(1000);
            }
        }
    }

    void waitMs(int ms) { runMainLoopFor(ms); }

    Gtk::Widget& panel() { return screens.widget(); }

    // Activates the control as Enter or Space does (a button shows itself pressed for a moment,
    // then reports the click) and waits for the action, up to a second.
    bool press(Gtk::Widget& control) {
        // Success is judged by the list growing, not by `activate()` alone. The wait is at most 50
        // rounds of 20 ms. False therefore covers both a control that can't be activated and one
        // whose activation brought no action within the second.
        const std::size_t before = actions.size();
        if (!control.activate()) return false;
        for (int waited = 0; actions.size() == before && waited < 1000; waited += 20) waitMs(20);
        return actions.size() > before;
    }

    void savePng(const std::filesystem::path& file) { saveWindowPng(window, file); }
};

class ScreensViewTest : public DisplayTest {
  protected:
    // This hides the base class's static function of the same name, so the base has to be called
    // by hand, and first: `displayed_` is read right after it. Without a display there is nothing
    // to attach the styles to.
    static void SetUpTestSuite() {
        DisplayTest::SetUpTestSuite();
        if (displayed_) loadStyles();
    }
};

// ------------------------------------------------------------------ tests

TEST_F(ScreensViewTest, EveryScreenShowsItsTextsAndStyle) {
    // One window serves all the cases, so each present must also take away the class of the screen
    // before it: the modes screen follows the menu and must no longer have "menu-bg".
    ScreensWindow w(1100, 800);
    struct Case {
        ScreenContent content;
        std::vector<std::string> texts;
        const char* layerClass;  // nullptr: none of the panel styles' classes
    };
    const std::vector<Case> cases = {
        {menuScreen(true),
         {"Continue", "Klondike · 3:12", "New Klondike game", "Daily deal", "Done today ✓",
          "17 games won · level 12 · 4/10 awards", "Free to play. Fair to play. No ads, ever.",
          "Solitaire", "12"},
         "menu-bg"},
        {modesScreen(), {"Choose a game", "12 won · 63%", "New", "← Back"}, nullptr},
        {statsScreen(), {"Best streak", "63%", "3:41", "Award 10", "Stats"}, nullptr},
        {themesScreen(), {"In use", "Use", "Level 14", "Card backs"}, nullptr},
        {settingsScreen(), {"Sound effects", "Reset all progress", "drelko v0.3.0"}, nullptr},
        {gameMenuScreen(), {"Game", "Keep playing", "Restart this deal", "Main menu"}, "modal"},
        {resultsScreen(),
         {"You won!", "3:41", "1840", "New best time!", "Award: First win"},
         "modal"},
        {howScreen(), {"How to play"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content.name);
        w.screens.present(c.content);
        w.settle();
        EXPECT_EQ(w.screens.screenName(), c.content.name);
        EXPECT_TRUE(w.panel().get_visible());
        EXPECT_TRUE(w.panel().get_can_target());
        for (const std::string& text : c.texts) EXPECT_TRUE(hasText(w.panel(), text)) << text;
        for (const char* cssClass : {"menu-bg", "modal"}) {
            // The null check has to come first, since building a `std::string` from a null pointer
            // is undefined. Both classes are tested for every screen, so one that was left over
            // fails just like one that is missing.
            const bool expected = c.layerClass != nullptr && std::string(c.layerClass) == cssClass;
            EXPECT_EQ(w.panel().has_css_class(cssClass), expected) << cssClass;
        }
    }
    // Each present replaces the whole content.
    w.screens.present(settingsScreen());
    w.settle();
    EXPECT_FALSE(hasText(w.panel(), "Choose a game"));
    EXPECT_FALSE(hasText(w.panel(), "How to play"));
}

TEST_F(ScreensViewTest, ControlsCarryAccessibleNames) {
    ScreensWindow w(1100, 800);
    struct Case {
        ScreenContent content;
        std::string widgetName;
        std::string accessibleName;
    };
    // The expected name ends in "Level" and the felt's own number, so this case holds as long as
    // the last felt of the catalogue is above level 12. Reading id, name and level from the entry
    // spares the test a change when the catalogue grows.
    const table::ThemeEntry& lockedFelt = table::tableFelts().back();
    const std::vector<Case> cases = {
        {menuScreen(true), "continue", "Continue, Klondike · 3:12"},
        {menuScreen(true), "daily", "Daily deal, Done today ✓"},
        {menuScreen(true), "brand", "a kavoru game · by quorvel"},
        {modesScreen(), "back", "← Back"},
        {themesScreen(), "table-green", "Classic felt, In use"},
        {themesScreen(), "table-" + lockedFelt.id,
         lockedFelt.name + ", Level " + std::to_string(lockedFelt.level)},
        {settingsScreen(), "toggle-sound", "Sound effects"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widgetName);
        w.screens.present(c.content);
        w.settle(1);
        Gtk::Widget* control = byName(w.panel(), c.widgetName);
        // A failed ASSERT leaves the whole test, cases still to come included. That is wanted
        // here, because the next line dereferences the pointer.
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(accessibleNameMismatch(*control, c.accessibleName), "");
    }
}

TEST_F(ScreensViewTest, TogglesAreSwitchesWithTheirState) {
    ScreensWindow w(1100, 800);
    w.screens.present(settingsScreen(true));
    w.settle();
    for (const auto& [name, on] : std::vector<std::pair<const char*, bool>>{
             {"toggle-sound", true}, {"toggle-music", false}}) {
        SCOPED_TRACE(name);
        Gtk::Widget* toggle = byName(w.panel(), name);
        ASSERT_NE(toggle, nullptr);
        EXPECT_TRUE(gtk_test_accessible_has_role(accessible(*toggle), GTK_ACCESSIBLE_ROLE_SWITCH));
        // Returns null when the state matches, otherwise a newly allocated description that the
        // caller must free. The message is streamed only on failure, when it is not null, and
        // `g_free` accepts null in the other case.
        char* error = gtk_test_accessible_check_state(
            accessible(*toggle), GTK_ACCESSIBLE_STATE_CHECKED,
            on ? GTK_ACCESSIBLE_TRISTATE_TRUE : GTK_ACCESSIBLE_TRISTATE_FALSE);
        EXPECT_EQ(error, nullptr) << error;
        g_free(error);
        // Checks the drawn switch apart from the accessible state, since the two are set
        // separately and could disagree. It stays false when no part has the "switch" class, so
        // the sound case, which expects true, also proves that the part exists.
        bool drawnOn = false;
        forEachWidget(*toggle, [&](Gtk::Widget& part) {
            if (part.has_css_class("switch")) drawnOn = part.has_css_class("on");
        });
        EXPECT_EQ(drawnOn, on);
    }

    // Flipped and presented again, the switch starts as it was and slides over a frame later.
    w.screens.present(settingsScreen(false));
    // Looked up afresh, because presenting replaced the content and the widget found in the loop
    // above is no longer the one shown. No settling may come between the present and the check for
    // "on": once frames run, the class is taken off.
    Gtk::Widget* sound = byName(w.panel(), "toggle-sound");
    ASSERT_NE(sound, nullptr);
    Gtk::Widget* soundSwitch = nullptr;
    forEachWidget(*sound, [&](Gtk::Widget& part) {
        if (part.has_css_class("switch")) soundSwitch = &part;
    });
    ASSERT_NE(soundSwitch, nullptr);
    EXPECT_TRUE(soundSwitch->has_css_class("on"));
    w.settle(6);
    EXPECT_FALSE(soundSwitch->has_css_class("on"));
}

TEST_F(ScreensViewTest, PressesOnEnabledControlsEmitTheirActions) {
    ScreensWindow w(1100, 800);
    struct Case {
        ScreenContent content;
        const char* widgetName;
        ScreenAction expected;
    };
    // A toggle's action names the setting but not its new value, so whoever receives it has to do
    // the flipping. The widget names are built from the content: toggle "music" becomes
    // "toggle-music", and the tile with action "back" adds its id.
    const std::vector<Case> cases = {
        {menuScreen(true), "continue", {"resume-saved", ""}},
        {menuScreen(true), "daily", {"daily", ""}},  // done today, still pressable
        {menuScreen(true), "brand", {"brand", ""}},
        {modesScreen(), "mode-spider-2", {"play", "spider-2"}},
        {modesScreen(), "back", {"menu", ""}},
        {themesScreen(), "table-ocean", {"table", "ocean"}},
        {themesScreen(), "back-kavoru", {"back", "kavoru"}},
        {settingsScreen(), "toggle-music", {"toggle", "music"}},
        {settingsScreen(), "reset", {"reset", ""}},
        {gameMenuScreen(), "keep", {"close", ""}},
        {resultsScreen(), "res-menu", {"menu", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widgetName);
        w.screens.present(c.content);
        w.settle(1);
        Gtk::Widget* control = byName(w.panel(), c.widgetName);
        ASSERT_NE(control, nullptr);
        // Cleared so that the count below belongs to this press alone. Expecting exactly one
        // action also catches a handler that was connected twice.
        w.actions.clear();
        EXPECT_TRUE(w.press(*control));
        ASSERT_EQ(w.actions.size(), 1U);
        EXPECT_EQ(w.actions.front(), c.expected);
    }
}

TEST_F(ScreensViewTest, APressThatPresentsTheNextScreenIsSafe) {
    ScreensWindow w(1100, 800);
    // Replaces the recording handler with one that changes the panel while the pressed control is
    // still reporting its click, as the program does when a press leads to another screen. The
    // view must therefore cope with its content being replaced or closed from inside its own
    // callback.
    w.screens.onAction = [&w](const ScreenAction& action) {
        w.actions.push_back(action);
        if (action.name == "toggle") w.screens.present(settingsScreen(false));
        if (action.name == "close") w.screens.closePanel();
    };
    w.screens.present(settingsScreen(true));
    w.settle(1);
    ASSERT_TRUE(w.press(*byName(w.panel(), "toggle-sound")));
    w.settle(1);
    EXPECT_EQ(w.actions.size(), 1U);
    EXPECT_TRUE(hasText(w.panel(), "Sound effects"));

    w.screens.present(gameMenuScreen());
    w.settle(1);
    // The list still holds the toggle's action. That does no harm, because `press` compares with
    // the size at its start: it waits for the count to go from one to two.
    ASSERT_TRUE(w.press(*byName(w.panel(), "keep")));
    w.settle(1);
    EXPECT_FALSE(w.panel().get_visible());
}

TEST_F(ScreensViewTest, LockedTilesAndDisabledButtonsEmitNothing) {
    ScreensWindow w(1100, 800);
    const table::ThemeEntry& lockedBack = table::cardBacks().back();
    // Guards the premise of the test: if the last card back were open to a level 12 player, its
    // tile would rightly send an action, and the checks below would fail for the wrong reason.
    ASSERT_GT(lockedBack.level, kPlayerLevel);
    struct Case {
        ScreenContent content;
        std::string widgetName;
    };
    const std::vector<Case> cases = {
        {themesScreen(), "back-" + lockedBack.id},
        {gameMenuScreen(), "restart"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widgetName);
        w.screens.present(c.content);
        w.settle(1);
        Gtk::Widget* control = byName(w.panel(), c.widgetName);
        ASSERT_NE(control, nullptr);
        EXPECT_FALSE(control->get_sensitive());
        w.actions.clear();
        EXPECT_FALSE(w.press(*control));
        // Even a click forced on it finds nothing listening.
        g_signal_emit_by_name(control->gobj(), "clicked");
        // The forced signal runs its handlers before it returns, so the list can be checked at
        // once without running the main loop.
        EXPECT_TRUE(w.actions.empty());
    }
}

TEST_F(ScreensViewTest, TheFirstPrimaryButtonTakesTheKeyboardFocus) {
    ScreensWindow w(1100, 800);
    struct Case {
        ScreenContent content;
        const char* focused;
    };
    // The modes and settings screens have no primary button, so there the focus is expected on the
    // back button. In the saved menu it goes to Continue and not to the play button further down.
    const std::vector<Case> cases = {
        {menuScreen(true), "continue"}, {menuScreen(false), "play"}, {gameMenuScreen(), "keep"},
        {resultsScreen(), "new-game"},  {modesScreen(), "back"},     {settingsScreen(), "back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focused);
        w.screens.present(c.content);
        w.settle(1);
        Gtk::Widget* control = byName(w.panel(), c.focused);
        ASSERT_NE(control, nullptr);
        // True only if the window itself also has the input focus, which is more than being the
        // window's chosen focus widget.
        EXPECT_TRUE(control->has_focus());
        EXPECT_TRUE(control->get_focusable());
    }
}

TEST_F(ScreensViewTest, AHiddenPanelLetsPressesThroughToTheTable) {
    ScreensWindow w(1100, 800);
    // The column is 520 px wide and centred in 1100, so it spans x from 290 to 810. The point
    // picked at x = 40 lies well to its left, where just the panel's own surface can take the
    // press.
    w.screens.present(modesScreen());
    w.settle();
    // Over the empty side of the window, a shown panel takes the press.
    Gtk::Widget* picked = w.window.pick(40, 700);
    ASSERT_NE(picked, nullptr);
    EXPECT_TRUE(picked == &w.panel() || picked->is_ancestor(w.panel()));

    w.screens.closePanel();
    w.settle();
    EXPECT_FALSE(w.panel().get_visible());
    EXPECT_FALSE(w.panel().get_can_target());
    EXPECT_EQ(w.screens.style(), PanelStyle::Hidden);
    picked = w.window.pick(40, 700);
    ASSERT_NE(picked, nullptr);
    // The HUD lies over the table as well, so this also shows that it lets the press through at
    // this point.
    EXPECT_TRUE(picked == &w.table || picked->is_ancestor(w.table));

    // Content with the hidden style must act like `closePanel`. Visibility changes within the
    // call, so no settling is needed before the check.
    ScreenContent hidden = screen("none", PanelStyle::Hidden);
    w.screens.present(modesScreen());
    w.screens.present(hidden);
    EXPECT_FALSE(w.panel().get_visible());
}

TEST_F(ScreensViewTest, BackPreviewsArePaintedOncePerIdForTheRun) {
    ScreensWindow w(1100, 800);
    const auto backs = static_cast<int>(table::cardBacks().size());
    // The count starts at zero in a new window, so the previews belong to the view and not to the
    // whole process. It is read straight after presenting, which means the painting happens inside
    // `present`. Showing the menu in between throws the tiles away, and the second visit must
    // reuse the pictures.
    EXPECT_EQ(w.screens.backPreviews().paintedCount(), 0);
    w.screens.present(themesScreen());
    EXPECT_EQ(w.screens.backPreviews().paintedCount(), backs);
    w.screens.present(menuScreen(false));
    w.screens.present(themesScreen());
    EXPECT_EQ(w.screens.backPreviews().paintedCount(), backs);
}

TEST_F(ScreensViewTest, LogoSizeFollowsTheWindowWidth) {
    // The values fit 15% of the width held between 52 and 84: 400 gives 60 and 500 gives 75, while
    // 300 would give 45 and is raised to 52, and 1100 would give 165 and is cut to 84.
    const std::vector<std::pair<int, int>> rule = {{200, 52}, {300, 52}, {347, 52}, {400, 60},
                                                   {500, 75}, {560, 84}, {1100, 84}};
    for (const auto& [width, px] : rule) EXPECT_EQ(logoFontPx(width), px) << width;

    for (const auto& [width, px] : std::vector<std::pair<int, int>>{{400, 60}, {1100, 84}}) {
        SCOPED_TRACE(width);
        ScreensWindow w(width, 800);
        w.screens.present(menuScreen(false));
        w.settle();
        auto* logo = firstOf<LogoWord>(w.panel());
        ASSERT_NE(logo, nullptr);
        EXPECT_EQ(w.panel().get_width(), width);
        EXPECT_EQ(logo->fontPx(), px);
        EXPECT_GT(logo->get_height(), px * 9 / 10);
    }
}

TEST_F(ScreensViewTest, TheColumnIsCentredAndNothingIsCutOff) {
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{1100, 800}, {360, 520}}) {
        ScreensWindow w(width, height);
        // GTK won't make a window smaller than its content's minimum, so a widget that is too wide
        // would show up here as a wider window and make the numbers below meaningless.
        ASSERT_EQ(w.window.get_width(), width);
        for (const ScreenContent& content : everyScreen()) {
            SCOPED_TRACE(content.name + " at " + std::to_string(width));
            w.screens.present(content);
            w.settle();
            if (content.style == PanelStyle::ModalPop) w.waitMs(800);  // popped in fully
            Gtk::Box* box = nullptr;
            forEachWidget(w.panel(), [&](Gtk::Widget& part) {
                if (box == nullptr && part.has_css_class("screen-column")) {
                    box = dynamic_cast<Gtk::Box*>(&part);
                }
            });
            ASSERT_NE(box, nullptr);
            graphene_rect_t bounds;
            ASSERT_TRUE(boundsIn(*box, w.window, bounds));
            // At 1100 px the column is 520 wide and starts at (1100 - 520) / 2 = 290; at 360 px it
            // takes the whole width and starts at 0.
            const int expected = std::min(width, 520);
            EXPECT_EQ(static_cast<int>(bounds.size.width), expected);
            EXPECT_EQ(static_cast<int>(bounds.origin.x), (width - expected) / 2);
            // Every label lies across within the window; below it, the panel scrolls.
            forEachWidget(*box, [&](Gtk::Widget& part) {
                // The return leaves just this call of the lambda, so the walk goes on with the
                // next widget. The ASSERT further down works the same way: it ends the check of
                // one label, not the test.
                if (dynamic_cast<Gtk::Label*>(&part) == nullptr || !part.is_drawable()) return;
                // Compares the label's nearest scrolled window with the column's own. If they are
                // the same, the label sits directly on the page and must fit; if not, it lies in a
                // scroller nested inside the column.
                if (part.get_ancestor(GTK_TYPE_SCROLLED_WINDOW) != nullptr &&
                    part.get_ancestor(GTK_TYPE_SCROLLED_WINDOW) !=
                        box->get_ancestor(GTK_TYPE_SCROLLED_WINDOW)) {
                    return;  // the statistics table scrolls sideways in its own card
                }
                graphene_rect_t label;
                ASSERT_TRUE(boundsIn(part, w.window, label));
                EXPECT_GE(label.origin.x, 0.0F) << dynamic_cast<Gtk::Label&>(part).get_text();
                // Half a pixel of slack allows for fractional positions; the window's edge itself
                // is a whole number.
                EXPECT_LE(label.origin.x + label.size.width, static_cast<float>(width) + 0.5F)
                    << dynamic_cast<Gtk::Label&>(part).get_text();
            });
            auto* scroller = firstOf<Gtk::ScrolledWindow>(w.panel());
            ASSERT_NE(scroller, nullptr);
            // All screens share one scroller, so a position left by the screen before, or a focus
            // change that scrolls, would show here. The upper limit must cover the column's
            // height, or its end could not be reached by scrolling.
            EXPECT_DOUBLE_EQ(scroller->get_vadjustment()->get_value(), 0.0);
            EXPECT_GE(scroller->get_vadjustment()->get_upper(), bounds.size.height);
        }
    }
}

TEST_F(ScreensViewTest, ModalsBlurWhatLiesBehindOnceAndResultsPopIn) {
    ScreensWindow w(1100, 800);
    w.screens.present(settingsScreen());  // a shown screen stays out of the picture
    w.settle();
    w.screens.present(gameMenuScreen());
    w.settle();
    auto* backdrop = firstOf<ModalBackdrop>(w.panel());
    ASSERT_NE(backdrop, nullptr);
    EXPECT_TRUE(backdrop->get_visible());
    EXPECT_TRUE(backdrop->captured());

    // Presented on top of a modal that is already open. The two class checks must follow without
    // settling: "pop" sets the starting state at once, and "in" comes with a later frame, so that
    // the transition has something to start from.
    w.screens.present(resultsScreen());
    auto* scroller = firstOf<Gtk::ScrolledWindow>(w.panel());
    ASSERT_NE(scroller, nullptr);
    EXPECT_TRUE(scroller->has_css_class("pop"));
    EXPECT_FALSE(scroller->has_css_class("in"));
    w.settle(4);
    EXPECT_TRUE(scroller->has_css_class("in"));

    // Leaving for a plain screen must drop the captured picture as well as hide it, and must clear
    // "pop", because the same scroller goes on to hold the next content.
    w.screens.present(modesScreen());
    w.settle(1);
    EXPECT_FALSE(backdrop->get_visible());
    EXPECT_FALSE(backdrop->captured());
    EXPECT_FALSE(scroller->has_css_class("pop"));
}

TEST_F(ScreensViewTest, AnIdleMenuAsksForNoFrames) {
    ScreensWindow w(1100, 800);
    w.screens.present(menuScreen(true));
    // The fan starts moving as soon as the menu is shown, and stops once its cards are in place.
    auto* fan = firstOf<view::CardFan>(w.panel());
    ASSERT_NE(fan, nullptr);
    EXPECT_TRUE(fan->animating());
    for (int waited = 0; fan->animating() && waited < 10'000; waited += 100) w.waitMs(100);
    EXPECT_FALSE(fan->animating());
    w.waitMs(300);  // the last style transitions end

    int frames = 0;
    // The frame clock paints when something asks for it. An animation left running would add about
    // 24 frames in 400 ms at 60 Hz, so zero means that the menu is truly at rest.
    auto clock = w.window.get_frame_clock();
    ASSERT_TRUE(clock);
    auto counting = clock->signal_paint().connect([&frames] { ++frames; });
    w.waitMs(400);
    // The handler refers to the local counter, which is destroyed before the window is, so it must
    // not stay connected past this point.
    counting.disconnect();
    EXPECT_EQ(frames, 0);
}

TEST_F(ScreensViewTest, PresentingPrintsItsCost) {
    ScreensWindow w(1100, 800);
    for (const ScreenContent& content : everyScreen()) {
        w.screens.present(content);  // the first present of a kind warms caches
        w.settle(1);
        const auto start = Clock::now();
        w.screens.present(content);
        const auto built = Clock::now();
        int minimum = 0;
        int natural = 0;
        int baseline = 0;
        // Measures the height needed at a width of 1100, which includes the wrapping of the
        // labels. Both baselines go into one variable because neither is used. The times are
        // printed without a limit, so a slow machine can't fail the test.
        w.panel().measure(Gtk::Orientation::VERTICAL, 1100, minimum, natural, baseline, baseline);
        const auto measured = Clock::now();
        std::fprintf(stderr, "present %-10s build %.2f ms, measure %.2f ms\n", content.name.c_str(),
                     std::chrono::duration<double, std::milli>(built - start).count(),
                     std::chrono::duration<double, std::milli>(measured - built).count());
        EXPECT_EQ(w.screens.screenName(), content.name);
    }
}

TEST_F(ScreensViewTest, SplashShowsTheMakerAndFadesOut) {
    Gtk::Window window;
    window.set_default_size(800, 600);
    SplashView splash;
    window.set_child(splash.widget());
    window.present();
    const auto until = Clock::now() + std::chrono::milliseconds(100);
    while (Clock::now() < until) g_main_context_iteration(nullptr, false);

    const std::vector<std::string> texts = labelTexts(splash.widget());
    ASSERT_EQ(texts.size(), 1U);
    EXPECT_EQ(texts.front(), "a kavoru game by quorvel");
    EXPECT_TRUE(splash.widget().get_can_target());
    // The fade must stop taking presses at its start, not at its end, so that the table can be
    // used while the splash is still visible. Hiding it is a separate step, done by `remove`.
    splash.startFade();
    EXPECT_TRUE(splash.widget().has_css_class("out"));
    EXPECT_FALSE(splash.widget().get_can_target());
    splash.remove();
    EXPECT_FALSE(splash.widget().get_visible());
}

TEST_F(ScreensViewTest, SavesPicturesWhenAsked) {
    const char* folder = std::getenv("DRELKO_SCREENS_PNG");
    if (folder == nullptr) GTEST_SKIP() << "set DRELKO_SCREENS_PNG to a folder to get pictures";
    std::filesystem::create_directories(folder);
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{1100, 800}, {360, 520}}) {
        ScreensWindow w(width, height);
        int index = 0;
        for (const ScreenContent& content : everyScreen()) {
            w.screens.present(content);
            w.waitMs(900);  // entrances done
            const std::string file = std::to_string(width) + "x" + std::to_string(height) + "-" +
                                     std::to_string(index++) + "-" + content.name + ".png";
            w.savePng(std::filesystem::path(folder) / file);
        }
        // Closes the last screen so that the splash is pictured over the table and the HUD. It is
        // added after the other overlays and so lies on top of them.
        w.screens.closePanel();
        w.settle();
        SplashView splash;
        w.layers.add_overlay(splash.widget());
        w.settle();
        w.savePng(std::filesystem::path(folder) /
                  (std::to_string(width) + "x" + std::to_string(height) + "-splash.png"));
        // The splash is declared after the window and is destroyed first, so its widget is taken
        // out of the layers while both still exist.
        w.layers.remove_overlay(splash.widget());
    }
}

}  // namespace
}  // namespace drelko::session::view
