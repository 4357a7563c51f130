#pragma once

#include <span>

namespace drelko::platform {

// Whatever the output pulls sound from. `render` runs on the audio thread and must neither block
// nor allocate.
class AudioSource {
  public:
    virtual ~AudioSource() = default;
    // Fills interleaved stereo frames (left, right, …) of the rate the output was opened with.
    virtual void render(std::span<float> interleavedStereo) noexcept = 0;
};

// The sound device. All calls come from the user-interface thread.
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;

    // Opens the device and starts pulling from `source` at `sampleRate` frames per second;
    // false when the platform has no audio output.
    virtual bool open(AudioSource& source, int sampleRate) = 0;
    // Stops pulling; once it returns, the source is not called again.
    virtual void close() = 0;
    // The platform may pause an open output (a lost device, a system policy).
    virtual bool suspended() = 0;
    virtual void resume() = 0;
};

}  // namespace drelko::platform
