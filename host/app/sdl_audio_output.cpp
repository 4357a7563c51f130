#include "host/app/sdl_audio_output.hpp"

// The program keeps its own main(); SDL must not replace it on platforms where it would.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstddef>
#include <cstdio>
#include <span>

namespace drelko::host {

namespace {

constexpr int kChannels = 2;

// SDL counts the starts of each subsystem: this one's stop is paired with its own start.
class AudioSubsystem {
  public:
    AudioSubsystem() : started_(start()) {}
    ~AudioSubsystem() {
        if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    AudioSubsystem(const AudioSubsystem&) = delete;
    AudioSubsystem& operator=(const AudioSubsystem&) = delete;

    bool started() const { return started_; }

  private:
    static bool start() {
        // The audio subsystem brings SDL's events along, which would take over SIGINT and
        // SIGTERM and turn them into events nobody reads: the program could no longer be
        // stopped. The signals stay with the program.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }

    bool started_;
};

}  // namespace

// The subsystem and the device opened on it: the device closes first, and SDL's close returns
// only once the callback has finished and will not run again.
class SdlAudioOutput::Device {
  public:
    AudioSubsystem audio;
    SDL_AudioDeviceID id = 0;

    Device() = default;
    ~Device() {
        if (id != 0) SDL_CloseAudioDevice(id);
    }
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
};

SdlAudioOutput::SdlAudioOutput(bool debug) : debug_(debug) {}

SdlAudioOutput::~SdlAudioOutput() {
    close();
}

bool SdlAudioOutput::open(platform::AudioSource& source, int sampleRate) {
    close();
    if (unavailable_) return false;
    // Assumed until the device runs, so that every way out below is a refusal for good.
    unavailable_ = true;
    auto device = std::make_unique<Device>();
    if (!device->audio.started()) {
        if (debug_) std::fprintf(stderr, "drelko: no sound: %s\n", SDL_GetError());
        return false;
    }

    pull_.source = &source;
    pull_.frames.store(0, std::memory_order_relaxed);
    SDL_AudioSpec wanted{};
    wanted.freq = sampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = kChannels;
    wanted.samples = kBufferFrames;
    wanted.callback = &SdlAudioOutput::pullFrames;
    wanted.userdata = &pull_;
    SDL_AudioSpec got{};
    // No allowed changes: SDL converts our format to the hardware's itself.
    device->id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (device->id == 0) {
        if (debug_) std::fprintf(stderr, "drelko: no sound: %s\n", SDL_GetError());
        pull_.source = nullptr;
        return false;
    }
    if (got.freq != sampleRate || got.format != AUDIO_F32SYS || got.channels != kChannels) {
        if (debug_) {
            std::fprintf(stderr,
                         "drelko: no sound: the device offers %d Hz, format %#x, %d channels\n",
                         got.freq, got.format, got.channels);
        }
        device.reset();
        pull_.source = nullptr;
        return false;
    }
    if (debug_) {
        std::fprintf(stderr, "drelko: sound through %s at %d Hz, %d frames a buffer\n",
                     SDL_GetCurrentAudioDriver(), got.freq, got.samples);
    }
    // SDL opens devices paused.
    SDL_PauseAudioDevice(device->id, 0);
    device_ = std::move(device);
    unavailable_ = false;
    return true;
}

void SdlAudioOutput::close() {
    device_.reset();
    pull_.source = nullptr;
}

bool SdlAudioOutput::suspended() {
    return device_ && SDL_GetAudioDeviceStatus(device_->id) == SDL_AUDIO_PAUSED;
}

void SdlAudioOutput::resume() {
    if (device_) SDL_PauseAudioDevice(device_->id, 0);
}

void SdlAudioOutput::suspend() {
    if (device_) SDL_PauseAudioDevice(device_->id, 1);
}

void SdlAudioOutput::pullFrames(void* pull, std::uint8_t* stream, int bytes) noexcept {
    auto& to = *static_cast<Pull*>(pull);
    const std::span<float> out(reinterpret_cast<float*>(stream),
                               static_cast<std::size_t>(bytes) / sizeof(float));
    to.source->render(out);
    to.frames.fetch_add(static_cast<std::int64_t>(out.size() / kChannels),
                        std::memory_order_relaxed);
}

}  // namespace drelko::host
