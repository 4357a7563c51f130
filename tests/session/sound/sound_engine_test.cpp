#include "session/sound/sound_engine.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "tests/session/sound/listening.hpp"
#include "tests/support/manual_clock.hpp"
#include "tests/support/manual_timers.hpp"
#include "tests/support/planned_random.hpp"

namespace drelko::sound {
namespace {

using testing::Heard;

constexpr double kSfxLevel = 0.8;  // master 0.8 × sfx 1

// An output with no device behind it: the test pulls the sound itself, as the audio thread would.
class OfflineOutput final : public platform::AudioOutput {
  public:
    bool open(platform::AudioSource& from, int rate) override {
        ++opens;
        if (!available) return false;
        source = &from;
        sampleRate = rate;
        return true;
    }
    void close() override {
        ++closes;
        source = nullptr;
    }
    bool suspended() override { return paused; }
    void resume() override {
        ++resumes;
        paused = false;
    }

    bool available = true;
    bool paused = false;
    int opens = 0;
    int closes = 0;
    int resumes = 0;
    int sampleRate = 0;
    platform::AudioSource* source = nullptr;
};

// The engine with its seams, and everything heard since the test began listening. The music is
// off unless a test switches it on, as the settings have it by default.
struct Rig {
    explicit Rig(bool music = false) { engine.setMusic(music); }

    OfflineOutput output;
    testing::ManualClock clock;
    testing::PlannedRandom random;
    testing::ManualTimers timers;
    SoundEngine engine{output, clock, random, timers};
    Heard heard;

    // Lets `ms` pass, a millisecond at a time: the output pulls that much sound (silence while
    // none is open), then the interface thread's clock moves on and its timers fire.
    void wait(std::int64_t ms) {
        for (std::int64_t i = 0; i < ms; ++i) {
            if (output.source == nullptr) {
                heard.samples.resize(heard.samples.size() + Heard::at(0.001));
            } else {
                const Heard more = testing::listen(*output.source, 0.001);
                heard.samples.insert(heard.samples.end(), more.samples.begin(), more.samples.end());
            }
            clock.monotonic += 1;
            timers.runUntil(clock.monotonic);
        }
    }
    double now() const { return static_cast<double>(heard.samples.size()) / kSampleRate; }
};

// Plays one effect right after unlocking and listens for a second.
Heard hear(std::string_view effect, std::deque<double> draws = {}) {
    Rig rig;
    rig.random = testing::PlannedRandom(std::move(draws));
    rig.engine.unlock();
    rig.engine.play(effect);
    rig.wait(1000);
    return rig.heard;
}

TEST(SoundEngine, NothingSoundsBeforeTheFirstUnlockAndEarlierRequestsAreDropped) {
    Rig rig;
    for (const char* effect : {"card", "flip", "found", "shuffle", "nope", "ui", "win"}) {
        rig.engine.play(effect);
        rig.engine.tone({.frequency = 440, .duration = 0.1});
        rig.engine.noise({});
    }
    EXPECT_EQ(rig.output.opens, 0) << "no output before the player's first input";
    EXPECT_FALSE(rig.engine.running());
    rig.engine.unlock();
    ASSERT_TRUE(rig.engine.running());
    EXPECT_EQ(rig.output.sampleRate, kSampleRate);
    rig.wait(1000);
    EXPECT_EQ(rig.heard.peak(), 0);
    // The first button press both unlocks and clicks.
    rig.engine.play("ui");
    rig.wait(100);
    EXPECT_GT(rig.heard.peak(), 0.04);
}

TEST(SoundEngine, WithoutAnOutputEverythingStaysSilentAndTheNextInputTriesAgain) {
    Rig rig;
    rig.output.available = false;
    rig.engine.unlock();
    EXPECT_FALSE(rig.engine.running());
    rig.engine.play("win");
    rig.engine.unlock();
    EXPECT_EQ(rig.output.opens, 2);
    rig.output.available = true;
    rig.engine.unlock();
    EXPECT_TRUE(rig.engine.running());
    rig.engine.unlock();
    EXPECT_EQ(rig.output.opens, 3) << "an open output is not opened again";
    rig.wait(1000);
    EXPECT_EQ(rig.heard.peak(), 0) << "the win asked for without an output never sounds";
}

TEST(SoundEngine, UnlockResumesASuspendedOutputAndTheEngineClosesItAtTheEnd) {
    OfflineOutput output;
    testing::ManualClock clock;
    testing::PlannedRandom random;
    testing::ManualTimers timers;
    {
        SoundEngine engine(output, clock, random, timers);
        engine.unlock();
        engine.unlock();
        EXPECT_EQ(output.resumes, 0);
        output.paused = true;
        engine.unlock();
        EXPECT_EQ(output.resumes, 1);
        EXPECT_FALSE(output.paused);
        EXPECT_EQ(output.closes, 0);
        EXPECT_EQ(timers.pending(), 1u) << "the music's timer";
    }
    EXPECT_EQ(output.closes, 1);
    EXPECT_EQ(timers.pending(), 0u) << "no timer calls into an engine that is gone";
    EXPECT_EQ(output.source, nullptr);
}

TEST(SoundEngine, EachEffectLastsAndPeaksAsItsRecipeSays) {
    struct Case {
        const char* effect;
        // The last voice stops 20 ms after this: a tone's envelope end, or a noise burst's end.
        double lastEnd;
        bool endsOnATone;  // a tone holds its faintest level until it stops; noise fades out
        double peakMin, peakMax;
    };
    const double card = 0.22 * kSfxLevel;
    const Case cases[] = {
        {"card", 0.05, false, 0.3 * card, 1.2 * card},
        {"flip", 0.04, true, 0.3 * 0.18 * kSfxLevel, 1.2 * (0.18 + 0.03) * kSfxLevel},
        {"found", 0.12, true, 0.3 * 0.15 * kSfxLevel, 1.2 * (0.15 + 0.08) * kSfxLevel},
        {"shuffle", 5 * 0.045 + 0.05, false, 0.3 * 0.18 * kSfxLevel, 1.3 * 0.18 * kSfxLevel},
        {"nope", 0.1, true, 0.85 * 0.07 * kSfxLevel, 0.07 * kSfxLevel},
        {"ui", 0.05, true, 0.85 * 0.07 * kSfxLevel, 0.07 * kSfxLevel},
        {"win", 6 * 0.11 + 0.25, true, 0.85 * 0.13 * kSfxLevel, 1.1 * 0.13 * kSfxLevel},
    };
    for (const Case& c : cases) {
        const Heard heard = hear(c.effect);
        const std::string name = c.effect;
        ASSERT_TRUE(heard.firstAbove(0).has_value()) << name;
        EXPECT_LT(*heard.firstAbove(0), 0.001) << name << " starts at once";
        EXPECT_GE(heard.peak(), c.peakMin) << name;
        EXPECT_LE(heard.peak(), c.peakMax) << name;
        const double stop = c.lastEnd + 0.02;
        if (c.endsOnATone) {
            EXPECT_NEAR(*heard.lastAbove(0), stop, 2.0 / kSampleRate) << name;
        } else {
            EXPECT_LT(*heard.lastAbove(0), stop) << name;
            EXPECT_NEAR(*heard.lastAbove(0.01 * heard.peak()), c.lastEnd, 0.008) << name;
        }
    }
    EXPECT_EQ(hear("applause").peak(), 0) << "an unknown effect does nothing";
}

TEST(SoundEngine, EachEffectIsExactlyTheVoicesOfItsRecipe) {
    // Every voice of each recipe, written out with its parameters and start sample, rendered by a
    // bare mixer from the same random draws: the engine must sound the same, sample for sample.
    using Build = std::function<void(Mixer&, platform::Random&)>;
    const auto at = [](double seconds) { return std::llround(seconds * kSampleRate); };
    struct Case {
        const char* effect;
        double draw;  // the recipe's random value; the noise's own draws follow it
        Build expected;
    };
    const Case cases[] = {
        {"card", 0.25,
         [](Mixer& m, platform::Random& r) {
             r.uniform();
             m.submit(
                 noiseVoice({.duration = 0.05, .gain = 0.22, .centre = 2600 + 0.25 * 800}, 0, r));
         }},
        {"flip", 0.25,
         [](Mixer& m, platform::Random& r) {
             m.submit(noiseVoice({.duration = 0.04, .gain = 0.18, .centre = 3800}, 0, r));
             m.submit(toneVoice(
                 {.frequency = 900, .duration = 0.04, .waveform = Waveform::triangle, .peak = 0.03},
                 0));
         }},
        {"found", 0.3,
         [](Mixer& m, platform::Random& r) {
             r.uniform();
             const double f = 880 + 0.3 * 180;
             m.submit(noiseVoice({.duration = 0.04, .gain = 0.15, .centre = 3000}, 0, r));
             m.submit(toneVoice(
                 {.frequency = f, .duration = 0.12, .peak = 0.08, .glideTo = 1.5 * f}, 0));
         }},
        {"shuffle", 0.25,
         [at](Mixer& m, platform::Random& r) {
             for (int k = 0; k < 6; ++k) {
                 m.submit(noiseVoice({.duration = 0.05, .gain = 0.18, .centre = 2200.0 + k * 200},
                                     at(k * 0.045), r));
             }
         }},
        {"nope", 0.25,
         [](Mixer& m, platform::Random&) {
             m.submit(toneVoice({.frequency = 240,
                                 .duration = 0.1,
                                 .waveform = Waveform::triangle,
                                 .peak = 0.07,
                                 .glideTo = 180},
                                0));
         }},
        {"ui", 0.25,
         [](Mixer& m, platform::Random&) {
             m.submit(toneVoice(
                 {.frequency = 740, .duration = 0.05, .waveform = Waveform::triangle, .peak = 0.07},
                 0));
         }},
        {"win", 0.25,
         [at](Mixer& m, platform::Random&) {
             const double notes[] = {523, 659, 784, 1047, 784, 1047, 1319};
             for (int k = 0; k < 7; ++k) {
                 m.submit(toneVoice({.frequency = notes[k],
                                     .duration = 0.25,
                                     .waveform = Waveform::triangle,
                                     .peak = 0.13},
                                    at(k * 0.11)));
             }
         }},
    };
    for (const Case& c : cases) {
        const Heard heard = hear(c.effect, {c.draw});
        Mixer reference;
        testing::PlannedRandom random({c.draw});
        c.expected(reference, random);
        // In the blocks the rig pulls (a millisecond each): ramps restart exactly at each block.
        const Heard expected = testing::listen(reference, 1.0, Heard::at(0.001));
        ASSERT_EQ(heard.samples.size(), expected.samples.size());
        const auto differ =
            std::mismatch(heard.samples.begin(), heard.samples.end(), expected.samples.begin());
        EXPECT_EQ(differ.first, heard.samples.end())
            << c.effect << " differs from sample " << differ.first - heard.samples.begin();
    }
}

TEST(SoundEngine, TonesSoundAtTheirPitchesAndGlide) {
    // The mean frequency of an exponential glide from f0 to f1 over d seconds, between a and b.
    const auto glide = [](double f0, double f1, double d, double a, double b) {
        const double k = std::log(f1 / f0) / d;
        return f0 * (std::exp(k * b) - std::exp(k * a)) / (k * (b - a));
    };
    struct Case {
        const char* effect;
        std::deque<double> draws;
        double from, to;  // seconds
        double pitch;     // Hz
    };
    const Case cases[] = {
        {"ui", {}, 0.0, 0.05, 740},
        {"nope", {}, 0.0, 0.04, glide(240, 180, 0.1, 0, 0.04)},
        {"nope", {}, 0.06, 0.1, glide(240, 180, 0.1, 0.06, 0.1)},
        // "found" rises by a fifth from 880 Hz plus up to 180 Hz drawn at random; its noise
        // has faded by 60 ms.
        {"found", {0.0}, 0.065, 0.09, glide(880, 1320, 0.12, 0.065, 0.09)},
        {"found", {0.0}, 0.095, 0.12, glide(880, 1320, 0.12, 0.095, 0.12)},
        {"found", {0.5}, 0.095, 0.12, glide(970, 1455, 0.12, 0.095, 0.12)},
        {"found", {0.999}, 0.095, 0.12, glide(1059.82, 1589.73, 0.12, 0.095, 0.12)},
        // Its tone hides under the noise, and is alone on its faintest level once it has faded.
        {"flip", {}, 0.045, 0.0595, 900},
    };
    for (const Case& c : cases) {
        const Heard heard = hear(c.effect, c.draws);
        EXPECT_NEAR(heard.pitch(c.from, c.to), c.pitch, c.pitch * 0.015)
            << c.effect << " from " << c.from << " s";
    }
}

TEST(SoundEngine, WinPlaysSevenNotesElevenHundredthsApart) {
    const Heard heard = hear("win");
    const std::array<double, 7> notes = {523, 659, 784, 1047, 784, 1047, 1319};
    for (std::size_t k = 0; k < notes.size(); ++k) {
        const double onset = static_cast<double>(k) * 0.11;
        EXPECT_NEAR(heard.pitch(onset + 0.005, onset + 0.06), notes[k], notes[k] * 0.02)
            << "note " << k;
        if (k > 0) {
            // The previous note has faded far; the new one rises at its onset.
            EXPECT_GT(heard.rms(onset + 0.005, onset + 0.015), 5 * heard.rms(onset - 0.01, onset))
                << "note " << k;
        }
    }
}

TEST(SoundEngine, ShuffleIsSixBurstsFortyFiveMillisecondsApart) {
    const Heard heard = hear("shuffle");
    for (int k = 0; k < 6; ++k) {
        const double onset = k * 0.045;
        // Each burst starts at full strength while the one before has faded to a tenth.
        EXPECT_GT(heard.rms(onset, onset + 0.004), 3 * heard.rms(onset - 0.004, onset))
            << "burst " << k;
        // No burst starts in between: the sound only fades.
        for (double at = onset + 0.008; at < onset + 0.041; at += 0.001) {
            EXPECT_LT(heard.rms(at, at + 0.004), 2 * heard.rms(at - 0.004, at))
                << "after burst " << k << ", at " << at << " s";
        }
    }
    EXPECT_LT(heard.rms(0.276, 0.3), 0.001) << "nothing after the sixth burst";
}

TEST(SoundEngine, ThrottlesKeepCardAndFoundSoundsApart) {
    struct Case {
        const char* effect;
        std::int64_t gapMs;
        double lastEnd;  // when the last sound's envelope or noise ends, in seconds
    };
    const Case cases[] = {
        {"card", 30, 0.05}, {"card", 39, 0.05},  {"card", 40, 0.09},  {"flip", 30, 0.04},
        {"flip", 40, 0.08}, {"found", 45, 0.12}, {"found", 50, 0.17}, {"nope", 0, 0.1},
        {"nope", 10, 0.11}, {"ui", 5, 0.055},    {"win", 10, 0.92},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.engine.unlock();
        rig.engine.play(c.effect);
        rig.wait(c.gapMs);
        rig.engine.play(c.effect);
        rig.wait(1000);
        const double heardUntil = *rig.heard.lastAbove(0);
        EXPECT_GT(heardUntil, c.lastEnd - 0.01) << c.effect << " " << c.gapMs << " ms apart";
        EXPECT_LT(heardUntil, c.lastEnd + 0.02) << c.effect << " " << c.gapMs << " ms apart";
    }
}

TEST(SoundEngine, UnthrottledEffectsAskedTwiceAtOnceSoundTwiceAsLoud) {
    Rig rig;
    rig.engine.unlock();
    rig.engine.play("ui");
    rig.engine.play("ui");
    rig.wait(100);
    EXPECT_NEAR(rig.heard.peak(), 2 * hear("ui").peak(), 1e-6);
}

TEST(SoundEngine, ThrottleNotesTheTimeOnlyWhenItLetsAnEffectThrough) {
    Rig rig;
    struct Step {
        std::int64_t atMs;
        bool allowed;
    };
    const Step steps[] = {{1000, true},  {1030, false}, {1039, false}, {1040, true},
                          {1079, false}, {1080, true},  {5000, true}};
    for (const Step& step : steps) {
        rig.clock.monotonic = step.atMs;
        EXPECT_EQ(rig.engine.throttle("card", 40), step.allowed) << "at " << step.atMs;
    }
    EXPECT_TRUE(rig.engine.throttle("found", 50)) << "each name has its own time";
}

TEST(SoundEngine, EffectsSwitchedOffAreDroppedAndTheMusicSwitchIsLeftAlone) {
    Rig rig;
    rig.engine.unlock();
    rig.engine.setMusic(false);
    rig.engine.setSound(false);
    EXPECT_FALSE(rig.engine.musicOn()) << "switching effects does not touch the music";
    rig.engine.setMusic(true);
    EXPECT_FALSE(rig.engine.soundOn()) << "switching music does not touch the effects";
    rig.engine.setMusic(false);
    for (const char* effect : {"card", "flip", "found", "shuffle", "nope", "ui", "win"}) {
        rig.engine.play(effect);
    }
    rig.wait(1000);
    EXPECT_EQ(rig.heard.peak(), 0);
    rig.engine.setSound(true);
    rig.engine.play("card");
    rig.wait(100);
    EXPECT_GT(rig.heard.peak(), 0.02) << "not queued while off, but heard once back on";
}

TEST(SoundEngine, SwitchingEffectsOffLetsSoundsAlreadyPlayingFinish) {
    Rig rig;
    rig.engine.unlock();
    rig.engine.play("win");
    rig.wait(100);
    rig.engine.setSound(false);
    rig.wait(900);
    EXPECT_NEAR(*rig.heard.lastAbove(0), 0.93, 0.001);
}

// --- the music ---

constexpr std::array<std::array<int, 3>, 4> kChords = {
    {{62, 65, 69}, {58, 62, 65}, {60, 64, 67}, {57, 61, 64}}};
constexpr std::array<int, 8> kPattern = {0, 1, 2, 1, 2, 1, 0, 2};
constexpr double kStep = 0.3125;

// Music from the first unlock with the music on; `heard` starts at the unlock.
Rig& withMusic(Rig& rig) {
    rig.engine.setMusic(true);
    rig.engine.unlock();
    return rig;
}

TEST(SoundEngineMusic, StartsAtTheFirstUnlockATenthOfASecondLater) {
    Rig rig(true);
    EXPECT_EQ(rig.timers.pending(), 0u) << "no music before the first input";
    rig.engine.unlock();
    EXPECT_TRUE(rig.engine.musicPlaying());
    rig.wait(1000);
    ASSERT_TRUE(rig.heard.firstAbove(0).has_value());
    EXPECT_NEAR(*rig.heard.firstAbove(0), 0.1, 2.0 / kSampleRate);
    // The bass note alone is 0.5 × mus 0.22 × master 0.8; with its arpeggio note on top, a little
    // more.
    EXPECT_GT(rig.heard.peak(), 0.5 * 0.22 * 0.8);
    EXPECT_LT(rig.heard.peak(), (0.5 + 0.16) * 0.22 * 0.8);
}

TEST(SoundEngineMusic, PlaysTheFourChordsWithBassTwoOctavesDownAndTheArpeggioAnOctaveUp) {
    Rig rig;
    withMusic(rig);
    rig.wait(10200);
    for (std::size_t bar = 0; bar < 4; ++bar) {
        const double barStart = 0.1 + static_cast<double>(bar) * 8 * kStep;
        const auto& chord = kChords[bar];
        for (std::size_t i = 0; i < 8; ++i) {
            const double stepStart = barStart + static_cast<double>(i) * kStep;
            if (i % 2 == 0) {
                EXPECT_EQ(rig.heard.loudestNote(stepStart, stepStart + 2 * kStep, 26, 50),
                          chord[0] - 24)
                    << "bass of bar " << bar << ", step " << i;
            }
            EXPECT_EQ(rig.heard.loudestNote(stepStart + 0.01, stepStart + 0.11, 69, 93),
                      chord[static_cast<std::size_t>(kPattern[i])] + 12)
                << "arpeggio of bar " << bar << ", step " << i;
        }
    }
}

TEST(SoundEngineMusic, RestartsOnItsFirstChordATenthOfASecondAfterSwitchingOn) {
    Rig rig;
    withMusic(rig);
    rig.wait(3000);  // into the second bar, B flat
    rig.engine.setMusic(false);
    rig.wait(2000);
    const double switchedOn = rig.now();
    rig.engine.setMusic(true);
    rig.wait(1000);
    const Heard after{
        {rig.heard.samples.begin() + static_cast<std::ptrdiff_t>(Heard::at(switchedOn)),
         rig.heard.samples.end()}};
    EXPECT_NEAR(*after.firstAbove(0), 0.1, 2.0 / kSampleRate);
    EXPECT_EQ(after.loudestNote(0.1, 0.6, 26, 50), 38) << "the D minor bass";
    EXPECT_EQ(after.loudestNote(0.11, 0.21, 69, 93), 74) << "the arpeggio's first D";
}

TEST(SoundEngineMusic, SwitchedOffNoNoteStartsMoreThanAQuarterSecondLater) {
    // The music as it would have gone on, to compare with.
    Rig going;
    withMusic(going);
    going.wait(4000);
    // Switched off at several moments of the scheduler's cycle.
    for (const std::int64_t offAtMs : {1000, 1031, 1059, 1213, 1500}) {
        Rig rig;
        withMusic(rig);
        rig.wait(offAtMs);
        const double off = rig.now();
        rig.engine.setMusic(false);
        EXPECT_FALSE(rig.engine.musicPlaying());
        EXPECT_EQ(rig.timers.pending(), 0u);
        rig.wait(4000 - offAtMs);
        // The two differ from the first note that the stopped music left out.
        std::size_t firstLeftOut = 0;
        while (firstLeftOut < rig.heard.samples.size() &&
               rig.heard.samples[firstLeftOut] == going.heard.samples[firstLeftOut]) {
            ++firstLeftOut;
        }
        ASSERT_LT(firstLeftOut, rig.heard.samples.size()) << "off at " << offAtMs << " ms";
        const double leftOut = static_cast<double>(firstLeftOut) / kSampleRate;
        // Steps are kStep apart from 0.1 s; the one left out is the step under way at `leftOut`,
        // and the last one kept started a step before it.
        const double lastKept = 0.1 + (std::floor((leftOut - 0.1) / kStep) - 1) * kStep;
        EXPECT_LE(lastKept, off + 0.25) << "off at " << offAtMs << " ms";
        EXPECT_GT(leftOut, off) << "notes scheduled before the switch ring out";
        // After the last note kept, silence once its bass has rung out.
        EXPECT_EQ(rig.heard.peak(lastKept + kStep * 1.8 + 0.02, 10), 0);
    }
}

TEST(SoundEngineMusic, WithEffectsOffTheMusicPlaysAndWithMusicOffTheEffectsDo) {
    {
        Rig rig;
        rig.engine.setSound(false);
        withMusic(rig);
        rig.wait(1000);
        EXPECT_GT(rig.heard.peak(), 0.05);
    }
    {
        Rig rig;
        rig.engine.unlock();
        EXPECT_FALSE(rig.engine.musicPlaying());
        rig.engine.play("card");
        rig.wait(1000);
        EXPECT_GT(rig.heard.peak(), 0.02);
        EXPECT_LT(*rig.heard.lastAbove(0), 0.07);
    }
}

TEST(SoundEngineMusic, OnlyTheFirstUnlockStartsTheMusic) {
    Rig rig;
    withMusic(rig);
    rig.wait(1500);
    rig.engine.unlock();
    rig.engine.setMusic(true);  // already on: the music goes on where it is
    EXPECT_EQ(rig.timers.started, 1);
    rig.wait(2000);
    EXPECT_EQ(rig.heard.loudestNote(2.6, 3.1, 26, 50), 34) << "the B flat bar came in its turn";

    Rig later;
    later.engine.unlock();  // music off at the first input
    later.engine.setMusic(true);
    EXPECT_TRUE(later.engine.musicPlaying()) << "switched on with an output: at once";
    later.engine.setMusic(false);
    later.engine.unlock();
    EXPECT_FALSE(later.engine.musicPlaying()) << "a later unlock never starts the music";
}

TEST(SoundEngineMusic, AStalledTimerCatchesUpAndTheLateStepsSoundAtOnce) {
    Rig rig;
    withMusic(rig);
    rig.wait(500);
    // The interface thread is busy for 1.5 s while the audio goes on.
    const double stallEnd = rig.now() + 1.5;
    const Heard stalled = testing::listen(*rig.output.source, 1.5);
    rig.heard.samples.insert(rig.heard.samples.end(), stalled.samples.begin(),
                             stalled.samples.end());
    // The last note scheduled before the stall (at 0.725 s) has rung out by 1.31 s.
    EXPECT_EQ(rig.heard.peak(1.31, stallEnd), 0) << "nothing was scheduled that far ahead";
    rig.clock.monotonic += 1500;
    rig.timers.runUntil(rig.clock.monotonic);
    rig.wait(300);
    EXPECT_GT(rig.heard.peak(stallEnd, stallEnd + 0.02), 0.05) << "the missed steps sound at once";
}

}  // namespace
}  // namespace drelko::sound
