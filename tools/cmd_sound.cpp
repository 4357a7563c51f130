// drelko-cli sound render DIR: every effect and a stretch of the music rendered offline by the
// game's own synthesizer into WAV files, so that a person can listen to them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/rng.hpp"
#include "platform/audio_output.hpp"
#include "platform/clock.hpp"
#include "platform/random.hpp"
#include "platform/timers.hpp"
#include "platform/utf8_path.hpp"
#include "session/sound/sound_engine.hpp"
#include "session/sound/voice.hpp"
#include "tools/commands.hpp"
#include "tools/wav_file.hpp"

namespace drelko::tools {

namespace {

// A device that is always there and plays nothing: the renderer pulls from what it was given.
class OfflineOutput final : public platform::AudioOutput {
  public:
    bool open(platform::AudioSource& source, int) override {
        source_ = &source;
        return true;
    }
    void close() override { source_ = nullptr; }
    bool suspended() override { return false; }
    void resume() override {}

    platform::AudioSource* source() const { return source_; }

  private:
    platform::AudioSource* source_ = nullptr;
};

// Time as far as the rendering has come: the throttles and the music's timer see the rendered
// stretch pass as if it had been played.
class RenderClock final : public platform::Clock {
  public:
    std::int64_t monotonicMs() override { return nowMs_; }
    std::int64_t nowMs() override { return nowMs_; }
    platform::LocalDateTime toLocal(std::int64_t) override { return {}; }

    std::int64_t nowMs_ = 0;
};

class RenderTimers final : public platform::Timers {
  public:
    explicit RenderTimers(const RenderClock& clock) : clock_(clock) {}

    Id after(std::int64_t ms, std::function<void()> action) override {
        return add(ms, 0, std::move(action));
    }
    Id every(std::int64_t ms, std::function<void()> action) override {
        return add(ms, ms, std::move(action));
    }
    void cancel(Id id) override { timers_.erase(id); }

    // Runs every timer due by the clock's present, in order of their due times.
    void runDue() {
        for (;;) {
            auto next = std::min_element(timers_.begin(), timers_.end(), [](auto& a, auto& b) {
                return a.second.due < b.second.due;
            });
            if (next == timers_.end() || next->second.due > clock_.nowMs_) return;
            // The action may cancel or add timers: it runs on its own copy.
            auto action = next->second.action;
            if (next->second.period > 0) {
                next->second.due += next->second.period;
            } else {
                timers_.erase(next);
            }
            action();
        }
    }

  private:
    struct Timer {
        std::int64_t due;
        std::int64_t period;
        std::function<void()> action;
    };
    Id add(std::int64_t ms, std::int64_t period, std::function<void()> action) {
        timers_.emplace(++lastId_, Timer{clock_.nowMs_ + ms, period, std::move(action)});
        return lastId_;
    }

    const RenderClock& clock_;
    std::map<Id, Timer> timers_;
    Id lastId_ = 0;
};

// The same draws on every run, so the files can be compared from one build to the next.
class SeededRandom final : public platform::Random {
  public:
    double uniform() override { return rng_.next(); }
    std::uint32_t seed31() override {
        return static_cast<std::uint32_t>(rng_.next() * 2147483648.0);
    }
    std::vector<std::uint8_t> bytes(std::size_t n) override {
        std::vector<std::uint8_t> out(n);
        for (auto& b : out) b = static_cast<std::uint8_t>(rng_.next() * 256);
        return out;
    }

  private:
    engine::Rng rng_{20261215};
};

// What one rendering plays: an effect with the music off, or the music alone.
struct Take {
    std::string name;
    double seconds;
};

// Renders `seconds` of whatever `start` sets going, in 10 ms blocks as a device would pull them.
std::vector<float> render(const std::function<void(sound::SoundEngine&)>& start, double seconds) {
    OfflineOutput output;
    RenderClock clock;
    RenderTimers timers(clock);
    SeededRandom random;
    sound::SoundEngine engine(output, clock, random, timers);
    start(engine);
    std::vector<float> frames;
    if (!output.source()) return frames;
    constexpr std::int64_t kBlockMs = 10;
    constexpr std::size_t kBlockFrames = sound::kSampleRate * kBlockMs / 1000;
    const auto total = static_cast<std::size_t>(std::llround(seconds * sound::kSampleRate));
    std::vector<float> block(kBlockFrames * 2);
    while (frames.size() < total * 2) {
        output.source()->render(block);
        frames.insert(frames.end(), block.begin(), block.end());
        clock.nowMs_ += kBlockMs;
        timers.runDue();
    }
    frames.resize(total * 2);
    return frames;
}

// Drops the silence after the last audible sample, keeping a short tail.
void trimSilence(std::vector<float>& frames) {
    constexpr float kAudible = 1e-4F;
    std::size_t end = frames.size();
    while (end > 0 && std::fabs(frames[end - 1]) < kAudible) --end;
    const std::size_t tail = static_cast<std::size_t>(sound::kSampleRate / 50) * 2;  // 20 ms
    frames.resize(std::min(frames.size(), (end + tail + 1) / 2 * 2));
}

}  // namespace

int runSound(std::span<const std::string_view> args, CommandIo io) {
    if (args.size() != 2 || args[0] != "render") return fail(io, "usage: sound render DIR");
    // Arguments are UTF-8 on every system.
    const std::filesystem::path folder = platform::pathFromUtf8(args[1]);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!std::filesystem::is_directory(folder, error)) {
        io.err << "drelko-cli: cannot make the folder '" << platform::utf8Text(folder) << "'\n";
        return kExitUsage;
    }
    constexpr double kEffectSeconds = 2.0;
    constexpr double kMusicSeconds = 10.0;
    for (const char* effect : {"card", "flip", "found", "shuffle", "nope", "ui", "win"}) {
        auto frames = render(
            [effect](sound::SoundEngine& engine) {
                engine.setMusic(false);
                engine.unlock();
                engine.play(effect);
            },
            kEffectSeconds);
        trimSilence(frames);
        const auto file = folder / (std::string(effect) + ".wav");
        if (!writeWav(file, frames, sound::kSampleRate)) {
            io.err << "drelko-cli: cannot write '" << platform::utf8Text(file) << "'\n";
            return kExitUsage;
        }
        io.out << platform::utf8Text(file) << '\n';
    }
    const auto music = render([](sound::SoundEngine& engine) { engine.unlock(); }, kMusicSeconds);
    const auto file = folder / "music.wav";
    if (!writeWav(file, music, sound::kSampleRate)) {
        io.err << "drelko-cli: cannot write '" << platform::utf8Text(file) << "'\n";
        return kExitUsage;
    }
    io.out << platform::utf8Text(file) << '\n';
    return kExitOk;
}

}  // namespace drelko::tools
