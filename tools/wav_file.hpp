#pragma once

#include <filesystem>
#include <span>

namespace drelko::tools {

// Writes interleaved float stereo frames as a 16-bit PCM WAV file (samples clipped to [-1, 1]);
// false when the file cannot be written.
bool writeWav(const std::filesystem::path& file, std::span<const float> interleavedStereo,
              int sampleRate);

}  // namespace drelko::tools
