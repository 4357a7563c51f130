// The screens driven through their dispatcher with the real controller, a real profile on the
// real SQLite store in a temporary folder, and a presenter that keeps what it was shown.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/snapshot.hpp"
#include "session/controller.hpp"
#include "session/hud_text.hpp"
#include "session/profile_store.hpp"
#include "session/saved_run.hpp"
#include "session/screen_builders.hpp"
#include "session/screens.hpp"
#include "tests/session/controller_doubles.hpp"
#include "tests/session/real_store.hpp"
#include "tests/support/manual_clock.hpp"

namespace drelko::session {
namespace {

using engine::Family;

// Stands in for the real display. It keeps a copy of each screen it is given, so a test can
// inspect the newest one after a press, and it records panel and heads-up display calls as plain
// flags and counts. hideHud leaves hudTitle as it was, so read the title together with hudShown.
class RecordingPresenter final : public ScreenPresenter {
  public:
    void present(const ScreenContent& content) override { shown.push_back(content); }
    void closePanel() override { ++closed; }
    void showHud(std::string_view name) override {
        hudShown = true;
        hudTitle = name;
    }
    void hideHud() override { hudShown = false; }
    void updateHud(const engine::Game&, bool) override { ++hudUpdates; }

    // Needs at least one earlier present() call, as back() on an empty vector is undefined.
    const ScreenContent& last() const { return shown.back(); }

    std::vector<ScreenContent> shown;
    int closed = 0;
    bool hudShown = false;
    std::string hudTitle;
    int hudUpdates = 0;
};

// Every button of a screen, rows included, in order.
std::vector<Button> buttonsOf(const ScreenContent& screen) {
    std::vector<Button> all;
    // Pointers to the three parts, so that one loop walks them from top to foot without copying
    // the lists.
    for (const auto* part : {&screen.top, &screen.body, &screen.foot}) {
        for (const ScreenItem& item : *part) {
            if (const auto* b = std::get_if<Button>(&item)) all.push_back(*b);
            if (const auto* row = std::get_if<ButtonRow>(&item)) {
                // The buttons of a row are added where the row stands, which keeps the result in
                // reading order.
                all.insert(all.end(), row->buttons.begin(), row->buttons.end());
            }
        }
    }
    return all;
}

std::optional<Button> buttonWith(const ScreenContent& screen, std::string_view action) {
    for (const Button& b : buttonsOf(screen)) {
        // Compares the action name alone and returns the first match. Where several buttons share
        // a name and differ in their argument, such as the themes, this finds just the first of
        // them.
        if (b.action.name == action) return b;
    }
    return std::nullopt;
}

std::vector<std::string> linesOf(const ScreenContent& screen, LineStyle style) {
    std::vector<std::string> texts;
    for (const auto* part : {&screen.top, &screen.body, &screen.foot}) {
        for (const ScreenItem& item : *part) {
            // The style is read only once get_if has found a Line, as the pointer is null for
            // other kinds of item.
            if (const auto* l = std::get_if<Line>(&item); l && l->style == style) {
                texts.push_back(l->text());
            }
        }
    }
    return texts;
}

template <typename Item>
std::vector<Item> itemsOf(const ScreenContent& screen) {
    std::vector<Item> items;
    // Looks at the body alone, so an item in the top or foot of a screen is not found this way.
    for (const ScreenItem& item : screen.body) {
        if (const auto* i = std::get_if<Item>(&item)) items.push_back(*i);
    }
    return items;
}

// The controller and the screens over the real store, the clock at noon on 10 March 2026.
class ScreensRig {
  public:
    ScreensRig() { clock.setLocal(2026, 3, 10); }

    // Made on first use, so a test can prepare the store first.
    Controller& ctl() {
        if (!controller_) {
            // The order matters. The controller takes a reference to the screens, so they are
            // built first; the screens in turn need the profile and the controller, so they are
            // attached once both exist. The size is set before launch, which shows the first
            // screen.
            screens_ = std::make_unique<Screens>(presenter, sound, clock);
            controller_ =
                std::make_unique<Controller>(real.store, clock, random, sound, table, *screens_);
            screens_->attach(controller_->profile(), *controller_);
            controller_->resize(1100, 800, 1);
            controller_->launch({});
        }
        return *controller_;
    }
    Screens& ui() {
        // Makes sure that the screens exist, as screens_ is null until the first call of ctl().
        ctl();
        return *screens_;
    }
    Profile& profile() { return ctl().profile(); }
    // Reads the store afresh, so comparing it with profile() shows whether a change was really
    // saved or lives in memory only.
    Profile stored() { return loadProfile(real.store); }
    // Goes through onClick as a tapped button would, but does not check that the screen on show
    // has such a button.
    void press(std::string name, std::string arg = {}) { ui().onClick({name, arg}); }
    // Does not start the controller, unlike ui() and profile(), so one of those or ctl() has to
    // come first.
    const ScreenContent& shown() { return presenter.last(); }

    testing::RealStore real;
    testing::ManualClock clock;
    testing::FixedRandom random;
    testing::RecordingSound sound;
    testing::GeometryTable table;
    RecordingPresenter presenter;

  private:
    // Both pointers come after the store, clock and doubles they refer to, and the controller
    // comes last. Members are destroyed in reverse order, so the controller goes before the
    // screens it refers to, and both go before the rest.
    std::unique_ptr<Screens> screens_;
    std::unique_ptr<Controller> controller_;
};

// Gives each test a rig of its own by inheritance. Tests that run a table of cases use TEST and
// build a ScreensRig inside the loop, because each case needs a new store.
class ScreensTest : public ::testing::Test, public ScreensRig {
  protected:
    ModeStats stats(std::string_view key) {
        // Uses the lookup that does not create a record, so asking for a mode never played leaves
        // the profile as it was and gives zeros.
        const ModeStats* s = findModeStats(profile(), key);
        return s ? *s : ModeStats{};
    }
};

// --- the main menu ---

TEST(MainMenu, ContinuePlayAndDailyButtonsFollowTheProfile) {
    // The daily line depends on whether the stored date is the rig's today. An older date still
    // shows the streak, without checking here that it has lapsed, and today's date wins over a
    // streak of 2.
    const struct {
        const char* what;
        bool savedRun;
        std::string dailyLast;
        int dailyStreak;
        const char* dailyLine;
        bool done;
    } cases[] = {
        {"first start", false, "", 0, "New every day", false},
        {"streak kept though old", true, "2026-03-01", 4, "4 day streak", false},
        {"done today", false, "2026-03-10", 2, "Done today ✓", true},
    };
    for (const auto& c : cases) {
        ScreensRig rig;
        Profile p;
        p.lastMode = "spider2";
        p.daily.last = c.dailyLast;
        p.daily.streak = c.dailyStreak;
        p.level = 4;
        p.achievements = {"first", "noundo"};
        p.stats = {{"spider2", ModeStats{3, 2}}, {"freecell", ModeStats{1, 1}}};
        // Saved before rig.ctl() is called, because the controller works with the profile it finds
        // in the store when it starts.
        saveProfile(rig.real.store, p);
        if (c.savedRun) {
            engine::Game old(Family::Spider, 2, 9);
            // One move is needed, since storeRun refuses a game without any and no Continue button
            // would appear.
            ASSERT_TRUE(old.stock());
            storeRun(rig.real.store, "spider2", false, true, old);
        }
        rig.ctl();
        const ScreenContent& menu = rig.shown();
        EXPECT_EQ(menu.name, "menu") << c.what;
        EXPECT_EQ(menu.style, PanelStyle::MenuBackground);
        EXPECT_FALSE(rig.presenter.hudShown);

        const auto resume = buttonWith(menu, "resume-saved");
        const auto play = buttonWith(menu, "play");
        ASSERT_TRUE(play) << c.what;
        EXPECT_EQ(play->action.arg, "spider2");
        if (c.savedRun) {
            ASSERT_TRUE(resume) << c.what;
            EXPECT_EQ(resume->label, "Continue");
            EXPECT_EQ(resume->small, "Spider 2 suits · 1 moves");
            // The large primary look belongs to one button. With a saved run it goes to Continue
            // and the play button turns plain; without one the play button has it.
            EXPECT_EQ(resume->look, kBig | kPrimary);
            EXPECT_EQ(play->label, "New Spider game");
            EXPECT_EQ(play->look, kPlainButton);
        } else {
            EXPECT_FALSE(resume) << c.what;
            EXPECT_EQ(play->label, "Play Spider");
            EXPECT_EQ(play->small, "2 suits");
            EXPECT_EQ(play->look, kBig | kPrimary);
        }
        const auto daily = buttonWith(menu, "daily");
        ASSERT_TRUE(daily);
        EXPECT_EQ(daily->small, c.dailyLine) << c.what;
        // The look is a set of bits, so the mark is tested by itself, whatever other bits are set.
        EXPECT_EQ((daily->look & kDoneToday) != 0, c.done) << c.what;
        EXPECT_TRUE(daily->enabled) << "a done daily deal can still be played";

        // The figures come from the profile above: 2 + 1 wins over two modes, level 4, and 2 of
        // the 10 awards in the catalogue.
        EXPECT_EQ(linesOf(menu, LineStyle::Small),
                  std::vector<std::string>{"3 games won · level 4 · 2/10 awards"});
        EXPECT_EQ(linesOf(menu, LineStyle::Promise),
                  std::vector<std::string>{"Free to play. Fair to play. No ads, ever."});
    }
}

TEST_F(ScreensTest, ContinueResumesTheSameGameAndNewGameDiscardsIt) {
    ctl();
    press("play", "freecell");
    ASSERT_NE(ctl().game(), nullptr);
    EXPECT_TRUE(presenter.hudShown);
    EXPECT_EQ(presenter.hudTitle, "FreeCell · Classic");
    EXPECT_TRUE(ui().shown().empty()) << "the panel closed";
    // Pressing and letting go at the same spot is a tap, and here it plays one move. Without a
    // move there would be no run to store and no Continue button later.
    ctl().press(table.place(8, 6).x + 5, table.place(8, 6).y + 5);
    ctl().endDrag();
    ASSERT_EQ(ctl().game()->moves, 1);
    // The whole position as text, so that the resumed game is compared in full and not by its move
    // count alone.
    const std::string position = engine::snapshot(*ctl().game()).dump();

    press("game-menu");
    EXPECT_EQ(shown().name, "game-menu");
    EXPECT_EQ(shown().style, PanelStyle::Modal);
    press("menu");
    // Going to the menu puts the running game away as a saved run, which is why the button below
    // can offer it.
    EXPECT_EQ(ctl().game(), nullptr);
    EXPECT_EQ(buttonWith(shown(), "resume-saved")->small, "FreeCell Classic · 1 moves");

    press("resume-saved");
    ASSERT_NE(ctl().game(), nullptr);
    EXPECT_EQ(engine::snapshot(*ctl().game()).dump(), position);
    EXPECT_EQ(stats("freecell").played, 1) << "resuming does not count the game again";

    press("menu");
    // Starting another game gives up the saved one: its record is removed and its mode's streak
    // stands at 0.
    press("play", "klondike3");
    EXPECT_FALSE(real.store.get(std::string(kRunKey)).has_value());
    EXPECT_EQ(stats("freecell").streak, 0);
    EXPECT_EQ(sound.played.front(), "ui");
}

// --- the game list and the statistics ---

TEST(GameList, StatusesAndRatesHalvesUp) {
    ScreensRig rig;
    Profile p;
    p.stats = {{"klondike1", ModeStats{8, 1}},  // 12.5 %: 13
               {"spider1", ModeStats{3, 0}},    // played, never won
               {"freecell", ModeStats{3, 2}}};  // 66.7 %: 67
    saveProfile(rig.real.store, p);
    rig.press("modes");
    const auto cards = itemsOf<ModeCard>(rig.shown());
    ASSERT_EQ(cards.size(), 6u);
    // The status goes by wins and not by games played, so spider1 with three losses still reads
    // "New". For the others 1 of 8 is 12.5 %, rounded up to 13, and 2 of 3 is 66.7 %, shown as 67.
    // The list also fixes the order of the cards.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"klondike1", "1 won · 13%"}, {"klondike3", "New"}, {"spider1", "New"},
        {"spider2", "New"},           {"spider4", "New"},   {"freecell", "2 won · 67%"}};
    for (std::size_t i = 0; i < cards.size(); ++i) {
        EXPECT_EQ(cards[i].action, (ScreenAction{"play", expected[i].first}));
        EXPECT_EQ(cards[i].status, expected[i].second) << expected[i].first;
    }
    rig.press("play", "spider1");
    EXPECT_EQ(rig.ctl().modeKey(), "spider1");
    EXPECT_EQ(rig.ctl().game()->mode, Family::Spider);
}

TEST(Statistics, RowsRatesAndDashForNoTime) {
    ScreensRig rig;
    Profile p;
    // The values are played, won, streak, best streak and best time in seconds. A time of 0 means
    // none yet and is shown as a dash, while 125 becomes 2:05.
    p.stats = {{"spider1", ModeStats{3, 0, 0, 0, 0}}, {"freecell", ModeStats{8, 1, 1, 2, 125}}};
    p.daily.wins = 5;
    p.daily.streak = 2;
    p.achievements = {"freecell"};
    saveProfile(rig.real.store, p);
    rig.press("stats");
    const auto tables = itemsOf<StatsTable>(rig.shown());
    ASSERT_EQ(tables.size(), 1u);
    const StatsTable& table = tables.front();
    EXPECT_EQ(table.header, (std::vector<std::string>{"Game", "Played", "Won", "Win %",
                                                      "Best streak", "Best time"}));
    ASSERT_EQ(table.rows.size(), 6u);
    // klondike1 has no record in this profile and still gets a row of zeros, so the table keeps
    // its six rows. The name is held apart from the cells, which explains five cells under six
    // headings.
    EXPECT_EQ(table.rows[0].cells, (std::vector<std::string>{"0", "0", "0%", "0", "-"}));
    EXPECT_EQ(table.rows[2].cells, (std::vector<std::string>{"3", "0", "0%", "0", "-"}));
    EXPECT_EQ(table.rows[5].name, "FreeCell");
    EXPECT_EQ(table.rows[5].cells, (std::vector<std::string>{"8", "1", "13%", "2", "2:05"}));

    const auto cards = itemsOf<Card>(rig.shown());
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].lines[0].text(), "Daily deals won: 5 · current daily streak: 2");
    const auto grids = itemsOf<AwardGrid>(rig.shown());
    ASSERT_EQ(grids.size(), 1u);
    ASSERT_EQ(grids[0].tiles.size(), 10u);
    for (const AwardTile& tile : grids[0].tiles) {
        // The profile holds the id "freecell" while the tile shows the award's name, so this also
        // checks the step from one to the other.
        EXPECT_EQ(tile.earned, tile.name == "Free spirit") << tile.name;
    }
}

// --- themes ---

TEST_F(ScreensTest, ThemesLockByLevelAndAnOpenTileIsInUseAtOnce) {
    profile().level = 3;
    press("themes");
    // The first grid holds the tables and the second the card backs. These are copies of the
    // screen as it was, so they have to be fetched again after a press.
    auto tiles = itemsOf<TileGrid>(shown());
    ASSERT_EQ(tiles.size(), 2u);
    const std::vector<std::pair<std::string, bool>> felts = {
        {"In use", false}, {"Use", false}, {"Level 5", true}, {"Level 8", true}};
    for (std::size_t i = 0; i < felts.size(); ++i) {
        EXPECT_EQ(tiles[0].tiles[i].status, felts[i].first);
        EXPECT_EQ(tiles[0].tiles[i].locked, felts[i].second);
    }
    EXPECT_TRUE(tiles[0].tiles[0].selected);
    EXPECT_EQ(tiles[1].tiles[2].status, "Level 4");
    EXPECT_TRUE(tiles[1].tiles[2].cardBack);

    // A press can arrive for a locked tile too, so the level is checked when the choice is made
    // and not only when the screen is drawn.
    press("table", "royal");  // locked at level 3
    EXPECT_EQ(profile().table, "green");
    EXPECT_EQ(table.feltId, "green");
    EXPECT_EQ(shown().name, "themes") << "rebuilt all the same";

    press("table", "ocean");
    EXPECT_EQ(table.feltId, "ocean") << "the table changes behind the screen";
    // Saved by the press itself; nothing else in this test asks for a save.
    EXPECT_EQ(stored().table, "ocean");
    tiles = itemsOf<TileGrid>(shown());
    EXPECT_EQ(tiles[0].tiles[1].status, "In use");
    EXPECT_TRUE(tiles[0].tiles[1].selected);
    EXPECT_EQ(tiles[0].tiles[0].status, "Use");

    press("back", "ruby");
    EXPECT_EQ(table.backId, "ruby");
    EXPECT_EQ(stored().back, "ruby");
    press("back", "forest");  // level 4
    EXPECT_EQ(table.backId, "ruby");
}

// --- settings ---

TEST_F(ScreensTest, TogglesPersistAndApplyAtOnce) {
    press("settings");
    auto toggles = itemsOf<Toggle>(shown());
    ASSERT_EQ(toggles.size(), 5u);
    EXPECT_EQ(toggles[2].label, "Left-handed (deck on the right)");
    EXPECT_FALSE(toggles[2].on);
    press("toggle", "leftHand");
    EXPECT_TRUE(table.view.leftHand) << "the stock moves to the right";
    EXPECT_TRUE(stored().settings.leftHand);
    EXPECT_TRUE(itemsOf<Toggle>(shown())[2].on);
    press("play", "spider1");
    // The view was made 1100 wide, so 550 is its middle and a larger x lies in the right half.
    EXPECT_GT(table.place(0, 0).x, 550) << "Spider's stock lies on the right";
    press("game-menu");
    press("menu");
    press("settings");

    press("toggle", "sound");
    EXPECT_FALSE(sound.soundOn);
    EXPECT_FALSE(stored().settings.sound);
    press("toggle", "music");
    EXPECT_TRUE(sound.musicOn);
    // A name that is not a setting must change nothing. The comparison after it also shows that
    // memory and store still agree on the earlier toggles.
    press("toggle", "nonsense");
    EXPECT_EQ(stored().settings, profile().settings);
}

TEST_F(ScreensTest, TheResetTakesTwoTapsIsDisarmedByAToggleAndKeepsTheSavedRun) {
    profile().level = 9;
    profile().table = "ocean";
    profile().settings.leftHand = true;
    press("play", "spider1");
    // The space key plays a move from the stock, so that leaving the game stores a run for the
    // reset to spare.
    ctl().keyPress({U' '});
    press("game-menu");
    press("menu");
    ASSERT_TRUE(real.store.get(std::string(kRunKey)).has_value());

    press("settings");
    press("reset");
    EXPECT_EQ(buttonWith(shown(), "reset")->label, "Tap again to erase everything");
    EXPECT_EQ(profile().level, 9) << "the first tap only relabels";
    // Any tap counts toward a reset only if it directly follows the arming one. A toggle in
    // between puts the old label back, and the next tap on reset merely arms it again.
    press("toggle", "winnable");
    EXPECT_EQ(buttonWith(shown(), "reset")->label, "Reset all progress");
    press("reset");
    EXPECT_EQ(profile().level, 9) << "the toggle disarmed it";

    press("reset");
    // Level, table and settings were all changed above, so equality with the defaults covers each
    // of them, in memory here and in the store on the next line.
    EXPECT_EQ(profile(), defaultProfile());
    EXPECT_EQ(stored(), defaultProfile());
    // The table has to be told as well, or it would keep the old felt, back and side until the
    // next start.
    EXPECT_EQ(table.feltId, "green");
    EXPECT_EQ(table.backId, "kavoru");
    EXPECT_FALSE(table.view.leftHand);
    EXPECT_EQ(shown().name, "menu");
    // The run lies under a key of its own, so erasing the profile does not touch it and the menu
    // can still offer Continue.
    EXPECT_TRUE(real.store.get(std::string(kRunKey)).has_value());
    EXPECT_TRUE(buttonWith(shown(), "resume-saved"));
}

// --- results ---

TEST(Results, TitleFiguresAndAnnouncements) {
    const struct {
        const char* what;
        // Filled by position: won, key, time, moves, score, experience, levels gained, daily, new
        // awards and best time. Inserting a field in the middle of WinResult would shift these
        // values.
        WinResult result;
        const char* title;
        const char* mode;
        std::vector<std::string> announced;
        const char* gains;
    } cases[] = {
        {"daily, best time, two levels at once",
         {true, "klondike1", 125.4, 90, 700, 300, 2, true, {}, true},
         "Daily deal won!",
         "Klondike · Draw 1",
         {"New best time!"},
         "+300 xp · Level 6! New themes may be open. · win streak 2"},
        {"two awards, nothing else new",
         {true, "spider4", 3600, 400, 1200, 60, 0, false, {"spider", "spider4"}, false},
         "You won!",
         "Spider · 4 suits",
         {"Award: Web weaver", "Award: Arachnid master"},
         "+60 xp · win streak 2"},
    };
    for (const auto& c : cases) {
        ScreensRig rig;
        // The screen takes the level and the win streak from the profile and the gains from the
        // result. Both cases run at level 6, but only the first gained levels, so only its line
        // mentions one.
        rig.profile().level = 6;
        modeStats(rig.profile(), c.result.key).streak = 2;
        // Called directly with a made-up result, so no game has to be won and the profile is not
        // changed by a win.
        rig.ui().showResults(c.result);
        const ScreenContent& screen = rig.shown();
        EXPECT_EQ(screen.style, PanelStyle::ModalPop) << c.what;
        EXPECT_EQ(linesOf(screen, LineStyle::ResultsHeading), std::vector<std::string>{c.title});
        EXPECT_EQ(linesOf(screen, LineStyle::Text).at(0), c.mode) << c.what;
        // The second text line joins the gains with dots and leaves out what did not happen, such
        // as a level when none was gained.
        EXPECT_EQ(linesOf(screen, LineStyle::Text).at(1), c.gains) << c.what;
        EXPECT_EQ(linesOf(screen, LineStyle::Announce), c.announced) << c.what;
        const auto boxes = itemsOf<ResultBoxes>(screen).at(0).boxes;
        EXPECT_EQ(boxes.at(0).value, formatTime(c.result.time)) << c.what;
        EXPECT_EQ(boxes.at(1).value, std::to_string(c.result.moves));
        EXPECT_EQ(boxes.at(2).value, std::to_string(c.result.score));
        EXPECT_TRUE(buttonWith(screen, "new"));
        EXPECT_TRUE(buttonWith(screen, "stats"));
        EXPECT_TRUE(buttonWith(screen, "menu"));
    }
}

// --- escape and the heads-up display ---

TEST_F(ScreensTest, EscapeOpensTheGameMenuInPlayAndGoesBackElsewhere) {
    // The result tells whether the key was used. The flag passed in is false while no game is
    // running and true once one is.
    EXPECT_FALSE(ui().escape(false)) << "nothing behind the main menu";
    press("settings");
    // The instructions are opened from the settings, so going back has to return there first and
    // not straight to the main menu.
    press("how");
    EXPECT_EQ(shown().name, "how");
    EXPECT_TRUE(ui().escape(false));
    EXPECT_EQ(shown().name, "settings");
    EXPECT_TRUE(ui().escape(false));
    EXPECT_EQ(shown().name, "menu");

    press("play", "spider1");
    EXPECT_TRUE(ui().escape(true));
    EXPECT_EQ(ui().shown(), "game-menu");
    // The same key closes the menu it opened. An empty name means that no panel is open and the
    // game is in view.
    EXPECT_TRUE(ui().escape(true));
    EXPECT_EQ(ui().shown(), "");
    EXPECT_NE(ctl().game(), nullptr) << "the game goes on";
}

TEST_F(ScreensTest, RestartDealFromTheGameMenuDealsTheSameSeed) {
    press("play", "spider2");
    const auto seed = ctl().game()->seed.bits;
    // Plays a move first, so that the count of 0 after the restart proves that the deal really
    // began again.
    ctl().keyPress({U' '});
    press("game-menu");
    press("restart-deal");
    EXPECT_EQ(ui().shown(), "");
    // The seed fixes the deal, so an equal seed means the same cards; a new game would normally
    // draw another one.
    EXPECT_EQ(ctl().game()->seed.bits, seed);
    EXPECT_EQ(ctl().game()->moves, 0);
    press("game-menu");
    press("close");
    EXPECT_EQ(ui().shown(), "");
    EXPECT_TRUE(presenter.hudShown);
}

}  // namespace
}  // namespace drelko::session
