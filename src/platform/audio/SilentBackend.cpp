/*
 * Turns elapsed real time into whole frames for the mixer to advance or mix, while Pull mixes on
 * demand without touching the frames Update still owes.
 */
#include "platform/audio/SilentBackend.h"

#include <algorithm>
#include <cmath>

namespace eng
{

bool SilentBackend::Open(int rate, int outChannels)
{
    sampleRate = std::max(1, rate);
    channels = outChannels == 1 ? 1 : 2;
    pending = 0.0;
    open = true;
    if (mixer)
    {
        mixer->SetSampleRate(sampleRate);
    }
    return true;
}

void SilentBackend::Update(float realSeconds)
{
    // Written as a negated comparison so that NaN is rejected along with zero and negative times.
    if (!open || !mixer || !(realSeconds > 0.0f))
    {
        return;
    }
    pending += static_cast<double>(realSeconds) * sampleRate;
    // The fraction carries over: at 44100 Hz, 0.016 s gives 705.6, so 705 frames now and 706 next
    // time.
    auto frames = static_cast<int>(std::floor(pending));
    pending -= frames;
    if (!mixOnUpdate)
    {
        mixer->Advance(frames);
        return;
    }
    discard.resize(static_cast<std::size_t>(Mixer::BLOCK_FRAMES) * static_cast<std::size_t>(channels));
    for (int done = 0; done < frames;)
    {
        // The buffer holds one block, so longer updates are split.
        int n = std::min(Mixer::BLOCK_FRAMES, frames - done);
        mixer->Mix(discard.data(), n, channels);
        done += n;
    }
}

std::vector<float> SilentBackend::Pull(int frames)
{
    std::vector<float> out;
    if (!open || !mixer || frames <= 0)
    {
        return out;
    }
    out.resize(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    mixer->Mix(out.data(), frames, channels);
    return out;
}

} // namespace eng
