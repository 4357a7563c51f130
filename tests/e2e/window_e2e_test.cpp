// The real drelko window on a virtual display: started on a fresh data folder, played with real
// pointer input through xdotool, looked at through window captures, and checked through the
// store with drelko-cli. Runs under xvfb-run and dbus-run-session (see CMakeLists.txt).
#include <gtest/gtest.h>

#include <cairo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/host/immutable_flag.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using namespace std::chrono_literals;
using nlohmann::json;

std::string envOr(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value ? value : fallback;
}

// Standard output of a shell command, and its exit status.
struct Shell {
    int status = -1;
    std::string out;
};

Shell shell(const std::string& command) {
    Shell result;
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return result;
    char buf[4096];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) result.out.append(buf, n);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// How to start the drelko process.
struct Launch {
    std::vector<std::string> args;                         // the program first
    std::string logFile;                                   // its standard error
    std::vector<std::pair<std::string, std::string>> env;  // set for it alone
    rlim_t fileSizeLimit = 0;                              // ulimit -f in bytes, 0: none
};

// The drelko process, stopped when the object ends.
class Program {
  public:
    explicit Program(Launch launch) {
        std::vector<char*> argv;
        for (auto& a : launch.args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_ = fork();
        if (pid_ != 0) return;
        for (const auto& [name, value] : launch.env) setenv(name.c_str(), value.c_str(), 1);
        if (launch.fileSizeLimit > 0) {
            const rlimit limit{launch.fileSizeLimit, launch.fileSizeLimit};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
        }
        const int log = open(launch.logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (log >= 0) dup2(log, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    Program(std::vector<std::string> args, const std::string& logFile)
        : Program(Launch{std::move(args), logFile, {}, 0}) {}
    ~Program() { stop(); }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool running() {
        if (pid_ <= 0) return false;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
        pid_ = -1;
        exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return false;
    }
    // The exit status once the program has ended by itself (-1 after a signal), waiting for
    // it up to a minute.
    std::optional<int> ended() {
        for (auto waited = 0ms; waited < 60s && running(); waited += 100ms) {
            std::this_thread::sleep_for(100ms);
        }
        if (running()) return std::nullopt;
        return exitStatus_;
    }
    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
    std::optional<int> exitStatus_;
};

// One captured window: premultiplied ARGB pixels.
class Capture {
  public:
    explicit Capture(const std::string& png)
        : surface_(cairo_image_surface_create_from_png(png.c_str())) {}
    ~Capture() { cairo_surface_destroy(surface_); }
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    bool ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(surface_); }
    int height() const { return cairo_image_surface_get_height(surface_); }

    struct Rgb {
        int r, g, b;
    };
    Rgb at(double x, double y) const {
        const int px = static_cast<int>(x);
        const int py = static_cast<int>(y);
        const unsigned char* row =
            cairo_image_surface_get_data(surface_) + py * cairo_image_surface_get_stride(surface_);
        std::uint32_t argb = 0;
        std::memcpy(&argb, row + 4 * px, 4);
        return {static_cast<int>(argb >> 16 & 0xff), static_cast<int>(argb >> 8 & 0xff),
                static_cast<int>(argb & 0xff)};
    }

    // Whether rows [from, to) show more than one colour: a window the renderer has not drawn
    // into yet is a single colour (the OpenGL renderer's first frame can take seconds here).
    bool painted(int from, int to) const {
        const std::string pixels = rows(from, to);
        if (pixels.size() < 8) return false;
        for (std::size_t i = 4; i + 4 <= pixels.size(); i += 4) {
            if (pixels.compare(i, 4, pixels, 0, 4) != 0) return true;
        }
        return false;
    }

    // The raw pixels of rows [from, to).
    std::string rows(int from, int to) const {
        const int stride = cairo_image_surface_get_stride(surface_);
        const auto* data = cairo_image_surface_get_data(surface_);
        to = std::min(to, height());
        if (from >= to) return {};
        return std::string(reinterpret_cast<const char*>(data) + from * stride,
                           static_cast<std::size_t>((to - from) * stride));
    }

  private:
    cairo_surface_t* surface_;
};

class WindowE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        bin_ = envOr("DRELKO_BIN", "");
        cli_ = envOr("DRELKO_CLI", "");
        if (bin_.empty() || cli_.empty() || !std::getenv("DISPLAY")) {
            GTEST_SKIP() << "needs DRELKO_BIN, DRELKO_CLI and a display (run through CTest)";
        }
    }

    std::optional<std::string> waitForWindow(Program& program) {
        for (auto waited = 0ms; waited < 60s; waited += 200ms) {
            if (!program.running()) return std::nullopt;
            const Shell found = shell("xdotool search --onlyvisible --name '^drelko$'");
            if (found.status == 0 && !found.out.empty()) {
                return found.out.substr(0, found.out.find('\n'));
            }
            std::this_thread::sleep_for(200ms);
        }
        return std::nullopt;
    }

    std::string capture(const std::string& window, const std::string& name) {
        const std::string png = (data_.path() / (name + ".png")).string();
        shell("import -window " + window + " " + png);
        return png;
    }

    // Captures until two captures a moment apart show the same drawn table: the cards hold
    // still. The bands of the heads-up display and the toasts are left out (the clock ticks
    // there).
    std::string waitForStill(const std::string& window, const std::string& name) {
        std::string last;
        for (int i = 0; i < 60; ++i) {
            std::this_thread::sleep_for(500ms);
            const std::string png = capture(window, name);
            const Capture shot(png);
            std::string pixels = shot.ok() && shot.painted(60, 640) ? shot.rows(60, 640) : "";
            if (!pixels.empty() && pixels == last) return png;
            last = std::move(pixels);
        }
        return capture(window, name);
    }

    void xdo(const std::string& args) { shell("xdotool " + args); }

    json storedRun() {
        const Shell got = shell("DRELKO_DATA_DIR='" + data_.path().string() + "' '" + cli_ +
                                "' store get drelko.run.v1");
        if (got.status != 0) return nullptr;
        return json::parse(got.out, nullptr, false);
    }

    json cli(const std::string& args) {
        return json::parse(shell("'" + cli_ + "' " + args).out, nullptr, false);
    }

    // The value stored under `key` in the store in `folder`, or none.
    std::optional<std::string> stored(const std::filesystem::path& folder, const std::string& key) {
        const Shell got =
            shell("DRELKO_DATA_DIR='" + folder.string() + "' '" + cli_ + "' store get " + key);
        if (got.status != 0 || got.out.empty()) return std::nullopt;
        return got.out.substr(0, got.out.size() - 1);
    }

    bool store(const std::filesystem::path& folder, const std::string& key,
               const std::string& value) {
        const auto input = folder.parent_path() / "value.in";
        std::ofstream(input, std::ios::binary) << value;
        return shell("DRELKO_DATA_DIR='" + folder.string() + "' '" + cli_ + "' store set " + key +
                     " - < '" + input.string() + "'")
                   .status == 0;
    }

    // Waits until the program's standard error holds `text`; false when the program ended or
    // a minute went by first.
    bool waitForLog(Program& program, const std::string& log, const std::string& text) {
        for (auto waited = 0ms; waited < 60s; waited += 100ms) {
            if (shell("cat '" + log + "'").out.find(text) != std::string::npos) return true;
            if (!program.running()) return false;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    static int windowCount() {
        const Shell found = shell("xdotool search --onlyvisible --name '^drelko$'");
        return static_cast<int>(std::count(found.out.begin(), found.out.end(), '\n'));
    }

    std::string bin_;
    std::string cli_;
    drelko::testing::TempFolder data_;
};

std::ostream& operator<<(std::ostream& out, Capture::Rgb c) {
    return out << "rgb(" << c.r << "," << c.g << "," << c.b << ")";
}

bool isFelt(Capture::Rgb c) {
    return c.g > c.r + 30 && c.g > c.b + 10;
}

bool isCardFace(Capture::Rgb c) {
    return c.r > 225 && c.g > 225 && c.b > 210;
}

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
    const double stockX = slots[0]["x"].get<double>() + cw / 2;
    const double stockY = slots[0]["y"].get<double>() + ch / 2;
    xdo("mousemove --window " + *window + " " + std::to_string(int(stockX)) + " " +
        std::to_string(int(stockY)) + " click 1");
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
        const std::string still = waitForStill(*window, "started");
        EXPECT_TRUE(program.running());
        if (fault.logLine) {
            EXPECT_NE(shell("cat '" + log + "'").out.find(fault.logLine), std::string::npos)
                << shell("cat '" + log + "'").out;
        }
        if (run) {
            // A new game deals a card to the first column; the saved game has it empty.
            const Capture shot(still);
            ASSERT_TRUE(shot.ok());
            const double x = layout["slots"][6]["x"].get<double>() + layout["cw"].get<double>() / 2;
            const double y =
                layout["slots"][6]["y"].get<double>() + 0.05 * layout["ch"].get<double>();
            const bool resumed = fault.afterwards != Afterwards::kWonRunRefused;
            EXPECT_EQ(isFelt(shot.at(x, y)), resumed)
                << (resumed ? "the saved game is shown: " : "a new game is dealt: ")
                << shot.at(x, y);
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
        const double stockX =
            layout["slots"][0]["x"].get<double>() + layout["cw"].get<double>() / 2;
        const double stockY =
            layout["slots"][0]["y"].get<double>() + layout["ch"].get<double>() / 2;
        xdo("mousemove --window " + *window + " " + std::to_string(int(stockX)) + " " +
            std::to_string(int(stockY)) + " click 1");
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
        const double stockX =
            layout["slots"][0]["x"].get<double>() + layout["cw"].get<double>() / 2;
        const double stockY =
            layout["slots"][0]["y"].get<double>() + layout["ch"].get<double>() / 2;
        xdo("mousemove --window " + *window + " " + std::to_string(int(stockX)) + " " +
            std::to_string(int(stockY)) + " click 1");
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
