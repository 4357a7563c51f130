#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/random.hpp"

namespace drelko::sound {

// The mixer runs at one rate; the output converts if the device wants another.
inline constexpr int kSampleRate = 48000;
// Envelopes start from and fall back to this level: an exponential ramp cannot reach zero.
inline constexpr double kSilentGain = 0.0001;
inline constexpr double kAttackSeconds = 0.01;
// A voice keeps sounding this long after its envelope (or its noise) ends, then stops.
inline constexpr double kRingOutSeconds = 0.02;
inline constexpr double kNoiseQ = 0.8;
// The longest noise burst; its samples travel inside the voice, so the length is bounded.
inline constexpr double kMaxNoiseSeconds = 0.05;
inline constexpr std::size_t kMaxNoiseSamples = 2400;
static_assert(kMaxNoiseSamples == static_cast<std::size_t>(kSampleRate * kMaxNoiseSeconds));

enum class Waveform { sine, triangle };
enum class Bus { sfx, mus };

// What an oscillator voice plays: its pitch and glide, length, waveform, loudness and bus.
struct Tone {
    double frequency = 440;  // Hz at the start
    double duration = 0.1;   // seconds, attack included
    Waveform waveform = Waveform::sine;
    double peak = 0.1;
    double glideTo = 0;  // Hz reached at the end of `duration`; 0 for a steady pitch
    Bus bus = Bus::sfx;
};

// What a noise burst plays: its length, loudness and the centre of its band.
struct Noise {
    double duration = 0.05;  // seconds, at most kMaxNoiseSeconds
    double gain = 0.2;
    double centre = 2000;  // Hz, the band-pass centre
};

// One sound, created for one play and discarded: either an oscillator under an attack-decay
// envelope, or a fading white-noise burst through its own band-pass filter (always on `sfx`).
// `start` is a sample number on the mixer's clock.
struct Voice {
    enum class Kind { tone, noise };
    Kind kind = Kind::tone;
    std::int64_t start = 0;
    Tone tone;
    Noise noise;
    std::size_t noiseLength = 0;
    std::array<float, kMaxNoiseSamples> noiseSamples{};

    Bus bus() const { return kind == Kind::tone ? tone.bus : Bus::sfx; }
    // Samples from the start to the moment the voice stops itself.
    std::int64_t lengthInSamples() const;
};

Voice toneVoice(const Tone& shape, std::int64_t start);
// Fills the burst: sample i of n is a uniform value in [-1, 1) times (1 - i / n).
Voice noiseVoice(const Noise& shape, std::int64_t start, platform::Random& random);

// The tone's envelope gain `seconds` after its start.
double toneEnvelope(const Tone& shape, double seconds);
// The tone's frequency `seconds` after its start.
double toneFrequency(const Tone& shape, double seconds);
// Which part of its envelope a tone is in: attack, decay, or the floor it holds until it stops.
enum class EnvelopePart { attack, decay, floor };
EnvelopePart envelopePart(const Tone& shape, double seconds);
// The factor by which the envelope changes from one sample to the next within `part`.
double envelopeStepPerSample(const Tone& shape, EnvelopePart part);
// Whether the frequency is still gliding `seconds` after the start, and its factor per sample.
bool gliding(const Tone& shape, double seconds);
double glideStepPerSample(const Tone& shape);
// One period of the waveform at phase [0, 1): both start at 0 and rise.
double waveformValue(Waveform waveform, double phase);

}  // namespace drelko::sound
