#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/audio_output.hpp"

namespace drelko::host {

// The sound device through SDL's audio subsystem; nothing else of SDL is started. The device is
// always asked for 32-bit float stereo at the source's rate, and SDL converts that to whatever
// the hardware plays, so the source renders exactly one format everywhere. Should SDL ever hand
// back another format, the output refuses it and stays closed: the game is then silent.
//
// Opening fails quietly when SDL or the system has no device, and then for good: every later
// `open` (each input of the player asks again) refuses at once instead of probing the system's
// sound servers on every press. Under `debug` one line on stderr says why, and says what was
// opened when it succeeds.
class SdlAudioOutput final : public platform::AudioOutput {
  public:
    // About 21 ms a buffer at 48 kHz: short enough for a click to follow its press, long enough
    // that a busy machine does not starve the device.
    static constexpr int kBufferFrames = 1024;

    explicit SdlAudioOutput(bool debug = false);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    bool open(platform::AudioSource& source, int sampleRate) override;
    void close() override;
    bool suspended() override;
    void resume() override;

    // Pauses an open device; the next `resume` (the player's next input) starts it again.
    void suspend();
    bool isOpen() const { return device_ != nullptr; }
    // Frames the device has pulled from the source since it last opened; read on any thread.
    std::int64_t framesPulled() const { return pull_.frames.load(std::memory_order_relaxed); }

  private:
    // What the audio thread reads: set before the device starts, left alone while it runs.
    struct Pull {
        platform::AudioSource* source = nullptr;
        std::atomic<std::int64_t> frames{0};
    };
    class Device;

    // The device's callback, on SDL's audio thread: it renders and counts, nothing else.
    static void pullFrames(void* pull, std::uint8_t* stream, int bytes) noexcept;

    bool debug_ = false;
    bool unavailable_ = false;  // an open has failed: the game stays silent
    Pull pull_;
    std::unique_ptr<Device> device_;
};

}  // namespace drelko::host
