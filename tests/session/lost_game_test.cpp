#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/table_key.hpp"
#include "session/toast_texts.hpp"
#include "tests/session/controller_fixture.hpp"
#include "tests/session/verdict_rig.hpp"

namespace drelko::testing {
namespace {

using engine::Family;
using engine::Verdict;
using session::Controller;
using session::KeyPress;

class LostGameTest : public ControllerTest {
  protected:
    // Frames until the table has settled and the worker has answered everything asked, a
    // minute at most: the search runs on its own thread, in real time.
    void settle() {
        run(1000);
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (ctl().judging() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            run(16);
        }
        ASSERT_FALSE(ctl().judging()) << "the verdict took over a minute";
        run(16);
    }

    // Begins `game` and lets the first game's tip come and go.
    void beginTable(std::string mode, engine::Game game) {
        beginDeal(std::move(mode), 1);
        ctl().begin(std::move(game));
        run(session::ToastColumn::kGoneMs + static_cast<std::int64_t>(Controller::kTipDelayMs));
    }

    std::vector<std::string> toastTexts() {
        std::vector<std::string> out;
        for (const auto& t : ctl().toasts().shown()) out.push_back(t.text);
        return out;
    }

    void key(char32_t c) {
        KeyPress press;
        press.key = c;
        ctl().keyPress(press);
    }
    void enter() {
        KeyPress press;
        press.special = KeyPress::Special::Enter;
        ctl().keyPress(press);
    }
};

// The whole course of a lost game: the move that loses it is said to lose it once, with the
// offer to go back; the hint says so too; U goes back to the table a win is open from, and
// the game is winnable again.
TEST_F(LostGameTest, SaysALosingMoveOnceAndUndoesBackToAWinningLine) {
    beginTable("freecell", oneMoveFromLost());
    const std::string winnable = engine::exactTableKey(game().piles);
    settle();
    EXPECT_EQ(ctl().verdictNow(), Verdict::Winnable);
    EXPECT_TRUE(toastTexts().empty());

    key(U'2');
    enter();
    ASSERT_EQ(game().piles[3].cards.size(), 1u) << "the 6 went to the free cell";
    settle();
    EXPECT_EQ(ctl().verdictNow(), Verdict::Lost);
    EXPECT_EQ(toastTexts(),
              (std::vector<std::string>{std::string(session::kLostToast),
                                        "Undo 1 move to get back on a winning line"}));
    ASSERT_TRUE(ctl().offerToast().has_value());
    EXPECT_TRUE(ctl().toasts().shown()[1].offer);
    // A screen reader hears the offer with the table's news.
    EXPECT_EQ(table.description, "Undo 1 move to get back on a winning line. Press U.");

    // Said once: later frames say nothing more.
    const std::vector<std::string> said = toastTexts();
    run(500);
    EXPECT_EQ(toastTexts(), said);
    ctl().hint();
    EXPECT_EQ(toastTexts().back(), session::kLostHintToast);

    key(U'u');
    EXPECT_EQ(engine::exactTableKey(game().piles), winnable);
    EXPECT_FALSE(ctl().offerToast().has_value());
    EXPECT_TRUE(ctl().usedUndo());
    settle();
    EXPECT_EQ(ctl().verdictNow(), Verdict::Winnable);

    // Lost again after the way back was winnable: said again.
    run(9000);
    key(U'2');
    enter();
    settle();
    EXPECT_EQ(toastTexts().front(), session::kLostToast);
}

// The offer goes with the table it was made on: any change takes it away (on the stuck table
// the one change left is an undo), and U then does nothing.
TEST_F(LostGameTest, TheOfferGoesWhenTheTableChanges) {
    beginTable("freecell", oneMoveFromLost());
    settle();
    key(U'2');
    enter();
    settle();
    ASSERT_TRUE(ctl().offerToast().has_value());

    ctl().undo();
    EXPECT_FALSE(ctl().offerToast().has_value());
    const std::string afterUndo = engine::exactTableKey(game().piles);
    key(U'u');
    EXPECT_EQ(engine::exactTableKey(game().piles), afterUndo);
}

// A table lost from the start says so and offers nothing (there is no history); Spider is never
// judged.
TEST_F(LostGameTest, LostFromTheStartAndSpiderNeverJudged) {
    beginTable("klondike1", engine::stuckDiamonds(Family::Klondike));
    settle();
    EXPECT_EQ(ctl().verdictNow(), Verdict::Lost);
    EXPECT_EQ(toastTexts(), (std::vector<std::string>{std::string(session::kLostToast)}));
    EXPECT_FALSE(ctl().offerToast().has_value());

    beginDeal("spider1", 4);
    run(1000);
    EXPECT_FALSE(ctl().judging());
    EXPECT_EQ(ctl().verdictNow(), Verdict::Unknown);
}

}  // namespace
}  // namespace drelko::testing
