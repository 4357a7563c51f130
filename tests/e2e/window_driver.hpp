#pragma once

// Driving the real drelko program on the virtual display: starting it, finding its window,
// pressing its controls, capturing what it shows and reading its store through drelko-cli.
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
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_folder.hpp"

namespace drelko::e2e {

using namespace std::chrono_literals;
using nlohmann::json;

inline std::string envOr(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value ? value : fallback;
}

// Standard output of a shell command, and its exit status.
struct Shell {
    int status = -1;
    std::string out;
};

inline Shell shell(const std::string& command) {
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

    // The program started straight into a deal under the developer switch, its standard error
    // (with the control log) in `log`; `window` is set once its window is up with the heads-up
    // display, and stays empty when either never came (the log says why).
    struct Dealt {
        std::string log;
        std::unique_ptr<Program> program;
        std::string window;
    };
    Dealt startDeal(const std::string& mode, const std::string& seed) {
        Dealt dealt{(data_.path() / "stderr.log").string(), nullptr, {}};
        dealt.program = std::make_unique<Program>(
            std::vector<std::string>{bin_, "--debug", "--mode", mode, "--seed", seed, "--data-dir",
                                     data_.path().string()},
            dealt.log);
        const auto window = waitForWindow(*dealt.program);
        if (window && waitForControl(*dealt.program, dealt.log, "game-menu"))
            dealt.window = *window;
        return dealt;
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

    // The controls of the screen drawn last, as the program lists them under the developer
    // switch: name to box, in window coordinates.
    struct Box {
        int x = 0, y = 0, width = 0, height = 0;
    };
    static std::map<std::string, Box> lastControls(const std::string& log) {
        const std::string text = shell("cat '" + log + "'").out;
        const std::size_t end = text.rfind("drelko: controls end");
        std::map<std::string, Box> controls;
        if (end == std::string::npos) return controls;
        const std::size_t before = text.rfind("drelko: controls end", end == 0 ? 0 : end - 1);
        std::size_t at = before == std::string::npos ? 0 : before;
        const std::string tag = "drelko: control ";
        while ((at = text.find(tag, at)) != std::string::npos && at < end) {
            at += tag.size();
            char name[128] = {};
            Box box;
            if (std::sscanf(text.c_str() + at, "%127s %d %d %d %d", name, &box.x, &box.y,
                            &box.width, &box.height) == 5) {
                controls[name] = box;
            }
        }
        return controls;
    }

    // Waits until the program lists a screen holding `control`; its controls, or none.
    std::optional<std::map<std::string, Box>> waitForControl(Program& program,
                                                             const std::string& log,
                                                             const std::string& control) {
        for (auto waited = 0ms; waited < 30s; waited += 100ms) {
            auto controls = lastControls(log);
            if (controls.count(control) != 0) return controls;
            if (!program.running()) return std::nullopt;
            std::this_thread::sleep_for(100ms);
        }
        return std::nullopt;
    }

    // Waits until the program lists a screen without `control`.
    bool waitForNoControl(Program& program, const std::string& log, const std::string& control) {
        for (auto waited = 0ms; waited < 30s; waited += 100ms) {
            if (lastControls(log).count(control) == 0) return true;
            if (!program.running()) return false;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    // Presses the named control of the screen drawn last with a real click at its centre.
    bool click(Program& program, const std::string& log, const std::string& window,
               const std::string& control) {
        const auto controls = waitForControl(program, log, control);
        if (!controls) return false;
        const Box box = controls->at(control);
        xdo("mousemove --window " + window + " " + std::to_string(box.x + box.width / 2) + " " +
            std::to_string(box.y + box.height / 2) + " click 1");
        return true;
    }

    // A real click at the middle of slot `slot` of a `drelko-cli layout` answer.
    void clickSlot(const std::string& window, const json& layout, int slot) {
        const double x = layout["slots"][slot]["x"].get<double>() + layout["cw"].get<double>() / 2;
        const double y = layout["slots"][slot]["y"].get<double>() + layout["ch"].get<double>() / 2;
        xdo("mousemove --window " + window + " " + std::to_string(int(x)) + " " +
            std::to_string(int(y)) + " click 1");
    }

    // Real key presses, through the X server's test extension, to the window given the focus.
    void key(const std::string& window, const std::string& keys) {
        xdo("windowfocus " + window);
        xdo("key " + keys);
    }

    static int windowCount() {
        const Shell found = shell("xdotool search --onlyvisible --name '^drelko$'");
        return static_cast<int>(std::count(found.out.begin(), found.out.end(), '\n'));
    }

    std::string bin_;
    std::string cli_;
    drelko::testing::TempFolder data_;
};

inline std::ostream& operator<<(std::ostream& out, Capture::Rgb c) {
    return out << "rgb(" << c.r << "," << c.g << "," << c.b << ")";
}

inline bool isFelt(Capture::Rgb c) {
    return c.g > c.r + 30 && c.g > c.b + 10;
}

inline bool isCardFace(Capture::Rgb c) {
    return c.r > 225 && c.g > 225 && c.b > 210;
}

}  // namespace drelko::e2e
