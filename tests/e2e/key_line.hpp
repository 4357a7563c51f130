#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/advice.hpp"
#include "engine/klondike_verdict.hpp"
#include "session/profile_store.hpp"
#include "tests/session/controller_fixture.hpp"

namespace drelko::e2e {

// The keys that win a Klondike deal with the keyboard cursor alone, worked out on a controller
// of our own (the same code the window runs) with the automatic moves off: each step of a
// winning line becomes the cursor's way to the card, then Enter when a tap would send the run
// where the line wants it, else a pick-up, the arrows to that pile and Enter. After every step
// the controller's table must be the line's.
struct KeyLine {
    std::vector<std::string> keys;
    // The stored profile that turns the automatic moves off, for the window's store.
    std::string profile;
};

inline KeyLine winningKeys(const std::string& mode, std::uint64_t seed) {
    using session::KeyPress;
    testing::Rig rig;
    rig.ctl().profile().settings.autoFound = false;
    rig.ctl().persist();
    rig.beginDeal(mode, seed);

    KeyLine out;
    out.profile = rig.store.get(std::string(session::kSaveKey)).value_or("");
    const auto press = [&](const std::string& name) {
        KeyPress key;
        if (name == "Home") key.special = KeyPress::Special::Home;
        if (name == "Right") key.special = KeyPress::Special::Right;
        if (name == "Up") key.special = KeyPress::Special::Up;
        if (name == "Down") key.special = KeyPress::Special::Down;
        if (name == "Return") key.special = KeyPress::Special::Enter;
        if (name == "space") key.key = U' ';
        if (name == "period") key.key = U'.';
        if (name.size() == 1 && name[0] >= '1' && name[0] <= '9') key.key = name[0];
        rig.ctl().keyPress(key);
        out.keys.push_back(name);
    };

    engine::Game line = rig.game();
    const engine::KlondikeVerdict verdict =
        engine::klondikeVerdict(line, engine::SearchBudget::lasting(std::chrono::minutes(1)));
    EXPECT_EQ(verdict.verdict, engine::Verdict::Winnable);
    const int firstTab = line.pileRange(engine::PileKind::Tab).first;
    for (const engine::LineStep& step : verdict.line) {
        if (step.stock) {
            press("space");
            line.stock();
        } else {
            const engine::Move& m = step.move;
            const int at =
                static_cast<int>(line.piles[static_cast<std::size_t>(m.from)].cards.size()) -
                m.count;
            if (line.isKind(m.from, engine::PileKind::Tab)) {
                press(std::to_string(m.from - firstTab + 1));
            } else {
                press("Home");
                for (int i = 0; i < 16 && rig.ctl().cursor().spot().pile != m.from; ++i) {
                    press("Right");
                }
            }
            for (int i = 0; i < 20 && rig.ctl().cursor().spot().at > at; ++i) press("Up");
            for (int i = 0; i < 20 && rig.ctl().cursor().spot().at < at; ++i) press("Down");
            EXPECT_EQ(rig.ctl().cursor().spot().pile, m.from);
            EXPECT_EQ(rig.ctl().cursor().spot().at, at);
            if (engine::bestTarget(rig.game(), m.from, at) != m.to) {
                press("period");
                for (int i = 0;
                     i < 20 && rig.ctl().runPicked() && rig.ctl().cursor().picked()->to != m.to;
                     ++i) {
                    press("Right");
                }
            }
            press("Return");
            line.move(m);
        }
        if (rig.game().piles != line.piles) {
            ADD_FAILURE() << "the keys went astray after " << out.keys.size() << " keys";
            return out;
        }
    }
    EXPECT_TRUE(rig.game().won);
    return out;
}

}  // namespace drelko::e2e
