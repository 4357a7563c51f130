// The real sound device path: SDL's dummy driver stands in for a sound card (it pulls buffers on
// its own thread at the device's pace and throws them away), a real synthesizer renders into it,
// and GLib timers on a real main loop run the music.
#include "host/app/sdl_audio_output.hpp"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "host/app/glib_timers.hpp"
#include "host/app/system_clock.hpp"
#include "session/sound/sound_engine.hpp"
#include "tests/host/main_loop.hpp"
#include "tests/support/planned_random.hpp"

namespace drelko::host {
namespace {

using drelko::testing::runMainLoopFor;
using drelko::testing::runMainLoopUntil;

// SDL reads the driver's name when its audio subsystem starts; the variable is put back after.
class AudioDriver {
  public:
    explicit AudioDriver(const char* name) {
        if (const char* before = std::getenv(kVariable)) before_ = before;
        setenv(kVariable, name, 1);
    }
    ~AudioDriver() {
        if (before_) {
            setenv(kVariable, before_->c_str(), 1);
        } else {
            unsetenv(kVariable);
        }
    }
    AudioDriver(const AudioDriver&) = delete;
    AudioDriver& operator=(const AudioDriver&) = delete;

  private:
    static constexpr const char* kVariable = "SDL_AUDIODRIVER";
    std::optional<std::string> before_;
};

// Sits between the synthesizer and the device and notes, on the audio thread, what went out:
// the loudest sample before and after a moment, and any pull after the device was closed.
class Tap final : public platform::AudioSource {
  public:
    static constexpr std::int64_t kLateFrame = 48000 * 3 / 2;  // 1.5 s

    platform::AudioSource* source = nullptr;
    std::atomic<bool> closed{false};
    std::atomic<int> pullsAfterClose{0};
    std::atomic<std::int64_t> frames{0};
    std::atomic<float> earlyPeak{0};
    std::atomic<float> latePeak{0};

    void render(std::span<float> out) noexcept override {
        if (closed.load()) ++pullsAfterClose;
        source->render(out);
        float peak = 0;
        for (const float sample : out) peak = std::max(peak, std::abs(sample));
        auto& bin = frames.load() < kLateFrame ? earlyPeak : latePeak;
        bin.store(std::max(bin.load(), peak));
        frames.fetch_add(static_cast<std::int64_t>(out.size() / 2));
    }
};

// The real output with the tap spliced in front of whatever source opens it.
class TappedOutput final : public platform::AudioOutput {
  public:
    TappedOutput(SdlAudioOutput& device, Tap& tap) : device_(device), tap_(tap) {}
    bool open(platform::AudioSource& source, int sampleRate) override {
        tap_.source = &source;
        return device_.open(tap_, sampleRate);
    }
    void close() override { device_.close(); }
    bool suspended() override { return device_.suspended(); }
    void resume() override { device_.resume(); }

  private:
    SdlAudioOutput& device_;
    Tap& tap_;
};

TEST(SdlAudioOutput, PlaysTheSynthesizerThroughTheDummyDeviceUntilClosed) {
    struct Case {
        const char* name;
        bool music;
    };
    for (const Case& c : {Case{"music on", true}, Case{"music off", false}}) {
        SCOPED_TRACE(c.name);
        const AudioDriver driver("dummy");
        SdlAudioOutput device;
        Tap tap;
        TappedOutput output(device, tap);
        SystemClock clock;
        drelko::testing::PlannedRandom random;
        GlibTimers timers;
        auto engine = std::make_unique<sound::SoundEngine>(output, clock, random, timers);
        engine->setMusic(c.music);

        engine->unlock();
        ASSERT_TRUE(engine->running()) << "the dummy audio driver did not open";
        ASSERT_TRUE(device.isOpen());
        EXPECT_FALSE(device.suspended());
        EXPECT_EQ(engine->musicPlaying(), c.music);
        engine->play("win");

        // The win's last note ends before 1 s; only the music can sound after 1.5 s.
        ASSERT_TRUE(runMainLoopUntil([&] { return engine->audioTime() >= 2.5; }));
        EXPECT_GT(tap.earlyPeak.load(), 0.01f);
        if (c.music) {
            EXPECT_GT(tap.latePeak.load(), 0.01f);
        } else {
            EXPECT_EQ(tap.latePeak.load(), 0.0f);
        }

        output.close();
        tap.closed = true;
        EXPECT_FALSE(device.isOpen());
        const std::int64_t pulled = device.framesPulled();
        // Every frame the device counted went through the mixer and the tap.
        EXPECT_EQ(pulled, std::llround(engine->audioTime() * sound::kSampleRate));
        EXPECT_EQ(pulled, tap.frames.load());
        // The engine's own close comes second and changes nothing; its mixer goes with it.
        engine.reset();
        // Several buffers' time: a device still running would have pulled again (and from a
        // mixer that is gone).
        runMainLoopFor(150);
        EXPECT_EQ(tap.pullsAfterClose.load(), 0);
        EXPECT_EQ(device.framesPulled(), pulled);
    }
}

TEST(SdlAudioOutput, ASuspendedDeviceStopsPullingUntilTheNextUnlock) {
    const AudioDriver driver("dummy");
    SdlAudioOutput device;
    SystemClock clock;
    drelko::testing::PlannedRandom random;
    GlibTimers timers;
    sound::SoundEngine engine(device, clock, random, timers);
    engine.unlock();
    ASSERT_TRUE(engine.running()) << "the dummy audio driver did not open";
    ASSERT_TRUE(runMainLoopUntil([&] { return device.framesPulled() > 0; }));

    device.suspend();
    EXPECT_TRUE(device.suspended());
    const std::int64_t atSuspend = device.framesPulled();
    runMainLoopFor(150);
    EXPECT_EQ(device.framesPulled(), atSuspend);

    engine.unlock();
    EXPECT_FALSE(device.suspended());
    EXPECT_TRUE(runMainLoopUntil([&] { return device.framesPulled() > atSuspend; }));
}

TEST(SdlAudioOutput, LeavesTheStopSignalsToTheProgram) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        struct sigaction before {};
        ASSERT_EQ(sigaction(signal, nullptr, &before), 0);
        const AudioDriver driver("dummy");
        SdlAudioOutput device;
        Tap tap;
        sound::Mixer mixer;
        tap.source = &mixer;
        ASSERT_TRUE(device.open(tap, sound::kSampleRate)) << "the dummy audio driver did not open";
        struct sigaction during {};
        ASSERT_EQ(sigaction(signal, nullptr, &during), 0);
        EXPECT_EQ(during.sa_handler, before.sa_handler);
        device.close();
    }
}

TEST(SdlAudioOutput, WithoutAnyDeviceTheGameStaysSilent) {
    struct Case {
        const char* name;
        bool debug;
        int lines;
    };
    for (const Case& c : {Case{"quietly", false, 0}, Case{"one line under --debug", true, 1}}) {
        SCOPED_TRACE(c.name);
        const AudioDriver driver("no-such-driver");
        SdlAudioOutput device(c.debug);
        SystemClock clock;
        drelko::testing::PlannedRandom random;
        GlibTimers timers;
        sound::SoundEngine engine(device, clock, random, timers);

        ::testing::internal::CaptureStderr();
        engine.unlock();
        engine.play("win");
        engine.unlock();  // tries no more
        const std::string said = ::testing::internal::GetCapturedStderr();

        EXPECT_FALSE(engine.running());
        EXPECT_FALSE(device.isOpen());
        EXPECT_FALSE(engine.musicPlaying());
        EXPECT_EQ(timers.pending(), 0u);
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), c.lines) << said;
    }
}

}  // namespace
}  // namespace drelko::host
