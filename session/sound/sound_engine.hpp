#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio_output.hpp"
#include "platform/clock.hpp"
#include "platform/random.hpp"
#include "platform/timers.hpp"
#include "session/sound.hpp"
#include "session/sound/mixer.hpp"
#include "session/sound/voice.hpp"

namespace drelko::sound {

// The game's sounds: seven synthesized effects played by name and a generated background music,
// each with its on/off switch. Every call comes from the user-interface thread; voices are timed
// on the mixer's audio clock, and the music is scheduled a little ahead on that clock, so a busy
// interface thread does not disturb their timing. Until the first `unlock` opens the output, and
// for good when the platform has none, every sound is silently dropped.
class SoundEngine final : public session::Sound {
  public:
    static constexpr std::int64_t kCardThrottleMs = 40;
    static constexpr std::int64_t kFoundThrottleMs = 50;
    static constexpr double kShuffleBurstGap = 0.045;
    static constexpr int kShuffleBursts = 6;
    static constexpr double kWinNoteGap = 0.11;
    // The music: an eighth note at 96 beats per minute, eight steps to a bar, one chord a bar.
    static constexpr double kStep = 60.0 / 96 / 2;
    static constexpr int kStepsPerBar = 8;
    static constexpr std::int64_t kSchedulePeriodMs = 60;
    static constexpr double kLookAhead = 0.25;
    static constexpr double kMusicLeadIn = 0.1;

    SoundEngine(platform::AudioOutput& output, platform::Clock& clock, platform::Random& random,
                platform::Timers& timers);
    // Stops the music timer and closes the output: the audio thread must stop pulling before
    // the mixer goes.
    ~SoundEngine() override;
    SoundEngine(const SoundEngine&) = delete;
    SoundEngine& operator=(const SoundEngine&) = delete;

    void unlock() override;
    void play(std::string_view effect) override;
    void setSound(bool on) override { sound_ = on; }
    void setMusic(bool on) override;

    // One oscillator voice starting `delay` seconds from the audio clock's present.
    void tone(const Tone& shape, double delay = 0);
    // One noise burst on the effects bus, starting `delay` seconds from the present.
    void noise(const Noise& shape, double delay = 0);
    // True, noting the time, when `effect` last sounded at least `intervalMs` ago or never.
    bool throttle(std::string_view effect, std::int64_t intervalMs);

    // The music scheduler: started only with an open output and the music on, always from the
    // first chord; stopping it lets the notes already scheduled ring out.
    void startMusic();
    void stopMusic();
    // One pass: schedules every step that starts within the look-ahead from now.
    void schedule();
    bool musicPlaying() const { return musicTimer_.has_value(); }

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
    platform::Timers& timers_;
    std::unique_ptr<Mixer> mixer_;
    bool running_ = false;
    bool sound_ = true;
    bool music_ = true;
    bool started_ = false;  // the first unlock has happened
    std::optional<platform::Timers::Id> musicTimer_;
    double nextNote_ = 0;  // audio-clock seconds of the next music step
    int step_ = 0;         // music steps scheduled since the music last started
    std::map<std::string, std::int64_t, std::less<>> last_;
};

}  // namespace drelko::sound
