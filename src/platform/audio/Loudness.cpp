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
    if (frames == 0 || clip.sampleRate <= 0 || clip.channels < 1)
    {
        return SILENCE_LUFS;
    }
    const AudioClip* source = &clip;
    AudioClip filtered;
    if (options.highpassHz > 0.0f)
    {
        filtered = HighPassed(clip, options.highpassHz);
        source = &filtered;
    }
    const auto ch = static_cast<std::size_t>(std::min(clip.channels, 2));
    const auto stride = static_cast<std::size_t>(clip.channels);
    const auto hop =
        std::max<std::size_t>(1, static_cast<std::size_t>(options.hopSeconds * static_cast<float>(clip.sampleRate)));
    const std::size_t hopsPerWindow = std::max<std::size_t>(
        1, static_cast<std::size_t>(std::lround(options.windowSeconds / std::max(1e-6f, options.hopSeconds))));

    // One pass over the frames a hop at a time, every channel through the two weighting stages,
    // the squares summed per hop. The stages are transposed direct form II with the coefficients
    // shared by the channels, so the whole state stays in registers.
    const Biquad k1 = Biquad::HighShelf(clip.sampleRate, K_SHELF_HZ, K_SHELF_DB, K_SHELF_Q);
    const Biquad k2 = Biquad::HighPass(clip.sampleRate, K_HIGHPASS_HZ, K_HIGHPASS_Q);
    struct Stages
    {
        double s1 = 0.0, s2 = 0.0, t1 = 0.0, t2 = 0.0;
        double Next(double x, const Biquad& k1, const Biquad& k2)
        {
            const double u = k1.b0 * x + s1;
            s1 = k1.b1 * x - k1.a1 * u + s2;
            s2 = k1.b2 * x - k1.a2 * u;
            const double y = k2.b0 * u + t1;
            t1 = k2.b1 * u - k2.a1 * y + t2;
            t2 = k2.b2 * u - k2.a2 * y;
            return y;
        }
    };
    Stages left;
    Stages right;
    std::vector<double> hops((frames + hop - 1) / hop, 0.0);
    const float* samples = source->samples.data();
    for (std::size_t h = 0; h < hops.size(); ++h)
    {
        const std::size_t end = std::min(frames, (h + 1) * hop);
        double sum = 0.0;
        if (ch == 2)
        {
            // Both channels in one loop: their filters do not wait on each other.
            double other = 0.0;
            for (std::size_t f = h * hop; f < end; ++f)
            {
                const double l = left.Next(samples[f * stride], k1, k2);
                const double r = right.Next(samples[f * stride + 1], k1, k2);
                sum += l * l;
                other += r * r;
            }
            sum += other;
        }
        else
        {
            for (std::size_t f = h * hop; f < end; ++f)
            {
                const double y = left.Next(samples[f * stride], k1, k2);
                sum += y * y;
            }
        }
        hops[h] = sum;
    }
    // The loudest window of hopsPerWindow hops (a clip shorter than one is padded with silence).
    double window = 0.0;
    double loudest = 0.0;
    for (std::size_t i = 0; i < hops.size(); ++i)
    {
        window += hops[i];
        if (i >= hopsPerWindow)
        {
            window -= hops[i - hopsPerWindow];
        }
        loudest = std::max(loudest, window);
    }
    const double meanSquare = loudest / static_cast<double>(hop * hopsPerWindow);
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
