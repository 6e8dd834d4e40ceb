/*
 * Renders short clips with the synth and judges them by measurement instead of by stored reference
 * audio. Mean level over a time window shows where sound and silence lie, sign changes show pitch,
 * and a spectrum shows tones that do not belong to the note. Each render follows the same order:
 * Begin sets the length, Add or Sequence puts notes in, and Finish hands back the clip.
 */
#include "audio/AudioMeasure.h"
#include "platform/audio/Synth.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{

constexpr int RATE = 48000;

// Mean absolute sample value between two times in seconds. The end is clamped to the clip, and an
// empty window gives 0 instead of a division by zero. The clip must have been rendered at RATE, or
// the times land on the wrong samples.
float Energy(const eng::AudioClip& clip, float from, float to)
{
    auto a = static_cast<std::size_t>(from * RATE);
    auto b = std::min(clip.samples.size(), static_cast<std::size_t>(to * RATE));
    double sum = 0.0;
    for (std::size_t i = a; i < b; ++i)
    {
        sum += std::fabs(clip.samples[i]);
    }
    return b > a ? static_cast<float>(sum / static_cast<double>(b - a)) : 0.0f;
}

// Counts sign changes, two per cycle for a simple wave. It starts one sample late so that i - 1
// stays inside the window, and zero counts as positive. The end is not clamped, so the window must
// lie within the clip.
int ZeroCrossings(const eng::AudioClip& clip, float from, float to)
{
    int n = 0;
    for (auto i = static_cast<std::size_t>(from * RATE) + 1; i < static_cast<std::size_t>(to * RATE); ++i)
    {
        n += (clip.samples[i - 1] < 0.0f) != (clip.samples[i] < 0.0f) ? 1 : 0;
    }
    return n;
}

TEST(AudioSynthTest, NoteNamesGiveEqualTemperedFrequencies)
{
    struct Case
    {
        const char* name;
        float hz;
    };
    // An octave doubles the frequency, and C4 lies nine semitones under A4: 440 * 2^(-9/12) =
    // 261.626. Names that do not parse give 0, among them a lower-case letter, a missing octave or
    // an octave of two digits.
    const Case cases[] = {{"A4", 440.0f}, {"A5", 880.0f}, {"C4", 261.626f}, {"C#5", 554.365f}, {"Eb3", 155.563f},
                          {"H2", 0.0f},   {"A", 0.0f},    {"A44", 0.0f},    {"", 0.0f},        {"c4", 0.0f}};
    for (const Case& c : cases)
    {
        EXPECT_NEAR(eng::Synth::Note(c.name), c.hz, 0.01f) << c.name;
    }
}

TEST(AudioSynthTest, EveryWaveSoundsAtItsPitchAndIsScaledToThePeakAsked)
{
    for (eng::Wave wave : {eng::Wave::Sine, eng::Wave::Square, eng::Wave::Triangle, eng::Wave::Saw})
    {
        eng::Synth synth(RATE);
        synth.Begin(0.5f);
        synth.Add({.wave = wave, .duration = 0.5f, .frequency = 200.0f, .envelope = {0.0f, 0.0f, 1.0f, 0.0f}});
        eng::AudioClip clip = synth.Finish("w", 0.7f);
        EXPECT_NEAR(clip.Peak(), 0.7f, 1e-5f);
        // 200 Hz over 0.3 s makes 60 cycles, so 120 crossings, with 4 allowed for where the window
        // cuts the wave.
        EXPECT_NEAR(ZeroCrossings(clip, 0.1f, 0.4f), 2 * 200 * 0.3, 4) << static_cast<int>(wave);
    }
}

TEST(AudioSynthTest, SweepRaisesPitchAndNoiseIsTheSameForTheSameSeed)
{
    eng::Synth synth(RATE);
    synth.Begin(1.0f);
    synth.Add({.duration = 1.0f, .frequency = 200.0f, .sweepTo = 800.0f, .envelope = {0.0f, 0.0f, 1.0f, 0.0f}});
    eng::AudioClip sweep = synth.Finish("sweep");
    // Both windows last 0.15 s, so their counts compare directly: about 203 crossings late against
    // 72 early, which is more than double.
    EXPECT_GT(ZeroCrossings(sweep, 0.8f, 0.95f), 2 * ZeroCrossings(sweep, 0.05f, 0.2f)); // about 676 Hz against 240

    // Builds a new synth for each call, so the seed alone decides the noise and no generator state
    // carries over.
    auto noise = [](std::uint64_t seed)
    {
        eng::Synth s(RATE, seed);
        s.Begin(0.1f);
        s.Add({.wave = eng::Wave::Noise, .duration = 0.1f, .frequency = 20000.0f, .envelope = {}});
        return s.Finish("noise").samples;
    };
    EXPECT_EQ(noise(7), noise(7));
    EXPECT_NE(noise(7), noise(8));
}

TEST(AudioSynthTest, SequenceHoldsLengthenNotesAndRestsAreSilent)
{
    eng::Synth synth(RATE);
    synth.Begin(1.0f);
    eng::Tone lead{.duration = 0.0f, .envelope = {0.001f, 0.0f, 1.0f, 0.0f}};
    // Five tokens of 0.2 s end at 1.0 s: the note, its hold from 0.2, the rest from 0.4, the chord
    // from 0.6 and the unknown word from 0.8. The double space adds no step. The windows below sit
    // inside these steps, clear of their edges.
    float end = synth.Sequence(lead, "C5 - .  E5+G5 bogus", 0.2f, 0.0f);
    EXPECT_FLOAT_EQ(end, 1.0f);
    eng::AudioClip clip = synth.Finish("seq");
    EXPECT_GT(Energy(clip, 0.25f, 0.35f), 0.1f);  // the hold
    EXPECT_LT(Energy(clip, 0.45f, 0.55f), 1e-4f); // the rest
    EXPECT_GT(Energy(clip, 0.65f, 0.75f), 0.1f);  // the chord
    EXPECT_LT(Energy(clip, 0.85f, 0.95f), 1e-4f); // an unknown token rests
}

TEST(AudioSynthTest, LoopFoldsItsTailOntoTheStartSoTheSeamIsSmooth)
{
    auto render = [](bool loop)
    {
        eng::Synth synth(RATE);
        synth.Begin(0.5f, false, loop);
        // The note starts 0.05 s before the end of the 0.5 s clip and lasts 0.2 s, so at least
        // 0.15 s of it has to wrap round to the start.
        synth.Add({.start = 0.45f, .duration = 0.2f, .frequency = 330.0f, .envelope = {0.01f, 0.0f, 1.0f, 0.3f}});
        return synth.Finish("loop");
    };
    eng::AudioClip looped = render(true);
    const auto& s = looped.samples;
    // When the clip repeats, the last sample is followed by the first, so this jump is heard like
    // any step between neighbours. It may be no larger than the largest step inside the clip, give
    // or take 1%.
    float seam = std::fabs(s.front() - s.back());
    float largestStep = 0.0f;
    for (std::size_t i = 1; i < s.size(); ++i)
    {
        largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
    }
    EXPECT_LE(seam, largestStep * 1.01f);
    EXPECT_GT(Energy(looped, 0.0f, 0.1f), 0.05f); // the note rings on at the start
    // Without looping nothing sounds this early, which shows that the energy above came from the
    // folded tail.
    EXPECT_LT(Energy(render(false), 0.0f, 0.1f), 1e-6f);
}

} // namespace

namespace
{
TEST(AudioSynthTest, TrianglesAtAnyPitchFoldNoFalseTonesDownAt441kHz)
{
    // From a bass note to the highest sparkle the game plays and beyond: everything that is not a
    // harmonic of the note stays 60 dB under it.
    for (float f : {110.0f, 500.0f, 680.0f, 1000.0f, 2093.0f, 4000.0f, 8000.0f})
    {
        eng::Synth synth(44100);
        synth.Begin(0.5f);
        eng::Tone tone;
        tone.wave = eng::Wave::Triangle;
        tone.duration = 0.5f;
        tone.frequency = f;
        tone.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
        synth.Add(tone);
        const eng::AudioClip clip = synth.Finish("Triangle");
        // Skips the first 2000 samples to keep the note's onset out of the spectrum. The window
        // ends at sample 18384, inside the 22050 that half a second holds at this rate.
        std::vector<float> middle(clip.samples.begin() + 2000, clip.samples.begin() + 2000 + 16384);
        std::vector<float> harmonics;
        // A triangle holds odd harmonics alone, hence the step of 2 * f, up to half the sample
        // rate. At 4000 Hz the list is 4000, 12000 and 20000; at 8000 Hz it is just the note
        // itself.
        for (float h = f; h < 22050.0f; h += 2.0f * f)
        {
            harmonics.push_back(h);
        }
        const float dbc = testsupport::UnwantedDbc(testsupport::SpectrumDb(middle), 44100.0f, harmonics, 30.0f);
        EXPECT_LT(dbc, -60.0f) << f << " Hz";
        if (f == 2093.0f)
        {
            std::printf("triangle at %.0f Hz, 44.1 kHz: strongest false tone %.1f dBc\n", f, dbc);
        }
    }
}
} // namespace
