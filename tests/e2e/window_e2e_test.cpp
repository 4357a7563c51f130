// The real drelko window on a virtual display: started on a fresh data folder, played with real
// pointer input through xdotool, looked at through window captures, and checked through the
// store with drelko-cli. Runs under xvfb-run and dbus-run-session (see CMakeLists.txt).
#include <gtest/gtest.h>

#include <cairo.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_folder.hpp"

extern char** environ;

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

// The drelko process, stopped when the object ends.
class Program {
  public:
    explicit Program(std::vector<std::string> args, const std::string& logFile) {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, logFile.c_str(), O_WRONLY | O_CREAT, 0644);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Program() { stop(); }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool running() const { return pid_ > 0 && ::kill(pid_, 0) == 0; }
    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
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

    std::optional<std::string> waitForWindow(const Program& program) {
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

}  // namespace
