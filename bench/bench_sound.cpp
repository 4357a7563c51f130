#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "platform/audio_output.hpp"
#include "session/sound/mixer.hpp"
#include "session/sound/sound_engine.hpp"
#include "session/sound/voice.hpp"
#include "tests/support/manual_clock.hpp"
#include "tests/support/manual_timers.hpp"
#include "tests/support/planned_random.hpp"

namespace {

using drelko::sound::Bus;
using drelko::sound::kSampleRate;
using drelko::sound::Mixer;
using drelko::sound::Waveform;

// The audio callback's work for one device buffer with `voices` voices sounding: a quarter of them
// noise bursts through their band-pass filters, the rest tones, half of those gliding. Voices that
// end are replaced at once, so the count holds. The counter `buffer_pct` is the time spent as a
// percentage of the buffer's own duration: what the callback takes out of its deadline (the
// library prints it with a seconds unit, as it does every inverted rate).
void BM_MixVoices(benchmark::State& state) {
    const auto voices = static_cast<std::size_t>(state.range(0));
    constexpr std::size_t kFrames = 512;
    constexpr double kBufferSeconds = static_cast<double>(kFrames) / kSampleRate;
    drelko::testing::PlannedRandom random;
    Mixer mixer;
    std::vector<float> buffer(kFrames * 2);
    std::size_t made = 0;
    const auto topUp = [&] {
        for (std::size_t playing = mixer.voicesPlaying(); playing < voices; ++playing, ++made) {
            const std::int64_t now = mixer.clockSamples();
            if (made % 4 == 3) {
                mixer.submit(drelko::sound::noiseVoice(
                    {.duration = 0.05,
                     .gain = 0.2,
                     .centre = 2200.0 + static_cast<double>(made % 7) * 200},
                    now, random));
            } else {
                mixer.submit(drelko::sound::toneVoice(
                    {.frequency = 220.0 + static_cast<double>(made % 13) * 40,
                     .duration = 0.3,
                     .waveform = made % 2 == 0 ? Waveform::sine : Waveform::triangle,
                     .peak = 0.1,
                     .glideTo = made % 3 == 0 ? 500.0 : 0.0,
                     .bus = made % 5 == 0 ? Bus::mus : Bus::sfx},
                    now));
            }
        }
    };
    topUp();
    mixer.render(buffer);
    for (auto _ : state) {
        topUp();
        mixer.render(buffer);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.counters["voices"] = static_cast<double>(mixer.voicesPlaying());
    state.counters["buffer_pct"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBufferSeconds / 100,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixVoices)->Arg(8)->Arg(32);

// A device that is always open; the benchmark pulls from it between plays, untimed.
class PulledOutput final : public drelko::platform::AudioOutput {
  public:
    bool open(drelko::platform::AudioSource& source, int) override {
        source_ = &source;
        return true;
    }
    void close() override { source_ = nullptr; }
    bool suspended() override { return false; }
    void resume() override {}
    drelko::platform::AudioSource* source_ = nullptr;
};

// What one effect costs the user-interface thread: building its voices and handing them to the
// mixer. Each play comes 100 ms after the last, so no throttle skips it; the audio the effect
// made is pulled between plays, outside the timing.
void BM_PlayEffect(benchmark::State& state) {
    static constexpr const char* kEffects[] = {"card", "flip", "found", "shuffle",
                                               "nope", "ui",   "win"};
    const char* effect = kEffects[state.range(0)];
    PulledOutput output;
    drelko::testing::ManualClock clock;
    drelko::testing::ManualTimers timers;
    drelko::testing::PlannedRandom random;
    drelko::sound::SoundEngine engine(output, clock, random, timers);
    engine.setMusic(false);
    engine.unlock();
    std::vector<float> buffer(4800 * 2);  // 100 ms
    for (auto _ : state) {
        engine.play(effect);
        state.PauseTiming();
        clock.monotonic += 100;
        if (output.source_) output.source_->render(buffer);
        state.ResumeTiming();
    }
    state.SetLabel(effect);
}
BENCHMARK(BM_PlayEffect)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
