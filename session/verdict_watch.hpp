#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/game.hpp"
#include "engine/verdict.hpp"

namespace drelko::session {

// What the watch may spend on one position, and on looking back through the undo history.
struct VerdictLimits {
    std::chrono::milliseconds now{3000};
    std::chrono::milliseconds eachBack{1500};
    std::chrono::milliseconds allBack{10000};
    // The look back stops this many undo steps behind the lost position.
    int maxBack = 60;
    std::size_t maxBytes = std::size_t{160} << 20;
};

// Verdicts of positions by their exact table key.
using KnownVerdicts = std::unordered_map<std::string, engine::Verdict>;

// What the watch tells about a position it was asked about. The verdict comes first; for a lost
// position a second answer follows once the look back through the undo history is over.
struct VerdictAnswer {
    enum class Kind : std::uint8_t { Verdict, Back };

    std::uint64_t serial = 0;  // the asker's, to tell a stale answer
    Kind kind = Kind::Verdict;
    std::string key;  // the exact table key of the position asked about
    engine::Verdict verdict = engine::Verdict::Unknown;
    // Back: the undo steps to the latest position in the history a win is open from, when the
    // look back found one within its limits.
    std::optional<int> undoSteps;
    // Positions decided on the way, by key: the asker remembers them.
    std::vector<std::pair<std::string, engine::Verdict>> learned;
};

// Decides on a worker thread whether a game can still be won, so the user-interface thread never
// waits for a search. Each question carries its own copy of the game; a new question cancels the
// one in hand, whose answer would be stale. Answers wait in the watch until taken, and every
// answer calls the wake, on the worker thread: the host uses it to bring the user-interface
// thread round to take them.
class VerdictWatch {
  public:
    explicit VerdictWatch(VerdictLimits limits = {});
    ~VerdictWatch();
    VerdictWatch(const VerdictWatch&) = delete;
    VerdictWatch& operator=(const VerdictWatch&) = delete;

    // Called on the worker thread after each answer; it must be safe to call from there.
    void setWake(std::function<void()> wake);

    // Asks about `game` as it stands (its undo history included, for the look back), cancelling
    // the question in hand. `known` spares searching positions decided before.
    void ask(std::uint64_t serial, engine::Game game, KnownVerdicts known);
    // Cancels the question in hand and forgets answers not yet taken.
    void cancel();
    // The answers that came in since the last call, oldest first.
    std::vector<VerdictAnswer> take();
    // Whether a question is waiting or being searched.
    bool busy() const;

  private:
    struct Question {
        std::uint64_t serial = 0;
        engine::Game game;
        KnownVerdicts known;
    };

    void run(std::stop_token quit);
    void answer(const Question& question, const std::stop_token& stop);
    engine::Verdict decide(const engine::Game& game, const KnownVerdicts& known,
                           std::chrono::steady_clock::time_point deadline,
                           const std::stop_token& stop) const;
    void post(VerdictAnswer answer, const std::stop_token& stop, bool last);

    const VerdictLimits limits_;
    mutable std::mutex mutex_;
    std::condition_variable_any wanted_;
    std::optional<Question> waiting_;
    std::stop_source inHand_;
    bool searching_ = false;
    std::vector<VerdictAnswer> answers_;
    std::function<void()> wake_;
    // Last: it starts once everything above is ready and is joined before any of it goes.
    std::jthread worker_;
};

}  // namespace drelko::session
