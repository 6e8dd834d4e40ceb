#pragma once
// What an audio engineer reads off a render: how long a sound rings, how loud it is on a phone,
// and what a spectrum holds besides the tones that were asked for.

#include "platform/audio/AudioClip.h"
#include "platform/audio/Loudness.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace testsupport
{

// A phone speaker's stand-in: what is left of a sound above 300 Hz.
constexpr float PHONE_SPEAKER_HZ = 300.0f;

inline float PhoneLoudness(const eng::AudioClip& clip)
{
    return eng::ClipLoudness(clip, {.highpassHz = PHONE_SPEAKER_HZ});
}

// Seconds from a clip's loudest moment until its level (in 5 ms slices) last stands within
// `db` of that loudest moment: how long it is heard ringing.
inline float RingSeconds(const eng::AudioClip& clip, float db = 40.0f)
{
    const auto ch = static_cast<std::size_t>(std::max(1, clip.channels));
    const auto slice = static_cast<std::size_t>(std::max(1, clip.sampleRate / 200));
    std::vector<float> level;
    for (std::size_t at = 0; at < clip.Frames(); at += slice)
    {
        float peak = 0.0f;
        for (std::size_t f = at; f < std::min(clip.Frames(), at + slice); ++f)
        {
            for (std::size_t c = 0; c < ch; ++c)
            {
                peak = std::max(peak, std::fabs(clip.samples[f * ch + c]));
            }
        }
        level.push_back(peak);
    }
    if (level.empty())
    {
        return 0.0f;
    }
    const auto loudest = static_cast<std::size_t>(std::max_element(level.begin(), level.end()) - level.begin());
    const float floor = level[loudest] * std::pow(10.0f, -db / 20.0f);
    std::size_t last = loudest;
    for (std::size_t i = loudest; i < level.size(); ++i)
    {
        if (level[i] >= floor)
        {
            last = i;
        }
    }
    return static_cast<float>(last + 1 - loudest) * static_cast<float>(slice) / static_cast<float>(clip.sampleRate);
}

// Magnitude spectrum (dB, 0 dB = a full-scale sine) of `samples` under a Blackman-Harris window,
// whose side lobes lie below -90 dB so that only what is in the signal shows; the length is cut
// to a power of two. Bin i is i × rate / size Hz.
inline std::vector<float> SpectrumDb(std::vector<float> samples)
{
    std::size_t n = 1;
    while (n * 2 <= samples.size())
    {
        n *= 2;
    }
    samples.resize(n);
    const double pi = 3.14159265358979323846;
    std::vector<std::complex<double>> x(n);
    double windowSum = 0.0;
    for (std::size_t i = 0; i < n; ++i)
    {
        const double p = 2.0 * pi * static_cast<double>(i) / static_cast<double>(n);
        const double w = 0.35875 - 0.48829 * std::cos(p) + 0.14128 * std::cos(2 * p) - 0.01168 * std::cos(3 * p);
        x[i] = samples[i] * w;
        windowSum += w;
    }
    // Iterative radix-2 transform.
    for (std::size_t i = 1, j = 0; i < n; ++i)
    {
        std::size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
        {
            j ^= bit;
        }
        j ^= bit;
        if (i < j)
        {
            std::swap(x[i], x[j]);
        }
    }
    for (std::size_t len = 2; len <= n; len <<= 1)
    {
        const std::complex<double> turn = std::polar(1.0, -2.0 * pi / static_cast<double>(len));
        for (std::size_t i = 0; i < n; i += len)
        {
            std::complex<double> w = 1.0;
            for (std::size_t k = 0; k < len / 2; ++k)
            {
                const std::complex<double> a = x[i + k];
                const std::complex<double> b = x[i + k + len / 2] * w;
                x[i + k] = a + b;
                x[i + k + len / 2] = a - b;
                w *= turn;
            }
        }
    }
    std::vector<float> db(n / 2);
    for (std::size_t i = 0; i < n / 2; ++i)
    {
        const double amplitude = 2.0 * std::abs(x[i]) / windowSum;
        db[i] = static_cast<float>(20.0 * std::log10(std::max(amplitude, 1e-12)));
    }
    return db;
}

// The loudest part of a spectrum that lies further than `guardHz` from every wanted frequency,
// in dB relative to the loudest wanted one (dBc).
inline float UnwantedDbc(const std::vector<float>& db, float rate, const std::vector<float>& wantedHz, float guardHz)
{
    const float binHz = rate / (2.0f * static_cast<float>(db.size()));
    float carrier = -300.0f;
    float unwanted = -300.0f;
    for (std::size_t i = 1; i < db.size(); ++i)
    {
        const float hz = static_cast<float>(i) * binHz;
        bool wanted = false;
        for (float w : wantedHz)
        {
            wanted = wanted || std::fabs(hz - w) <= guardHz;
        }
        (wanted ? carrier : unwanted) = std::max(wanted ? carrier : unwanted, db[i]);
    }
    return unwanted - carrier;
}

} // namespace testsupport
