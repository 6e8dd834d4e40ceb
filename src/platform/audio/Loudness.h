#pragma once
// Loudness as a listener hears it rather than as a meter of peaks: K-weighted (the broadcast
// loudness weighting, which favours the presence range the ear is keenest on), in LUFS.
//
// Game sounds are mostly shorter than a loudness meter's window, so a clip's loudness here is its
// loudest momentary loudness: the K-weighted mean square over any 400 ms of it (a shorter clip is
// measured as if followed by silence), so a brief click reads quieter than a held tone of the same
// peak, as it sounds.

#include "platform/audio/AudioClip.h"

namespace eng
{

// A second-order filter section (direct form I). Coefficients normalised so a0 = 1.
struct Biquad
{
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;

    static Biquad HighPass(int sampleRate, float hz, float q);
    static Biquad HighShelf(int sampleRate, float hz, float gainDb, float q);
};

// Runs a chain of sections over one channel's samples, with state of its own.
class BiquadRun
{
public:
    explicit BiquadRun(const Biquad& section) : f(section) {}
    float Next(float x)
    {
        const double y = f.b0 * x + f.b1 * x1 + f.b2 * x2 - f.a1 * y1 - f.a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return static_cast<float>(y);
    }

private:
    Biquad f;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
};

struct LoudnessOptions
{
    float windowSeconds = 0.4f; // a momentary loudness window
    float hopSeconds = 0.01f;
    // A steep (24 dB per octave) high-pass before the weighting; 0: none. 300 Hz stands in for a
    // phone's speaker, which plays nothing much below it.
    float highpassHz = 0.0f;
};

// The loudest momentary loudness of `clip` in LUFS; SILENCE_LUFS for a silent clip.
float ClipLoudness(const AudioClip& clip, const LoudnessOptions& options = {});
constexpr float SILENCE_LUFS = -120.0f;

// The clip's samples with the steep high-pass of `hz` applied (a phone speaker's stand-in).
AudioClip HighPassed(const AudioClip& clip, float hz);

} // namespace eng
