#include "platform/audio/Resampler.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace eng
{

namespace
{
constexpr int PHASES = 256;         // table entries per zero crossing
constexpr double KAISER_BETA = 7.0; // side lobes about 72 dB down
// The cut-off sits this far under the Nyquist frequency, so that the kernel's whole transition
// band lies below it and nothing above it gets through.
constexpr double TRANSITION = 1.27;
constexpr double PI = 3.14159265358979323846;
constexpr std::size_t TABLE_SIZE = static_cast<std::size_t>(Resampler::ZEROS * PHASES) + 2;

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

// The windowed sinc at u = i / PHASES zero crossings from its centre.
const std::array<float, TABLE_SIZE>& Kernel()
{
    static const std::array<float, TABLE_SIZE> table = [] {
        std::array<float, TABLE_SIZE> t{};
        const double norm = 1.0 / BesselI0(KAISER_BETA);
        for (std::size_t i = 0; i < TABLE_SIZE; ++i)
        {
            const double u = static_cast<double>(i) / PHASES;
            const double r = u / Resampler::ZEROS;
            if (r >= 1.0)
            {
                continue;
            }
            const double sinc = u == 0.0 ? 1.0 : std::sin(PI * u) / (PI * u);
            t[i] = static_cast<float>(sinc * BesselI0(KAISER_BETA * std::sqrt(1.0 - r * r)) * norm);
        }
        return t;
    }();
    return table;
}
} // namespace

float Resampler::Scale(double step)
{
    const double speed = std::max(1.0, step);
    return static_cast<float>(1.0 / (speed * TRANSITION));
}

void Resampler::Read(const AudioClip& clip, double position, float scale, bool loop, float* out)
{
    const std::array<float, TABLE_SIZE>& kernel = Kernel();
    const auto length = static_cast<long long>(clip.Frames());
    const int channels = std::min(clip.channels, 2);
    const auto stride = static_cast<std::size_t>(clip.channels);
    const double reach = ZEROS / static_cast<double>(scale);
    const auto first = static_cast<long long>(std::floor(position - reach)) + 1;
    const auto last = static_cast<long long>(std::floor(position + reach));
    const float tableStep = scale * PHASES;
    float sum[2] = {0.0f, 0.0f};
    float weights = 0.0f;
    for (long long i = first; i <= last; ++i)
    {
        const float x = static_cast<float>(std::fabs(position - static_cast<double>(i))) * tableStep;
        const auto at = static_cast<std::size_t>(x);
        if (at + 1 >= TABLE_SIZE)
        {
            continue;
        }
        const float w = kernel[at] + (kernel[at + 1] - kernel[at]) * (x - static_cast<float>(at));
        weights += w;
        long long frame = i;
        if (frame < 0 || frame >= length)
        {
            if (!loop || length == 0)
            {
                continue;
            }
            frame = ((frame % length) + length) % length;
        }
        const float* s = clip.samples.data() + static_cast<std::size_t>(frame) * stride;
        for (int c = 0; c < channels; ++c)
        {
            sum[c] += w * s[c];
        }
    }
    // Dividing by the weights read makes a constant come out exactly as it went in.
    const float norm = weights > 0.0f ? 1.0f / weights : 0.0f;
    for (int c = 0; c < channels; ++c)
    {
        out[c] = sum[c] * norm;
    }
}

} // namespace eng
