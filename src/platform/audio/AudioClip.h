#pragma once
// A sound held in memory: interleaved float samples in [-1, 1] at a sample rate. Clips are made
// once (by the synthesiser) and then shared read-only between players and the mixer thread.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace eng
{

struct AudioClip
{
    std::string name;
    int sampleRate = 48000;
    int channels = 1;           // 1 mono, 2 stereo (left, right interleaved)
    std::vector<float> samples; // frames × channels
    bool loopable = false;      // rendered so that its end runs on into its start without a seam

    std::size_t Frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    // Seconds.
    float Length() const
    {
        return sampleRate > 0 ? static_cast<float>(Frames()) / static_cast<float>(sampleRate) : 0.0f;
    }
    float Peak() const;
    // Root mean square over every sample, a rough loudness.
    float Rms() const;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace eng
