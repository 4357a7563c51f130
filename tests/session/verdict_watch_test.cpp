#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "engine/table_key.hpp"
#include "session/verdict_watch.hpp"
#include "tests/session/verdict_rig.hpp"

namespace drelko::session {
namespace {

using engine::Family;
using engine::Verdict;
using Kind = VerdictAnswer::Kind;

// Collects a watch's answers as its wake reports them, on the test's thread.
class Answers {
  public:
    explicit Answers(VerdictWatch& watch) : watch_(watch) {
        watch_.setWake([this] {
            std::lock_guard lock(mutex_);
            ++wakes_;
            woken_.notify_all();
        });
    }

    // Waits until `count` answers have come, a minute at most.
    std::vector<VerdictAnswer> await(std::size_t count) {
        std::unique_lock lock(mutex_);
        woken_.wait_for(lock, std::chrono::minutes(1), [&] { return wakes_ >= count; });
        lock.unlock();
        return watch_.take();
    }

  private:
    VerdictWatch& watch_;
    std::mutex mutex_;
    std::condition_variable woken_;
    std::size_t wakes_ = 0;
};

// A lost position gets its verdict at once, then the look back through its undo history: one
// step back lies the table a win is open from, learned on the way.
TEST(VerdictWatch, SaysLostThenFindsTheWinnablePositionInTheHistory) {
    VerdictWatch watch;
    Answers answers(watch);
    engine::Game game = testing::oneMoveFromLost();
    const std::string winnableKey = engine::exactTableKey(game.piles);
    ASSERT_TRUE(game.move(testing::kLosingMove));
    watch.ask(7, game, {});

    const std::vector<VerdictAnswer> got = answers.await(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].kind, Kind::Verdict);
    EXPECT_EQ(got[0].serial, 7u);
    EXPECT_EQ(got[0].verdict, Verdict::Lost);
    EXPECT_EQ(got[0].key, engine::exactTableKey(game.piles));
    EXPECT_EQ(got[1].kind, Kind::Back);
    EXPECT_EQ(got[1].undoSteps, 1);
    ASSERT_EQ(got[1].learned.size(), 1u);
    EXPECT_EQ(got[1].learned[0].first, winnableKey);
    EXPECT_EQ(got[1].learned[0].second, Verdict::Winnable);
    EXPECT_FALSE(watch.busy());
}

// What the asker already knows is not searched again: told (wrongly, for the test) that the
// earlier table is lost too, the look back finds nothing to go back to.
TEST(VerdictWatch, TakesKnownVerdictsAsDecided) {
    VerdictWatch watch;
    Answers answers(watch);
    engine::Game game = testing::oneMoveFromLost();
    KnownVerdicts known{{engine::exactTableKey(game.piles), Verdict::Lost}};
    ASSERT_TRUE(game.move(testing::kLosingMove));
    watch.ask(1, game, known);

    const std::vector<VerdictAnswer> got = answers.await(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].kind, Kind::Back);
    EXPECT_FALSE(got[1].undoSteps.has_value());
}

// A new question cancels the one in hand, which never answers. The first search (a deal that
// takes millions of positions) has ten minutes, so the test only ends in time when the
// cancellation is heard; so does the watch's end while it searches.
TEST(VerdictWatch, ANewQuestionCancelsTheStaleOne) {
    VerdictLimits limits;
    limits.now = std::chrono::minutes(10);
    {
        VerdictWatch watch(limits);
        Answers answers(watch);
        watch.ask(1, engine::Game(Family::Klondike, 1, 1), {});
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_TRUE(watch.busy());
        watch.ask(2, engine::stuckDiamonds(Family::FreeCell), {});

        const std::vector<VerdictAnswer> got = answers.await(2);
        ASSERT_EQ(got.size(), 2u);
        for (const VerdictAnswer& answer : got) EXPECT_EQ(answer.serial, 2u);
        EXPECT_EQ(got[0].verdict, Verdict::Lost);
    }
    VerdictWatch leaving(limits);
    leaving.ask(3, engine::Game(Family::Klondike, 1, 1), {});
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
}

}  // namespace
}  // namespace drelko::session
