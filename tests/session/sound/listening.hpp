#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <optional>
#include <span>
#include <vector>

#include "platform/audio_output.hpp"
#include "session/sound/voice.hpp"

namespace drelko::testing {

// What a listener hears: one channel of a rendered stretch; times are seconds from its start. Both
// channels carry the same mono mix; rendering checks that on the way.
struct Heard {
    std::vector<float> samples;

    static std::size_t at(double seconds) {
        return static_cast<std::size_t>(std::llround(seconds * sound::kSampleRate));
    }
    // The loudness (root mean square) from `from` to `to` seconds.
    double rms(double from, double to) const {
        double sum = 0;
        const std::size_t begin = at(from);
        const std::size_t end = std::min(at(to), samples.size());
        for (std::size_t i = begin; i < end; ++i) sum += double{samples[i]} * samples[i];
        return end > begin ? std::sqrt(sum / static_cast<double>(end - begin)) : 0;
    }

    // The loudest magnitude from `from` to `to` seconds after the origin.
    double peak(double from = 0, double to = 1e9) const {
        double loudest = 0;
        for (std::size_t i = at(from); i < std::min(at(to), samples.size()); ++i) {
            loudest = std::max(loudest, std::fabs(static_cast<double>(samples[i])));
        }
        return loudest;
    }
    // When the sound first and last reaches `level`, in seconds after the origin; none if never.
    std::optional<double> firstAbove(double level) const {
        for (std::size_t i = 0; i < samples.size(); ++i) {
            if (std::fabs(samples[i]) > level) return static_cast<double>(i) / sound::kSampleRate;
        }
        return std::nullopt;
    }
    std::optional<double> lastAbove(double level) const {
        for (std::size_t i = samples.size(); i-- > 0;) {
            if (std::fabs(samples[i]) > level) return static_cast<double>(i) / sound::kSampleRate;
        }
        return std::nullopt;
    }
    // The strength of one frequency from `from` to `to` seconds (one DFT bin, rectangular window:
    // a note that starts with the window keeps its loud beginning).
    double amplitudeAt(double frequency, double from, double to) const {
        const std::size_t begin = at(from);
        const std::size_t end = std::min(at(to), samples.size());
        double re = 0, im = 0;
        const double n = static_cast<double>(end - begin);
        for (std::size_t i = begin; i < end; ++i) {
            const double angle = 2 * std::numbers::pi * frequency * static_cast<double>(i - begin) /
                                 sound::kSampleRate;
            re += samples[i] * std::cos(angle);
            im -= samples[i] * std::sin(angle);
        }
        return 2 * std::hypot(re, im) / n;
    }
    // The MIDI note from `low` to `high` that sounds strongest from `from` to `to` seconds.
    int loudestNote(double from, double to, int low, int high) const {
        int loudest = low;
        double strongest = -1;
        for (int note = low; note <= high; ++note) {
            const double a = amplitudeAt(440 * std::pow(2.0, (note - 69) / 12.0), from, to);
            if (a > strongest) {
                strongest = a;
                loudest = note;
            }
        }
        return loudest;
    }
    // The pitch from `from` to `to` seconds after the origin, by counting rising zero crossings
    // (interpolated between samples) and dividing by the time between the first and the last.
    double pitch(double from, double to) const {
        std::vector<double> crossings;
        for (std::size_t i = std::max<std::size_t>(at(from), 1);
             i < std::min(at(to), samples.size()); ++i) {
            const double before = samples[i - 1];
            const double now = samples[i];
            if (before < 0 && now >= 0) {
                crossings.push_back(static_cast<double>(i - 1) + before / (before - now));
            }
        }
        if (crossings.size() < 2) return 0;
        const double span = (crossings.back() - crossings.front()) / sound::kSampleRate;
        return static_cast<double>(crossings.size() - 1) / span;
    }
};

// Renders exactly `seconds` of the source in blocks of at most `blockFrames`, the way an output
// pulls it.
inline Heard listen(platform::AudioSource& source, double seconds, std::size_t blockFrames = 512) {
    Heard heard;
    const std::size_t total = Heard::at(seconds);
    std::vector<float> block(blockFrames * 2);
    while (heard.samples.size() < total) {
        const std::size_t frames = std::min(blockFrames, total - heard.samples.size());
        source.render(std::span(block).first(frames * 2));
        for (std::size_t frame = 0; frame < frames; ++frame) {
            EXPECT_EQ(block[frame * 2], block[frame * 2 + 1]) << "left and right differ";
            heard.samples.push_back(block[frame * 2]);
        }
    }
    return heard;
}

}  // namespace drelko::testing
