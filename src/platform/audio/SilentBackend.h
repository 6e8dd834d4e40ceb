#pragma once
// The backend of headless runs and tests: no device, no thread. Each frame it moves playback on by
// the frame's real time, so players finish and loops wrap as they would with sound. Tests pull
// mixed frames on demand to measure what would have been heard.

#include "platform/audio/AudioBackend.h"

#include <vector>

namespace eng
{

class SilentBackend : public AudioBackend
{
public:
    bool Open(int sampleRate, int channels) override;
    void Close() override { open = false; }
    bool IsOpen() const override { return open; }
    int SampleRate() const override { return sampleRate; }
    int Channels() const override { return channels; }
    void Update(float realSeconds) override;

    // Mixes `frames` frames now and returns them interleaved; empty when closed or without a mixer.
    std::vector<float> Pull(int frames);
    // When set, Update mixes and discards instead of only moving playback on (costs what a device
    // would; off by default).
    bool mixOnUpdate = false;

private:
    bool open = false;
    int sampleRate = 48000;
    int channels = 2;
    double pending = 0.0; // frames owed from earlier updates, below one
    std::vector<float> discard;
};

} // namespace eng
