#include "platform/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace eng
{

namespace
{
// i mod n for i below 2n, without a division.
std::size_t Wrap(std::size_t i, std::size_t n)
{
    return i >= n ? i - n : i;
}
} // namespace

Limiter::Limiter(LimiterConfig cfg) : config(cfg)
{
    Configure(48000);
}

void Limiter::Configure(int sampleRate)
{
    const float rate = static_cast<float>(std::max(1, sampleRate));
    lookAhead = std::max(1, static_cast<int>(std::lround(config.lookAheadSeconds * rate)));
    releaseCoeff = std::exp(-1.0f / (std::max(1e-4f, config.releaseSeconds) * rate));
    const auto window = static_cast<std::size_t>(lookAhead) + 1;
    delay.assign(static_cast<std::size_t>(lookAhead) * 2, 0.0f);
    minValue.assign(window, 1.0f);
    minFrame.assign(window, 0);
    box.assign(window, 1.0f);
    channelCount = 0;
    Reset(0);
}

void Limiter::Reset(int channels)
{
    channelCount = channels;
    std::fill(delay.begin(), delay.end(), 0.0f);
    std::fill(box.begin(), box.end(), 1.0f);
    delayAt = 0;
    minFront = 0;
    minCount = 0;
    held = 1.0f;
    boxAt = 0;
    boxSum = static_cast<double>(box.size());
    boxBelowOne = 0;
}

bool Limiter::AtRest() const
{
    // Full gain and nothing in the window asking for less.
    return held == 1.0f && boxBelowOne == 0 && (minCount == 0 || minValue[minFront] >= 1.0f);
}

float Limiter::PeakOf(const float* samples, int count)
{
    float peak = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        peak = std::max(peak, std::fabs(samples[i]));
    }
    return peak;
}

void Limiter::PassDelayed(float* samples, int frames, std::size_t ch)
{
    // A quiet block at rest: every frame needed full gain, so the window's minimum stays 1 and only
    // the delay line moves.
    const auto ring = static_cast<std::size_t>(lookAhead);
    for (int f = 0; f < frames; ++f)
    {
        float* x = samples + static_cast<std::size_t>(f) * ch;
        float* slot = delay.data() + delayAt * ch;
        for (std::size_t c = 0; c < ch; ++c)
        {
            std::swap(slot[c], x[c]);
        }
        delayAt = delayAt + 1 == ring ? 0 : delayAt + 1;
    }
    frame += frames;
    minCount = 0;
}

float Limiter::TakeLowestGain()
{
    const float value = lowest;
    lowest = 1.0f;
    return value;
}

void Limiter::Process(float* samples, int frames, int channels)
{
    if (!config.enabled || frames <= 0)
    {
        return;
    }
    channels = channels == 1 ? 1 : 2;
    if (channels != channelCount)
    {
        Reset(channels);
    }
    const std::size_t window = box.size();
    const auto ch = static_cast<std::size_t>(channels);
    if (AtRest() && PeakOf(samples, frames * channels) <= config.ceiling)
    {
        PassDelayed(samples, frames, ch);
        return;
    }
    for (int f = 0; f < frames; ++f, ++frame)
    {
        float* x = samples + static_cast<std::size_t>(f) * ch;
        // The gain this frame needs to stay under the ceiling.
        float peak = std::fabs(x[0]);
        if (channels == 2)
        {
            peak = std::max(peak, std::fabs(x[1]));
        }
        const float need = peak > config.ceiling ? config.ceiling / peak : 1.0f;

        // Sliding minimum over the window: drop candidates that left it or that `need` undercuts.
        while (minCount > 0 && minFrame[minFront] <= frame - static_cast<long long>(window))
        {
            minFront = minFront + 1 == window ? 0 : minFront + 1;
            --minCount;
        }
        while (minCount > 0 && minValue[Wrap(minFront + minCount - 1, window)] >= need)
        {
            --minCount;
        }
        const std::size_t back = Wrap(minFront + minCount, window);
        minValue[back] = need;
        minFrame[back] = frame;
        ++minCount;
        const float windowMin = minValue[minFront];

        // Down at once to the window's minimum, back up slowly; then averaged over the window, so
        // the gain glides down over the look-ahead and is at its lowest when the peak comes out.
        held = std::min(windowMin, 1.0f - (1.0f - held) * releaseCoeff);
        if (held > 0.99999f && windowMin >= 1.0f)
        {
            held = 1.0f;
        }
        boxBelowOne -= box[boxAt] < 1.0f ? 1 : 0;
        boxSum += static_cast<double>(held) - box[boxAt];
        box[boxAt] = held;
        boxBelowOne += held < 1.0f ? 1 : 0;
        boxAt = boxAt + 1 == window ? 0 : boxAt + 1;
        float gain = 1.0f;
        if (boxBelowOne > 0)
        {
            gain = static_cast<float>(boxSum / static_cast<double>(window));
        }
        else
        {
            boxSum = static_cast<double>(window); // no drift once back at rest
        }
        lowest = std::min(lowest, gain);

        // Out goes the frame of lookAhead frames ago, in comes this one.
        float* slot = delay.data() + delayAt * ch;
        for (std::size_t c = 0; c < ch; ++c)
        {
            const float late = slot[c];
            slot[c] = x[c];
            x[c] = late * gain;
        }
        delayAt = delayAt + 1 == static_cast<std::size_t>(lookAhead) ? 0 : delayAt + 1;
    }
}

} // namespace eng
