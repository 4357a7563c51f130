#include "session/sound/voice.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace drelko::sound {

namespace {

std::int64_t samplesIn(double seconds) {
    return std::llround(seconds * kSampleRate);
}

// The value of an exponential ramp from `from` to `to` after `fraction` of its length.
double exponentialRamp(double from, double to, double fraction) {
    return from * std::pow(to / from, fraction);
}

}  // namespace

std::int64_t Voice::lengthInSamples() const {
    if (kind == Kind::tone) return samplesIn(tone.duration + kRingOutSeconds);
    // The filter rings on for a moment after the last noise sample.
    return static_cast<std::int64_t>(noiseLength) + samplesIn(kRingOutSeconds);
}

Voice toneVoice(const ToneSpec& spec, std::int64_t start) {
    Voice voice;
    voice.kind = Voice::Kind::tone;
    voice.start = start;
    voice.tone = spec;
    return voice;
}

Voice noiseVoice(const NoiseSpec& spec, std::int64_t start, platform::Random& random) {
    Voice voice;
    voice.kind = Voice::Kind::noise;
    voice.start = start;
    voice.noise = spec;
    const double wanted = std::floor(kSampleRate * std::max(spec.duration, 0.0));
    voice.noiseLength = std::min(kMaxNoiseSamples, static_cast<std::size_t>(wanted));
    const auto n = static_cast<double>(voice.noiseLength);
    for (std::size_t i = 0; i < voice.noiseLength; ++i) {
        const double white = random.uniform() * 2 - 1;
        voice.noiseSamples[i] = static_cast<float>(white * (1 - static_cast<double>(i) / n));
    }
    return voice;
}

EnvelopePart envelopePart(const ToneSpec& spec, double seconds) {
    if (seconds < 0 || seconds >= spec.duration) return EnvelopePart::floor;
    return seconds < kAttackSeconds ? EnvelopePart::attack : EnvelopePart::decay;
}

double envelopeStepPerSample(const ToneSpec& spec, EnvelopePart part) {
    switch (part) {
        case EnvelopePart::attack:
            return std::pow(spec.peak / kSilentGain, 1 / (kAttackSeconds * kSampleRate));
        case EnvelopePart::decay:
            return std::pow(kSilentGain / spec.peak,
                            1 / ((spec.duration - kAttackSeconds) * kSampleRate));
        case EnvelopePart::floor:
            break;
    }
    return 1;
}

bool gliding(const ToneSpec& spec, double seconds) {
    return spec.glideTo > 0 && seconds < spec.duration;
}

double glideStepPerSample(const ToneSpec& spec) {
    return std::pow(spec.glideTo / spec.frequency, 1 / (spec.duration * kSampleRate));
}

double toneEnvelope(const ToneSpec& spec, double seconds) {
    const EnvelopePart part = envelopePart(spec, seconds);
    if (part == EnvelopePart::floor) return kSilentGain;
    if (part == EnvelopePart::attack) {
        return exponentialRamp(kSilentGain, spec.peak, seconds / kAttackSeconds);
    }
    const double decay = spec.duration - kAttackSeconds;
    return exponentialRamp(spec.peak, kSilentGain, (seconds - kAttackSeconds) / decay);
}

double toneFrequency(const ToneSpec& spec, double seconds) {
    if (spec.glideTo <= 0) return spec.frequency;
    const double fraction = std::clamp(seconds / spec.duration, 0.0, 1.0);
    return exponentialRamp(spec.frequency, spec.glideTo, fraction);
}

double waveformValue(Waveform waveform, double phase) {
    if (waveform == Waveform::sine) return std::sin(2 * std::numbers::pi * phase);
    if (phase < 0.25) return 4 * phase;
    if (phase < 0.75) return 2 - 4 * phase;
    return 4 * phase - 4;
}

}  // namespace drelko::sound
