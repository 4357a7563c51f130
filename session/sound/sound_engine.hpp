#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio_output.hpp"
#include "platform/clock.hpp"
#include "platform/random.hpp"
#include "session/sound.hpp"
#include "session/sound/mixer.hpp"
#include "session/sound/voice.hpp"

namespace drelko::sound {

// The game's sounds: seven synthesized effects played by name, with on/off switches. Every call
// comes from the user-interface thread; voices are timed on the mixer's audio clock, so a busy
// interface thread does not disturb their timing. Until the first `unlock` opens the output, and
// for good when the platform has none, every sound is silently dropped.
class SoundEngine final : public session::Sound {
  public:
    static constexpr std::int64_t kCardThrottleMs = 40;
    static constexpr std::int64_t kFoundThrottleMs = 50;
    static constexpr double kShuffleBurstGap = 0.045;
    static constexpr int kShuffleBursts = 6;
    static constexpr double kWinNoteGap = 0.11;

    SoundEngine(platform::AudioOutput& output, platform::Clock& clock, platform::Random& random);
    // Closes the output first: the audio thread must stop pulling before the mixer goes.
    ~SoundEngine() override;
    SoundEngine(const SoundEngine&) = delete;
    SoundEngine& operator=(const SoundEngine&) = delete;

    void unlock() override;
    void play(std::string_view effect) override;
    void setSound(bool on) override { sound_ = on; }
    void setMusic(bool on) override { music_ = on; }

    // One oscillator voice starting `delay` seconds from the audio clock's present.
    void tone(const ToneSpec& spec, double delay = 0);
    // One noise burst on the effects bus, starting `delay` seconds from the present.
    void noise(const NoiseSpec& spec, double delay = 0);
    // True, noting the time, when `effect` last sounded at least `intervalMs` ago or never.
    bool throttle(std::string_view effect, std::int64_t intervalMs);

    bool running() const { return running_; }
    bool soundOn() const { return sound_; }
    bool musicOn() const { return music_; }
    // Seconds of sound the output has pulled since it opened.
    double audioTime() const { return mixer_->clockSeconds(); }

  private:
    std::int64_t startSample(double delay) const;

    platform::AudioOutput& output_;
    platform::Clock& clock_;
    platform::Random& random_;
    std::unique_ptr<Mixer> mixer_;
    bool running_ = false;
    bool sound_ = true;
    bool music_ = true;
    std::map<std::string, std::int64_t, std::less<>> last_;
};

}  // namespace drelko::sound
