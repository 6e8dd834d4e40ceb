/*
 * Measures how loud a clip is by running once over its interleaved samples, all channels together;
 * an empty clip gives zero.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace eng
{

float AudioClip::Peak() const
{
    float peak = 0.0f;
    for (float s : samples)
    {
        peak = std::max(peak, std::fabs(s));
    }
    return peak;
}

float AudioClip::Rms() const
{
    if (samples.empty())
    {
        return 0.0f;
    }
    // Summed in double so that long clips keep their small squares.
    double sum = 0.0;
    for (float s : samples)
    {
        sum += static_cast<double>(s) * s;
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

} // namespace eng
