// What a screen reader hears from the real window, read through the accessibility bus (the way
// a screen reader reads it) while real keys move the keyboard cursor.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/atspi_reader.hpp"
#include "tests/e2e/window_driver.hpp"

namespace {

using namespace drelko::e2e;
using namespace std::chrono_literals;

class ScreenReaderE2E : public WindowE2E {
  protected:
    void SetUp() override {
        WindowE2E::SetUp();
        if (IsSkipped()) return;
        ASSERT_LE(atspi_init(), 1) << "no accessibility bus";  // 1: already set up
    }

    // Waits up to ten seconds until some object is named `name`; gives its description.
    std::optional<std::string> waitToHear(const std::string& name) {
        for (auto waited = 0ms; waited < 10s; waited += 200ms) {
            while (g_main_context_iteration(nullptr, false)) {
            }
            for (const Heard& heard : hearDrelko()) {
                if (heard.name == name) return heard.description;
            }
            std::this_thread::sleep_for(200ms);
        }
        return std::nullopt;
    }

    // What the table says now (its name is the cursor's place), for a failure's message.
    static std::string tableWords() {
        std::string out;
        for (const Heard& heard : hearDrelko()) {
            if (heard.name.find("column") != std::string::npos ||
                heard.name.find("Card table") != std::string::npos) {
                out += "[" + heard.name + " | " + heard.description + "] ";
            }
        }
        return out;
    }
};

// Klondike draw 1, seed 4: column 1 holds the Ten of clubs alone, column 3 the Jack of hearts
// over two face-down cards. The cursor's place is the table's name, what the last key did its
// description, and each figure of the heads-up display is one name.
TEST_F(ScreenReaderE2E, TheCursorAndTheFiguresReadAsWords) {
    const Dealt dealt = startDeal("klondike1", "4");
    ASSERT_FALSE(dealt.window.empty()) << shell("cat '" + dealt.log + "'").out;
    const std::string& window = dealt.window;
    EXPECT_TRUE(waitToHear("Moves 0")) << "the heads-up display's figure";

    key(window, "3");
    EXPECT_TRUE(waitToHear("Jack of hearts, column 3, 2 cards face down under it"));
    key(window, "1");
    EXPECT_TRUE(waitToHear("Ten of clubs, column 1"));
    key(window, "Return");
    // The cursor stays on the emptied column; the description says what happened.
    const auto moved = waitToHear("Empty column 1");
    ASSERT_TRUE(moved) << tableWords();
    EXPECT_EQ(*moved, "Ten of clubs to column 3");
    EXPECT_TRUE(waitToHear("Moves 1"));
    dealt.program->stop();
}

}  // namespace
