#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/audio_output.hpp"
#include "session/sound/biquad.hpp"
#include "session/sound/spsc_queue.hpp"
#include "session/sound/voice.hpp"

namespace drelko::sound {

struct BusGains {
    double master = 0.8;
    double sfx = 1;
    double mus = 0.22;
};

// Mixes voices into interleaved float stereo at kSampleRate. The user-interface thread hands
// voices over with `submit` and reads the clock; the audio thread calls `render`, which takes
// the waiting voices, mixes every voice that sounds in the block, and advances the clock.
// Nothing on the audio side allocates or locks.
class Mixer final : public platform::AudioSource {
  public:
    static constexpr std::size_t kQueueCapacity = 64;
    static constexpr std::size_t kMaxVoices = 96;

    explicit Mixer(BusGains gains = {});
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // --- user-interface thread ---
    // False when the queue is full (the audio thread has stopped pulling): the voice is dropped.
    bool submit(const Voice& voice) { return queue_.push(voice); }
    // The audio clock: samples rendered so far, and the same in seconds.
    std::int64_t clockSamples() const { return rendered_.load(std::memory_order_acquire); }
    double clockSeconds() const { return static_cast<double>(clockSamples()) / kSampleRate; }
    // Voices that could not sound because every voice slot was taken.
    std::uint64_t voicesDropped() const { return dropped_.load(std::memory_order_relaxed); }

    // --- audio thread ---
    // Fills `interleavedStereo` (left, right, left, …) and advances the clock by its frames.
    void render(std::span<float> interleavedStereo) noexcept override;
    std::size_t voicesPlaying() const;

  private:
    struct Playing {
        bool active = false;
        Voice voice;
        double phase = 0;
        BandPass filter;
        // A tone's exponential ramps advance by one multiplication a sample; each block and each
        // part of the envelope starts again from the exact value, so rounding cannot build up.
        EnvelopePart part = EnvelopePart::attack;
        double envelope = 0;
        double envelopeStep = 1;
        bool gliding = false;
        double frequency = 0;
        double frequencyStep = 1;
    };

    void mixTone(Playing& playing, std::span<float> out, std::int64_t firstAge,
                 std::int64_t firstFrame, std::int64_t lastFrame, double gain) const;
    void mixNoise(Playing& playing, std::span<float> out, std::int64_t firstAge,
                  std::int64_t firstFrame, std::int64_t lastFrame, double gain) const;

    void takeWaiting(std::int64_t blockStart);
    void mixVoice(Playing& playing, std::span<float> out, std::int64_t blockStart,
                  std::int64_t frames) const;

    BusGains gains_;
    SpscQueue<Voice, kQueueCapacity> queue_;
    std::vector<Playing> voices_;
    std::atomic<std::int64_t> rendered_{0};
    std::atomic<std::uint64_t> dropped_{0};
};

}  // namespace drelko::sound
