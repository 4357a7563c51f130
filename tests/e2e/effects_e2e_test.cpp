// The game as players get it, falling effects on: snow falls over the main menu while a screen
// reader finds the program and reads its menu through the accessibility bus.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "tests/e2e/atspi_reader.hpp"
#include "tests/e2e/window_driver.hpp"

namespace {

using namespace drelko::e2e;
using namespace std::chrono_literals;

// A season calendar, newer than the built-in one, in which snow falls all year round.
constexpr const char* kSnowAllYear = R"({"v": 1, "updated": "2999-01-01", "seasons": [
 {"id": "always-winter", "name": "Winter", "kind": "base", "from": "01-01", "to": "12-31",
  "motif": "snowflake", "particles": "snow", "tagline": "Snow is falling",
  "palette": {"base": "#5b8fd6", "deep": "#1c2f5c", "light": "#e8f4ff", "accent": "#9fd8ff",
              "glow": "#ffffff"}}]})";

class EffectsE2E : public WindowE2E {
  protected:
    void SetUp() override {
        WindowE2E::SetUp();
        if (IsSkipped()) return;
        ASSERT_LE(atspi_init(), 1) << "no accessibility bus";  // 1: already set up
    }

    static bool heard(const std::vector<Heard>& tree, const std::string& name) {
        for (const Heard& h : tree) {
            if (h.name == name) return true;
        }
        return false;
    }
};

TEST_F(EffectsE2E, AScreenReaderReadsTheMainMenuWhileSnowFalls) {
    ASSERT_TRUE(store(data_.path(), "kavoru.seasons", kSnowAllYear));
    const std::string log = (data_.path() / "stderr.log").string();
    // A player's run: no automation switch, so the effects are on as they ship.
    Program program(
        Launch{{bin_, "--data-dir", data_.path().string()}, log, {{"DRELKO_AUTOMATION", "0"}}, 0});
    const auto started = std::chrono::steady_clock::now();
    const auto window = waitForWindow(program);
    ASSERT_TRUE(window) << shell("cat '" + log + "'").out;

    // The menu is found and read whole while the snow falls.
    std::vector<Heard> tree;
    for (auto waited = 0ms; waited < 20s && !heard(tree, "All games"); waited += 200ms) {
        std::this_thread::sleep_for(200ms);
        tree = hearDrelko();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("main menu read through the accessibility bus %.1f s after start\n", seconds);
    ASSERT_TRUE(heard(tree, "All games")) << "the main menu never reached the accessibility bus";
    EXPECT_TRUE(heard(tree, "Daily deal"));

    // Snow is falling: the picture changes from one moment to the next though nobody plays.
    const Capture first(capture(*window, "snow-1"));
    std::this_thread::sleep_for(300ms);
    const Capture second(capture(*window, "snow-2"));
    ASSERT_TRUE(first.ok() && second.ok());
    EXPECT_NE(first.rows(0, first.height()), second.rows(0, second.height()))
        << "no particle moved";

    // A second read while it snows finds the same menu.
    EXPECT_TRUE(heard(hearDrelko(), "All games"));
    program.stop();
}

}  // namespace
