#include "platform/audio/Loudness.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng
{

namespace
{
constexpr double PI = 3.14159265358979323846;

// Butterworth: two sections of these Qs make a fourth-order high-pass.
constexpr float BUTTERWORTH4_Q[] = {0.5411961f, 1.3065630f};

// The K-weighting's two stages (a shelf for the head's effect, a high-pass for the ear's
// insensitivity to rumble), from their analogue prototypes so any sample rate works.
constexpr float K_SHELF_HZ = 1681.974f;
constexpr float K_SHELF_DB = 3.999844f;
constexpr float K_SHELF_Q = 0.7071752f;
constexpr float K_HIGHPASS_HZ = 38.13547f;
constexpr float K_HIGHPASS_Q = 0.5003270f;

std::vector<float> Channel(const AudioClip& clip, int c)
{
    const auto ch = static_cast<std::size_t>(std::max(1, clip.channels));
    std::vector<float> out(clip.Frames());
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        out[i] = clip.samples[i * ch + static_cast<std::size_t>(c)];
    }
    return out;
}

void Filter(std::vector<float>& samples, const Biquad& section)
{
    BiquadRun run(section);
    for (float& s : samples)
    {
        s = run.Next(s);
    }
}

void SteepHighPass(std::vector<float>& samples, int rate, float hz)
{
    for (float q : BUTTERWORTH4_Q)
    {
        Filter(samples, Biquad::HighPass(rate, hz, q));
    }
}
} // namespace

Biquad Biquad::HighPass(int sampleRate, float hz, float q)
{
    const double k = std::tan(PI * hz / sampleRate);
    const double norm = 1.0 / (1.0 + k / q + k * k);
    Biquad f;
    f.b0 = static_cast<float>(norm);
    f.b1 = static_cast<float>(-2.0 * norm);
    f.b2 = f.b0;
    f.a1 = static_cast<float>(2.0 * (k * k - 1.0) * norm);
    f.a2 = static_cast<float>((1.0 - k / q + k * k) * norm);
    return f;
}

Biquad Biquad::HighShelf(int sampleRate, float hz, float gainDb, float q)
{
    const double k = std::tan(PI * hz / sampleRate);
    const double vh = std::pow(10.0, gainDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    Biquad f;
    f.b0 = static_cast<float>((vh + vb * k / q + k * k) / a0);
    f.b1 = static_cast<float>(2.0 * (k * k - vh) / a0);
    f.b2 = static_cast<float>((vh - vb * k / q + k * k) / a0);
    f.a1 = static_cast<float>(2.0 * (k * k - 1.0) / a0);
    f.a2 = static_cast<float>((1.0 - k / q + k * k) / a0);
    return f;
}

float ClipLoudness(const AudioClip& clip, const LoudnessOptions& options)
{
    const std::size_t frames = clip.Frames();
    if (frames == 0 || clip.sampleRate <= 0)
    {
        return SILENCE_LUFS;
    }
    // The channels' weighted squares summed frame by frame, then as running sums.
    std::vector<double> energy(frames + 1, 0.0);
    for (int c = 0; c < clip.channels; ++c)
    {
        std::vector<float> s = Channel(clip, c);
        if (options.highpassHz > 0.0f)
        {
            SteepHighPass(s, clip.sampleRate, options.highpassHz);
        }
        Filter(s, Biquad::HighShelf(clip.sampleRate, K_SHELF_HZ, K_SHELF_DB, K_SHELF_Q));
        Filter(s, Biquad::HighPass(clip.sampleRate, K_HIGHPASS_HZ, K_HIGHPASS_Q));
        for (std::size_t i = 0; i < frames; ++i)
        {
            energy[i + 1] += static_cast<double>(s[i]) * s[i];
        }
    }
    for (std::size_t i = 0; i < frames; ++i)
    {
        energy[i + 1] += energy[i];
    }
    const auto window = std::max<std::size_t>(1, static_cast<std::size_t>(options.windowSeconds * clip.sampleRate));
    const auto hop = std::max<std::size_t>(1, static_cast<std::size_t>(options.hopSeconds * clip.sampleRate));
    double loudest = 0.0;
    for (std::size_t start = 0;; start += hop)
    {
        const std::size_t end = std::min(frames, start + window);
        loudest = std::max(loudest, energy[end] - energy[std::min(start, frames)]);
        if (start + window >= frames)
        {
            break;
        }
    }
    const double meanSquare = loudest / static_cast<double>(window);
    if (!(meanSquare > 1e-12))
    {
        return SILENCE_LUFS;
    }
    return static_cast<float>(-0.691 + 10.0 * std::log10(meanSquare));
}

AudioClip HighPassed(const AudioClip& clip, float hz)
{
    AudioClip out = clip;
    const auto ch = static_cast<std::size_t>(std::max(1, clip.channels));
    for (int c = 0; c < clip.channels; ++c)
    {
        std::vector<float> s = Channel(clip, c);
        SteepHighPass(s, clip.sampleRate, hz);
        for (std::size_t i = 0; i < s.size(); ++i)
        {
            out.samples[i * ch + static_cast<std::size_t>(c)] = s[i];
        }
    }
    return out;
}

} // namespace eng
