// The real drelko window on a virtual display: started on a fresh data folder, played with real
// pointer input through xdotool, looked at through window captures, and checked through the
// store with drelko-cli. Runs under xvfb-run and dbus-run-session (see CMakeLists.txt).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/window_driver.hpp"
#include "tests/host/immutable_flag.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using namespace drelko::e2e;

// Played once with the renderer the program picks for this machine (Cairo, without a graphics
// card) and once with the OpenGL one forced, so both drawing paths are looked at.
class WindowRenderers : public WindowE2E, public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        WindowE2E::SetUp();
        if (*GetParam() != '\0') setenv("GSK_RENDERER", GetParam(), 1);
    }
    void TearDown() override { unsetenv("GSK_RENDERER"); }
};

INSTANTIATE_TEST_SUITE_P(Renderer, WindowRenderers, ::testing::Values("", "gl"),
                         [](const auto& param) {
                             return std::string(*param.param ? param.param : "chosen");
                         });

TEST_P(WindowRenderers, DrawAndDragAreStoredAndDrawn) {
    const json layout = cli("layout klondike1 1100 800");
    const json deal = cli("deal klondike1 4");
    ASSERT_TRUE(layout.is_object() && deal.is_object());
    const double cw = layout["cw"];
    const double ch = layout["ch"];
    const json& slots = layout["slots"];
    // Pile 6 is the first column: one card, the ten of clubs; pile 8 the third, a red Jack on
    // top.
    const int ten = deal["piles"][6]["cards"][0]["id"];
    const json jack = deal["piles"][8]["cards"].back();
    ASSERT_EQ(deal["piles"][6]["cards"][0]["rank"], 10);
    ASSERT_EQ(jack["rank"], 11);

    Program program(
        {bin_, "--mode", "klondike1", "--seed", "4", "--data-dir", data_.path().string()},
        (data_.path() / "stderr.log").string());
    const auto window = waitForWindow(program);
    ASSERT_TRUE(window) << "no window titled drelko appeared";

    {
        // A game asked for on the command line shows its table at once, with no splash in front
        // (a plain start shows the splash for 1.8 s).
        std::string earlyPng = capture(*window, "early");
        for (int i = 0; i < 50 && !Capture(earlyPng).painted(0, 800); ++i) {
            std::this_thread::sleep_for(100ms);
            earlyPng = capture(*window, "early");
        }
        const Capture early(earlyPng);
        ASSERT_TRUE(early.ok());
        EXPECT_TRUE(isFelt(early.at(1060, 400)))
            << "felt in the first frame drawn: " << early.at(1060, 400);
        const Capture dealt(waitForStill(*window, "dealt"));
        ASSERT_TRUE(dealt.ok());
        ASSERT_EQ(dealt.width(), 1100);
        ASSERT_EQ(dealt.height(), 800);
        EXPECT_TRUE(isFelt(dealt.at(550, 560))) << "felt below the columns: " << dealt.at(550, 560);
        EXPECT_TRUE(isFelt(dealt.at(1060, 400)))
            << "felt at the right edge: " << dealt.at(1060, 400);
        // The ten of clubs lies face up on the first column: plain card between its corners.
        const double x = slots[6]["x"];
        const double y = slots[6]["y"];
        EXPECT_TRUE(isCardFace(dealt.at(x + cw / 2, y + 0.05 * ch)))
            << "card face at column 1: " << dealt.at(x + cw / 2, y + 0.05 * ch);
        EXPECT_TRUE(isCardFace(dealt.at(x + cw / 2, y + 0.95 * ch)))
            << dealt.at(x + cw / 2, y + 0.95 * ch);
        EXPECT_FALSE(isCardFace(dealt.at(x + cw / 2, y + ch + 30))) << "felt below the card";
    }

    // Draw from the stock with a click.
    clickSlot(*window, layout, 0);
    waitForStill(*window, "drawn");

    // Drag the ten of clubs onto the Jack: press, move past the drag threshold in steps, release
    // over the third column.
    const double fromX = slots[6]["x"].get<double>() + cw / 2;
    const double fromY = slots[6]["y"].get<double>() + ch / 2;
    const double toX = slots[8]["x"].get<double>() + cw / 2;
    xdo("mousemove --window " + *window + " " + std::to_string(int(fromX)) + " " +
        std::to_string(int(fromY)) + " mousedown 1");
    for (int step = 1; step <= 10; ++step) {
        const double x = fromX + (toX - fromX) * step / 10;
        xdo("mousemove --window " + *window + " " + std::to_string(int(x)) + " " +
            std::to_string(int(fromY + 3 * step)));
        std::this_thread::sleep_for(40ms);
    }
    xdo("mouseup 1");
    const std::string movedPng = waitForStill(*window, "moved");
    if (const char* keep = std::getenv("DRELKO_E2E_KEEP")) {
        shell("cp '" + movedPng + "' '" + keep + "'");
    }
    const Capture moved(movedPng);
    ASSERT_TRUE(moved.ok());

    const json run = storedRun();
    ASSERT_TRUE(run.is_object()) << "no run stored after two moves";
    EXPECT_EQ(run["key"], "klondike1");
    const json& snap = run["snap"];
    EXPECT_EQ(snap["seed"], 4);
    EXPECT_GE(snap["moves"].get<int>(), 2);
    const json& piles = snap["piles"];
    EXPECT_EQ(piles[0]["cards"].size(), 23u) << "one card drawn from the stock";
    // The drawn card lies on the waste, or on a foundation when it could go straight up.
    const int drawn = deal["piles"][0]["cards"].back()["id"];
    int drawnPile = -1;
    for (int p = 1; p <= 5; ++p) {
        const json& cards = piles[static_cast<std::size_t>(p)]["cards"];
        if (!cards.empty() && cards.back()["id"] == drawn) drawnPile = p;
    }
    ASSERT_NE(drawnPile, -1) << "the drawn card is on the waste or a foundation";
    EXPECT_TRUE(piles[6]["cards"].empty()) << "the ten left the first column";
    ASSERT_FALSE(piles[8]["cards"].empty());
    EXPECT_EQ(piles[8]["cards"].back()["id"], ten) << "the ten lies on the Jack";

    // On screen the first column is an empty slot now, and the ten covers the Jack's lower part.
    const double x6 = slots[6]["x"];
    const double y6 = slots[6]["y"];
    EXPECT_FALSE(isCardFace(moved.at(x6 + cw / 2, y6 + 0.05 * ch))) << "column 1 is empty";
    EXPECT_TRUE(isFelt(moved.at(x6 + cw / 2, y6 + 0.05 * ch)));
    const json& drawnSlot = slots[static_cast<std::size_t>(drawnPile)];
    const Capture::Rgb drawnFace =
        moved.at(drawnSlot["x"].get<double>() + cw / 2, drawnSlot["y"].get<double>() + 0.05 * ch);
    EXPECT_TRUE(isCardFace(drawnFace))
        << "the drawn card shows on pile " << drawnPile << ": " << drawnFace;
    program.stop();
}

TEST(WindowStart, WithoutADisplayTheProgramSaysSoAndFails) {
    const std::string bin = envOr("DRELKO_BIN", "");
    if (bin.empty()) GTEST_SKIP() << "needs DRELKO_BIN (run through CTest)";
    drelko::testing::TempFolder data;
    const Shell run = shell("{ env -u DISPLAY -u WAYLAND_DISPLAY '" + bin + "' --data-dir '" +
                            data.path().string() + "' 2>&1; }");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.out.find("drelko could not start"), std::string::npos) << run.out;
}

TEST_F(WindowE2E, DisplayScaleThreeDrawsAtTwo) {
    const std::string log = (data_.path() / "scale.log").string();
    setenv("GDK_SCALE", "3", 1);
    Program program(
        {bin_, "--debug", "--mode", "freecell", "--seed", "1", "--data-dir", data_.path().string()},
        log);
    unsetenv("GDK_SCALE");
    ASSERT_TRUE(waitForWindow(program));
    std::string text;
    for (int i = 0; i < 100 && text.find("at scale") == std::string::npos; ++i) {
        std::this_thread::sleep_for(100ms);
        text = shell("cat '" + log + "'").out;
    }
    EXPECT_NE(text.find("at scale 2 (display scale 3)"), std::string::npos) << text;
}

// What a start-up fault case leaves behind once the window has drawn.
enum class Afterwards {
    kLastModeSaved,        // the profile was saved with the mode the game was started in
    kStoreUnchanged,       // every write failed, the stored records are as they were
    kSavedGameResumed,     // the saved game is on the table; nothing could be written
    kBadProfileKeptAside,  // the unreadable profile was kept aside and a sound one saved
    kDamagedRunResumed,    // the saved game is on the table, its broken history cut off
    kWonRunRefused,        // a new game is on the table and no win was counted
};

// Which stored records a start-up fault case begins with.
enum class Records { kProfile, kProfileAndRun, kDeepProfile, kRunWithDeepHistory, kWonRun };

TEST_F(WindowE2E, StartsAndDrawsWhateverTheMachineThrowsAtIt) {
    using Prepare = void (*)(const std::filesystem::path& fonts);
    struct Fault {
        const char* name;
        Prepare prepareFontCache;  // the cached faces' folder, before the start
        rlim_t fileSizeLimit;
        bool readOnlyData;  // the data folder and its store cannot be written, even by root
        Records records;
        Afterwards afterwards;
        const char* logLine;  // on standard error, or null
    };
    const Fault faults[] = {
        {"a folder at a cached face's name",
         [](const std::filesystem::path& fonts) {
             std::filesystem::create_directories(fonts / "Fredoka_700Bold.ttf");
         },
         0, false, Records::kProfile, Afterwards::kLastModeSaved, nullptr},
        {"a pipe at a cached face's name",
         [](const std::filesystem::path& fonts) {
             mkfifo((fonts / "Fredoka_600SemiBold.ttf").c_str(), 0600);
         },
         0, false, Records::kProfile, Afterwards::kLastModeSaved, nullptr},
        {"a link to an endless device at a cached face's name",
         [](const std::filesystem::path& fonts) {
             std::filesystem::create_symlink("/dev/zero", fonts / "Fredoka_700Bold.ttf");
         },
         0, false, Records::kProfile, Afterwards::kLastModeSaved, nullptr},
        // Too small for a face's copy or for the journal of the next save.
        {"a file-size limit of 8 KiB", nullptr, 8 * 1024, false, Records::kProfile,
         Afterwards::kStoreUnchanged, nullptr},
        {"read-only data folder holding a saved game", nullptr, 0, true, Records::kProfileAndRun,
         Afterwards::kSavedGameResumed, "cannot be written; progress is not saved"},
        {"a profile with a field nested 200,000 deep", nullptr, 0, false, Records::kDeepProfile,
         Afterwards::kBadProfileKeptAside, nullptr},
        {"a saved game whose history entry is nested 100,000 deep", nullptr, 0, false,
         Records::kRunWithDeepHistory, Afterwards::kDamagedRunResumed, nullptr},
        {"a saved game marked won on an unfinished table", nullptr, 0, false, Records::kWonRun,
         Afterwards::kWonRunRefused, nullptr},
    };
    const json layout = cli("layout klondike1 1100 800");
    ASSERT_TRUE(layout.is_object());
    // The saved game: klondike1 deal 4 with the ten of clubs moved off the first column.
    const Shell played = shell(
        "printf '%s\\n' '{\"do\":\"move\",\"from\":6,\"count\":1,\"to\":8}' "
        "'{\"do\":\"snapshot\"}' | '" +
        cli_ + "' play klondike1 4 | tail -n 1");
    const json snap = json::parse(played.out, nullptr, false);
    ASSERT_TRUE(snap.is_object() && snap["moves"] == 1) << played.out;
    const std::string savedRun =
        json{{"key", "klondike1"}, {"usedUndo", false}, {"counted", true}, {"snap", snap}}.dump();
    const std::string profile = R"({"v":1,"level":7,"lastMode":"klondike1"})";
    const std::string deepProfile =
        R"({"v":1,"level":7,"future":)" + std::string(200000, '[') + std::string(200000, ']') + "}";
    json deepHistory = snap;
    deepHistory["hist"] = json::array({std::string(100000, '[') + std::string(100000, ']')});
    const std::string runWithDeepHistory = json{
        {"key", "klondike1"},
        {"usedUndo", false},
        {"counted", true},
        {"snap", deepHistory}}.dump();
    json wonSnap = snap;
    wonSnap["won"] = true;
    const std::string wonRun = json{
        {"key", "klondike1"},
        {"usedUndo", false},
        {"counted", true},
        {"snap", wonSnap}}.dump();

    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        drelko::testing::TempFolder tmp;
        const auto data = tmp / "data";
        const auto cache = tmp / "cache";
        const auto fonts = cache / "drelko" / "fonts";
        std::filesystem::create_directories(fonts);
        std::filesystem::create_directories(data);
        if (fault.prepareFontCache) fault.prepareFontCache(fonts);
        ASSERT_TRUE(store(data, "drelko.save.v1",
                          fault.records == Records::kDeepProfile ? deepProfile : profile));
        const std::string* run = fault.records == Records::kProfileAndRun ? &savedRun
                                 : fault.records == Records::kRunWithDeepHistory
                                     ? &runWithDeepHistory
                                 : fault.records == Records::kWonRun ? &wonRun
                                                                     : nullptr;
        if (run) {
            ASSERT_TRUE(store(data, "drelko.run.v1", *run));
        }
        std::optional<drelko::testing::ImmutableFlag> readOnlyStore;
        std::optional<drelko::testing::ImmutableFlag> readOnlyFolder;
        if (fault.readOnlyData) {
            readOnlyStore.emplace(data / "store.db");
            readOnlyFolder.emplace(data);
            if (!readOnlyStore->ok() || !readOnlyFolder->ok()) {
                GTEST_SKIP() << "the file system refuses the immutable flag";
            }
        }

        std::vector<std::string> args{bin_, "--debug", "--data-dir", data.string()};
        if (fault.records == Records::kProfile) {
            args.insert(args.end(), {"--mode", "freecell", "--seed", "1"});
        }
        const std::string log = (tmp / "stderr.log").string();
        Program program(
            Launch{args, log, {{"XDG_CACHE_HOME", cache.string()}}, fault.fileSizeLimit});
        const auto window = waitForWindow(program);
        ASSERT_TRUE(window) << "no window; the program said:\n" << shell("cat '" + log + "'").out;
        EXPECT_TRUE(waitForLog(program, log, "first frame on screen"))
            << shell("cat '" + log + "'").out;
        if (run) {
            // The main menu comes first; Enter presses its first button: Continue when the
            // saved game may be continued, else Play.
            ASSERT_TRUE(waitForControl(program, log, "play-btn")) << shell("cat '" + log + "'").out;
            key(*window, "Return");
            ASSERT_TRUE(waitForControl(program, log, "game-menu"))
                << shell("cat '" + log + "'").out;
        }
        const std::string still = waitForStill(*window, "started");
        EXPECT_TRUE(program.running());
        if (fault.logLine) {
            EXPECT_NE(shell("cat '" + log + "'").out.find(fault.logLine), std::string::npos)
                << shell("cat '" + log + "'").out;
        }
        if (run) {
            // A new game deals a card to the first column; the saved game has it empty and its
            // foundations too. When the new deal's first card is an Ace it goes home at once, so
            // a foundation holds it instead. A fresh deal is still flying in for a while after the
            // table first holds still (the winnable search can pause the frames), so the check
            // looks again for some seconds.
            const auto topOf = [&](int slot) {
                return std::pair{
                    layout["slots"][slot]["x"].get<double>() + layout["cw"].get<double>() / 2,
                    layout["slots"][slot]["y"].get<double>() + 0.05 * layout["ch"].get<double>()};
            };
            const auto firstColumn = topOf(6);
            const auto dealt = [&](const Capture& shot) {
                for (const int slot : {6, 2, 3, 4, 5}) {
                    const auto [x, y] = topOf(slot);
                    if (!isFelt(shot.at(x, y))) return true;
                }
                return false;
            };
            const bool resumed = fault.afterwards != Afterwards::kWonRunRefused;
            std::string shown = still;
            for (int look = 0; look < 20; ++look) {
                const Capture shot(shown);
                if (shot.ok() && dealt(shot) != resumed) break;
                std::this_thread::sleep_for(500ms);
                shown = capture(*window, "started-again");
            }
            const Capture shot(shown);
            ASSERT_TRUE(shot.ok());
            EXPECT_NE(dealt(shot), resumed)
                << (resumed ? "the saved game is shown: " : "a new game is dealt: ")
                << shot.at(firstColumn.first, firstColumn.second);
        }
        program.stop();
        readOnlyFolder.reset();
        readOnlyStore.reset();

        const auto savedProfile = stored(data, "drelko.save.v1");
        ASSERT_TRUE(savedProfile);
        switch (fault.afterwards) {
            case Afterwards::kLastModeSaved: {
                const json saved = json::parse(*savedProfile, nullptr, false);
                EXPECT_EQ(saved.value("lastMode", ""), "freecell") << *savedProfile;
                EXPECT_EQ(saved.value("level", 0), 7) << *savedProfile;
                break;
            }
            case Afterwards::kStoreUnchanged:
                EXPECT_EQ(*savedProfile, profile);
                break;
            case Afterwards::kSavedGameResumed:
                EXPECT_EQ(*savedProfile, profile);
                EXPECT_EQ(stored(data, "drelko.run.v1"), savedRun);
                break;
            case Afterwards::kBadProfileKeptAside: {
                EXPECT_EQ(stored(data, "drelko.save.v1.bad"), deepProfile);
                const json saved = json::parse(*savedProfile, nullptr, false);
                EXPECT_TRUE(saved.is_object()) << savedProfile->substr(0, 200);
                break;
            }
            case Afterwards::kDamagedRunResumed:
                EXPECT_EQ(json::parse(*savedProfile, nullptr, false).value("level", 0), 7);
                break;
            case Afterwards::kWonRunRefused: {
                const json saved = json::parse(*savedProfile, nullptr, false);
                EXPECT_EQ(saved.value("level", 0), 7) << "no experience for a win not played";
                const json stats = saved.value("stats", json::object());
                EXPECT_EQ(stats.value("klondike1", json::object()).value("won", 0), 0)
                    << *savedProfile;
                break;
            }
        }
    }
}

// However the window is closed, the run is stored as it stands at the close and the program
// ends cleanly: exit status 0 and no X error. A tool or window manager may destroy the window's
// X window outright instead of asking it to close (xdotool windowclose does); the keyboard's
// Ctrl+Q, and Alt+F4 where no window manager takes it first, ask the window to close.
TEST_F(WindowE2E, ClosingStoresTheRunAndEndsCleanly) {
    struct Case {
        const char* name;
        const char* xdotool;  // its command, given the window id
    };
    const Case cases[] = {
        {"the X window destroyed", "windowclose"},
        // Typed through the server rather than sent to the window: a key sent to a window that
        // closes on its press is never released, and repeats into the next test's window.
        {"Ctrl+Q", "windowfocus --sync %s key ctrl+q"},
        {"Alt+F4", "windowfocus --sync %s key alt+F4"},
    };
    const json layout = cli("layout klondike1 1100 800");
    ASSERT_TRUE(layout.is_object());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drelko::testing::TempFolder tmp;
        const auto data = tmp / "data";
        const std::string log = (tmp / "stderr.log").string();
        Program program(
            Launch{{bin_, "--mode", "klondike1", "--seed", "4", "--data-dir", data.string()},
                   log,
                   {{"XDG_CACHE_HOME", (tmp / "cache").string()}},
                   0});
        const auto window = waitForWindow(program);
        ASSERT_TRUE(window) << "no window; the program " << (program.running() ? "runs" : "ended")
                            << " and said:\n"
                            << shell("cat '" + log + "'").out;
        waitForStill(*window, "dealt");
        // One draw from the stock: a move, and the run is stored with it.
        clickSlot(*window, layout, 0);
        waitForStill(*window, "drawn");
        const auto runNow = [&] {
            return json::parse(stored(data, "drelko.run.v1").value_or(""), nullptr, false);
        };
        const json afterMove = runNow();
        ASSERT_TRUE(afterMove.is_object());
        // The game's clock runs on; the run stored at the close carries the later time.
        std::this_thread::sleep_for(1500ms);

        std::string command = c.xdotool;
        if (const auto at = command.find("%s"); at != std::string::npos) {
            command.replace(at, 2, *window);
        } else {
            command += " " + *window;
        }
        xdo(command);
        EXPECT_EQ(program.ended(), 0) << shell("cat '" + log + "'").out;
        const std::string said = shell("cat '" + log + "'").out;
        EXPECT_EQ(said.find("BadDrawable"), std::string::npos) << said;
        EXPECT_EQ(said.find("X Window System error"), std::string::npos) << said;
        EXPECT_EQ(said.find("X Error"), std::string::npos) << said;
        EXPECT_EQ(said.find("CRITICAL"), std::string::npos) << said;

        const json stored = runNow();
        ASSERT_TRUE(stored.is_object()) << "no run stored";
        EXPECT_EQ(stored["key"], "klondike1");
        EXPECT_EQ(stored["snap"]["moves"], afterMove["snap"]["moves"]);
        EXPECT_EQ(stored["snap"]["piles"], afterMove["snap"]["piles"]);
        EXPECT_GT(stored["snap"]["time"].get<double>(), afterMove["snap"]["time"].get<double>() + 1)
            << "stored at the close, not only at the move";
    }
}

// A second launch on the same data folder: with a session bus it hands over to the running copy
// and leaves; without one the folder's lock turns it away. Either way the first copy keeps
// running and its counts stay. On another folder the second copy runs beside the first.
TEST_F(WindowE2E, SecondLaunchOnOneFolderLeavesTheFirstCopyAlone) {
    struct Case {
        const char* name;
        bool sessionBus;
        bool sameFolder;
        std::optional<int> secondExit;  // none: the second copy runs too
    };
    const Case cases[] = {
        {"same folder, with a session bus", true, true, 0},
        {"same folder, without a session bus", false, true, 1},
        {"another folder", true, false, std::nullopt},
    };
    const json layout = cli("layout klondike1 1100 800");
    ASSERT_TRUE(layout.is_object());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drelko::testing::TempFolder tmp;
        const auto data = tmp / "data";
        const auto otherData = tmp / "other";
        std::vector<std::pair<std::string, std::string>> env{
            {"XDG_CACHE_HOME", (tmp / "cache").string()}};
        if (!c.sessionBus) {
            env.emplace_back("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (tmp / "no-bus").string());
        }
        const std::string firstLog = (tmp / "first.log").string();
        Program first(
            Launch{{bin_, "--mode", "klondike1", "--seed", "4", "--data-dir", data.string()},
                   firstLog,
                   env,
                   0});
        const auto window = waitForWindow(first);
        ASSERT_TRUE(window) << shell("cat '" + firstLog + "'").out;
        waitForStill(*window, "first");
        // One draw from the stock: the game is counted as played, and the count saved.
        clickSlot(*window, layout, 0);
        waitForStill(*window, "drawn");
        const auto played = [&] {
            const json saved =
                json::parse(stored(data, "drelko.save.v1").value_or(""), nullptr, false);
            if (!saved.is_object() || !saved.contains("stats")) return -1;
            return saved["stats"]["klondike1"].value("played", -1);
        };
        ASSERT_EQ(played(), 1);

        const std::string secondLog = (tmp / "second.log").string();
        Program second(Launch{{bin_, "--mode", "freecell", "--seed", "1", "--data-dir",
                               (c.sameFolder ? data : otherData).string()},
                              secondLog,
                              env,
                              0});
        if (c.secondExit) {
            EXPECT_EQ(second.ended(), c.secondExit) << shell("cat '" + secondLog + "'").out;
            EXPECT_EQ(windowCount(), 1);
            if (*c.secondExit != 0) {
                const std::string said = shell("cat '" + secondLog + "'").out;
                EXPECT_NE(said.find("another copy of the game is running on " + data.string()),
                          std::string::npos)
                    << said;
            }
        } else {
            ASSERT_TRUE(waitForWindow(second));
            for (int i = 0; i < 100 && windowCount() < 2; ++i) std::this_thread::sleep_for(100ms);
            EXPECT_EQ(windowCount(), 2);
            EXPECT_TRUE(second.running());
        }
        EXPECT_TRUE(first.running());
        first.stop();
        second.stop();
        EXPECT_EQ(played(), 1);
        const json saved = json::parse(stored(data, "drelko.save.v1").value_or(""), nullptr, false);
        EXPECT_EQ(saved.value("lastMode", ""), "klondike1");
    }
}

}  // namespace
