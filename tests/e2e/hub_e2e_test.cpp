// The hub in the real window on a virtual display, on a fresh data folder: the bar in the main
// menu, the daily gift taken with real clicks, a look bought in the shop and seen on the table.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "tests/e2e/window_driver.hpp"

namespace {

using namespace drelko::e2e;

class HubE2E : public WindowE2E {
  protected:
    std::string log() const { return (data_.path() / "stderr.log").string(); }

    json hubRecord() {
        return json::parse(stored(data_.path(), "kavoru.zq.drelko").value_or("null"), nullptr,
                           false);
    }

    // Waits until the stored hub record satisfies `holds`.
    template <typename Check>
    bool waitForRecord(Check holds) {
        for (auto waited = 0ms; waited < 20s; waited += 200ms) {
            const json record = hubRecord();
            if (record.is_object() && holds(record)) return true;
            std::this_thread::sleep_for(200ms);
        }
        return false;
    }

    // Saves a picture of the window when DRELKO_HUB_SHOTS names a folder.
    void keepShot(const std::string& window, const std::string& name) {
        if (const char* folder = std::getenv("DRELKO_HUB_SHOTS")) {
            std::this_thread::sleep_for(600ms);  // the panel's entrance has settled
            shell("import -window " + window + " '" + std::string(folder) + "/" + name + ".png'");
        }
    }
};

TEST_F(HubE2E, TheGiftIsTakenAndABoughtTableIsPlayedOn) {
    {
        Program program({bin_, "--debug", "--data-dir", data_.path().string()}, log());
        const auto window = waitForWindow(program);
        ASSERT_TRUE(window) << shell("cat '" + log() + "'").out;

        // The hub's bar sits in the main menu, its gift waiting.
        const auto menu = waitForControl(program, log(), "hub-daily");
        ASSERT_TRUE(menu) << shell("cat '" + log() + "'").out;
        EXPECT_EQ(menu->count("hub-shop"), 1u);
        keepShot(*window, "menu-bar");

        ASSERT_TRUE(click(program, log(), *window, "hub-daily"));
        ASSERT_TRUE(waitForControl(program, log(), "hub-take-daily"));
        keepShot(*window, "daily-panel");
        ASSERT_TRUE(click(program, log(), *window, "hub-take-daily"));
        ASSERT_TRUE(waitForRecord([](const json& r) { return r.value("gems", 0) == 10; }))
            << hubRecord().dump();
        ASSERT_TRUE(waitForNoControl(program, log(), "hub-take-daily"));

        // Escape closes the panel; the menu is back with its buttons.
        key(*window, "Escape");
        ASSERT_TRUE(waitForNoControl(program, log(), "hub-close"));
        ASSERT_TRUE(waitForControl(program, log(), "play-btn"));
        program.stop();
    }

    // 300 gems, as a sync from another device could have brought them.
    json record = hubRecord();
    ASSERT_TRUE(record.is_object());
    record["gems"] = 300;
    ASSERT_TRUE(store(data_.path(), "kavoru.zq.drelko", record.dump()));

    Program program({bin_, "--debug", "--data-dir", data_.path().string()}, log() + ".2");
    const auto window = waitForWindow(program);
    ASSERT_TRUE(window);
    ASSERT_TRUE(waitForControl(program, log() + ".2", "hub-shop"));
    ASSERT_TRUE(click(program, log() + ".2", *window, "hub-shop"));
    ASSERT_TRUE(waitForControl(program, log() + ".2", "hub-buy-aurora-table"));
    keepShot(*window, "shop-panel");
    ASSERT_TRUE(click(program, log() + ".2", *window, "hub-buy-aurora-table"));
    ASSERT_TRUE(waitForRecord([](const json& r) {
        return r.value("gems", -1) == 0 && r["eq"].value("table", "") == "aurora-table";
    })) << hubRecord().dump();
    ASSERT_TRUE(waitForControl(program, log() + ".2", "hub-unequip-table"));

    // Closing the shop builds the menu again; the season's track opens from its bar.
    ASSERT_TRUE(click(program, log() + ".2", *window, "hub-close"));
    ASSERT_TRUE(waitForNoControl(program, log() + ".2", "hub-close"));
    if (waitForControl(program, log() + ".2", "hub-season")) {
        ASSERT_TRUE(click(program, log() + ".2", *window, "hub-season"));
        ASSERT_TRUE(waitForControl(program, log() + ".2", "hub-close"));
        keepShot(*window, "season-panel");
        ASSERT_TRUE(click(program, log() + ".2", *window, "hub-close"));
        ASSERT_TRUE(waitForNoControl(program, log() + ".2", "hub-close"));
    }
    ASSERT_TRUE(click(program, log() + ".2", *window, "play-btn"));
    ASSERT_TRUE(waitForControl(program, log() + ".2", "undo-btn"));

    // The felt is the Aurora table's teal, not the default green. Snow falls over it, so the
    // spot is looked at again until no flake covers it.
    bool teal = false;
    Capture::Rgb felt{};
    for (int look = 0; look < 20 && !teal; ++look) {
        std::this_thread::sleep_for(500ms);
        const Capture shot(capture(*window, "aurora"));
        ASSERT_TRUE(shot.ok());
        felt = shot.at(shot.width() * 0.5, shot.height() * 0.78);
        // The default felt's blue lies far below its green (#1f7a4a); the Aurora's lies close.
        teal = felt.b * 10 >= felt.g * 8 && felt.g > felt.r + 20 && felt.g < 200;
    }
    EXPECT_TRUE(teal) << felt << " is not the Aurora table's teal";
    keepShot(*window, "aurora-table");
}

}  // namespace
