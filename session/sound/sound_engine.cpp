#include "session/sound/sound_engine.hpp"

#include <array>
#include <cmath>

namespace drelko::sound {

namespace {

// C5, E5, G5, C6, G5, C6, E6.
constexpr std::array<double, 7> kWinNotes = {523, 659, 784, 1047, 784, 1047, 1319};

}  // namespace

SoundEngine::SoundEngine(platform::AudioOutput& output, platform::Clock& clock,
                         platform::Random& random)
    : output_(output), clock_(clock), random_(random), mixer_(std::make_unique<Mixer>()) {}

SoundEngine::~SoundEngine() {
    if (running_) output_.close();
}

void SoundEngine::unlock() {
    if (!running_) {
        running_ = output_.open(*mixer_, kSampleRate);
        if (!running_) return;
    }
    if (output_.suspended()) output_.resume();
}

std::int64_t SoundEngine::startSample(double delay) const {
    return mixer_->clockSamples() + std::llround(delay * kSampleRate);
}

void SoundEngine::tone(const ToneSpec& spec, double delay) {
    if (!running_) return;
    mixer_->submit(toneVoice(spec, startSample(delay)));
}

void SoundEngine::noise(const NoiseSpec& spec, double delay) {
    if (!running_) return;
    mixer_->submit(noiseVoice(spec, startSample(delay), random_));
}

bool SoundEngine::throttle(std::string_view effect, std::int64_t intervalMs) {
    const std::int64_t now = clock_.monotonicMs();
    const auto noted = last_.find(effect);
    if (noted != last_.end() && now - noted->second < intervalMs) return false;
    last_.insert_or_assign(std::string(effect), now);
    return true;
}

void SoundEngine::play(std::string_view effect) {
    if (!sound_ || !running_) return;
    if (effect == "card") {
        if (!throttle(effect, kCardThrottleMs)) return;
        noise({.duration = 0.05, .gain = 0.22, .centre = 2600 + random_.uniform() * 800});
    } else if (effect == "flip") {
        if (!throttle(effect, kCardThrottleMs)) return;
        noise({.duration = 0.04, .gain = 0.18, .centre = 3800});
        tone({.frequency = 900, .duration = 0.04, .waveform = Waveform::triangle, .peak = 0.03});
    } else if (effect == "found") {
        if (!throttle(effect, kFoundThrottleMs)) return;
        const double f = 880 + random_.uniform() * 180;
        noise({.duration = 0.04, .gain = 0.15, .centre = 3000});
        tone({.frequency = f, .duration = 0.12, .peak = 0.08, .glideTo = 1.5 * f});
    } else if (effect == "shuffle") {
        // The bursts are placed on the audio clock rather than on interface timers, so they keep
        // their spacing exactly however late the interface thread runs.
        for (int k = 0; k < kShuffleBursts; ++k) {
            noise({.duration = 0.05, .gain = 0.18, .centre = 2200.0 + k * 200},
                  k * kShuffleBurstGap);
        }
    } else if (effect == "nope") {
        tone({.frequency = 240,
              .duration = 0.1,
              .waveform = Waveform::triangle,
              .peak = 0.07,
              .glideTo = 180});
    } else if (effect == "ui") {
        tone({.frequency = 740, .duration = 0.05, .waveform = Waveform::triangle, .peak = 0.07});
    } else if (effect == "win") {
        for (std::size_t k = 0; k < kWinNotes.size(); ++k) {
            tone({.frequency = kWinNotes[k],
                  .duration = 0.25,
                  .waveform = Waveform::triangle,
                  .peak = 0.13},
                 static_cast<double>(k) * kWinNoteGap);
        }
    }
}

}  // namespace drelko::sound
