#include "platform/audio/Resampler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace eng
{

namespace
{
constexpr int FINE = 512;           // samples of the prototype kernel per zero crossing
constexpr double KAISER_BETA = 7.0; // side lobes about 72 dB down
// The cut-off sits this far under the Nyquist frequency, so that the kernel's whole transition
// band lies below it and nothing above it gets through.
constexpr double TRANSITION = 1.27;
constexpr double PI = 3.14159265358979323846;
// The reading speeds tabulated: at the clip's rate or slower, then the few per cent a pitched shot
// or a 48 kHz clip on a 44.1 kHz device reads faster, then coarser steps for anything quicker.
constexpr double STEPS[] = {1.0, 1.04, 1.08, 1.12, 1.16, 1.25, 1.5, 2.0, 3.0, 4.0};

double BesselI0(double x)
{
    double sum = 1.0;
    double term = 1.0;
    for (int k = 1; k < 40; ++k)
    {
        const double half = x / (2.0 * k);
        term *= half * half;
        sum += term;
    }
    return sum;
}

// The windowed sinc at `u` zero crossings from its centre, from a fine table of it (the tables
// below are built from this at start, so the window's Bessel function is evaluated only FINE times
// per zero crossing).
double Prototype(double u)
{
    static const std::vector<double> fine = []
    {
        std::vector<double> k(static_cast<std::size_t>(Resampler::ZEROS * FINE) + 2, 0.0);
        for (std::size_t i = 0; i + 1 < k.size(); ++i)
        {
            const double x = static_cast<double>(i) / FINE;
            const double r = x / Resampler::ZEROS;
            const double sinc = x == 0.0 ? 1.0 : std::sin(PI * x) / (PI * x);
            k[i] = r >= 1.0 ? 0.0 : sinc * BesselI0(KAISER_BETA * std::sqrt(1.0 - r * r));
        }
        return k;
    }();
    const double x = std::fabs(u) * FINE;
    const auto i = static_cast<std::size_t>(x);
    if (i + 1 >= fine.size())
    {
        return 0.0;
    }
    return fine[i] + (fine[i + 1] - fine[i]) * (x - static_cast<double>(i));
}

Resampler::Table Build(double maxStep)
{
    // Cut-off at the output's Nyquist frequency (in clip frames) less the transition band.
    const double scale = 1.0 / (std::max(1.0, maxStep) * TRANSITION);
    Resampler::Table table;
    table.maxStep = maxStep;
    table.half = static_cast<int>(std::ceil(Resampler::ZEROS / scale));
    const auto taps = static_cast<std::size_t>(2 * table.half);
    table.weights.assign(static_cast<std::size_t>(Resampler::PHASES + 1) * taps, 0.0f);
    for (int row = 0; row <= Resampler::PHASES; ++row)
    {
        const double phase = static_cast<double>(row) / Resampler::PHASES;
        float* w = table.weights.data() + static_cast<std::size_t>(row) * taps;
        double sum = 0.0;
        for (std::size_t j = 0; j < taps; ++j)
        {
            // Tap j reads frame floor(position) - half + 1 + j.
            const double distance = phase + static_cast<double>(table.half - 1) - static_cast<double>(j);
            w[j] = static_cast<float>(Prototype(distance * scale));
            sum += w[j];
        }
        // Each row sums to 1, so a constant comes out exactly as it went in.
        for (std::size_t j = 0; j < taps; ++j)
        {
            w[j] = static_cast<float>(w[j] / sum);
        }
    }
    return table;
}

const std::array<Resampler::Table, std::size(STEPS)>& Tables()
{
    static const std::array<Resampler::Table, std::size(STEPS)> tables = []
    {
        std::array<Resampler::Table, std::size(STEPS)> t;
        for (std::size_t i = 0; i < t.size(); ++i)
        {
            t[i] = Build(STEPS[i]);
        }
        return t;
    }();
    return tables;
}

// Two rows of weights over `taps` frames from `s`, `stride` floats apart. Four running sums each,
// so the multiplications do not wait on one another (a fixed order: the result is the same on
// every run).
inline void Dot(const float* a, const float* b, const float* s, std::size_t taps, std::size_t stride, float& sa,
                float& sb)
{
    float x[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float y[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    std::size_t j = 0;
    for (; j + 4 <= taps; j += 4)
    {
        for (std::size_t k = 0; k < 4; ++k)
        {
            const float v = s[(j + k) * stride];
            x[k] += a[j + k] * v;
            y[k] += b[j + k] * v;
        }
    }
    for (; j < taps; ++j)
    {
        const float v = s[j * stride];
        x[0] += a[j] * v;
        y[0] += b[j] * v;
    }
    sa = (x[0] + x[1]) + (x[2] + x[3]);
    sb = (y[0] + y[1]) + (y[2] + y[3]);
}
} // namespace

const Resampler::Table& Resampler::For(double step)
{
    const auto& tables = Tables();
    for (const Table& t : tables)
    {
        if (step <= t.maxStep)
        {
            return t;
        }
    }
    return tables.back();
}

void Resampler::Read(const Table& table, const AudioClip& clip, double position, bool loop, float* out)
{
    const auto length = static_cast<long long>(clip.Frames());
    const int channels = std::min(clip.channels, 2);
    const auto stride = static_cast<std::size_t>(clip.channels);
    const auto taps = static_cast<std::size_t>(2 * table.half);
    const double whole = std::floor(position);
    const double at = (position - whole) * PHASES;
    const auto row = std::min(static_cast<std::size_t>(at), static_cast<std::size_t>(PHASES - 1));
    const auto t = static_cast<float>(at - static_cast<double>(row));
    const float* a = table.weights.data() + row * taps;
    const float* b = a + taps;
    const long long first = static_cast<long long>(whole) - table.half + 1;
    if (first >= 0 && first + static_cast<long long>(taps) <= length)
    {
        // Wholly inside the clip: the common case, two dot products the compiler can vectorise.
        const float* s = clip.samples.data() + static_cast<std::size_t>(first) * stride;
        for (int c = 0; c < channels; ++c)
        {
            float sa = 0.0f;
            float sb = 0.0f;
            Dot(a, b, s + c, taps, stride, sa, sb);
            out[c] = sa + (sb - sa) * t;
        }
        return;
    }
    // Across the start or the end: silence there, or the other end of a loop.
    float sum[2] = {0.0f, 0.0f};
    for (std::size_t j = 0; j < taps; ++j)
    {
        long long frame = first + static_cast<long long>(j);
        if (frame < 0 || frame >= length)
        {
            if (!loop || length == 0)
            {
                continue;
            }
            frame = ((frame % length) + length) % length;
        }
        const float w = a[j] + (b[j] - a[j]) * t;
        const float* s = clip.samples.data() + static_cast<std::size_t>(frame) * stride;
        for (int c = 0; c < channels; ++c)
        {
            sum[c] += w * s[c];
        }
    }
    for (int c = 0; c < channels; ++c)
    {
        out[c] = sum[c];
    }
}

} // namespace eng
