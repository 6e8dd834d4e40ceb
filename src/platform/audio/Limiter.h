#pragma once
// The master bus limiter: keeps the mix under a ceiling without clipping. It looks a couple of
// milliseconds ahead (the output is delayed by that much), so the gain is already down, smoothly,
// when a peak arrives; afterwards it recovers slowly, so a burst of shots is not followed by an
// audible swell of the music. Below the ceiling it does nothing at all: the gain is exactly 1 and
// the samples pass unchanged, only delayed.
//
// Runs on the audio thread: Process never allocates (the buffers are sized by Configure).

#include <cstddef>
#include <vector>

namespace eng
{

struct LimiterConfig
{
    float ceiling = 0.95f;           // the loudest sample let through (about -0.45 dBFS)
    float lookAheadSeconds = 0.002f; // the delay the gain has to come down before a peak
    float releaseSeconds = 0.15f;    // time constant of the recovery to full gain
    bool enabled = true;             // off: samples pass undelayed and untouched
};

class Limiter
{
public:
    explicit Limiter(LimiterConfig config = {});

    // Sizes the look-ahead for `sampleRate` and forgets everything held.
    void Configure(int sampleRate);
    // Limits `frames` interleaved frames of `channels` (1 or 2) in place.
    void Process(float* samples, int frames, int channels);
    // Frames by which the output trails the input.
    int LatencyFrames() const { return config.enabled ? lookAhead : 0; }
    // The lowest gain applied since the last call (1: untouched); for meters and tests.
    float TakeLowestGain();
    const LimiterConfig& Config() const { return config; }

private:
    void Reset(int channels);
    bool AtRest() const;
    static float PeakOf(const float* samples, int count);
    void PassDelayed(float* samples, int frames, std::size_t ch);

    LimiterConfig config;
    int lookAhead = 1;         // frames
    int channelCount = 0;      // of the frames held; a change starts afresh
    float releaseCoeff = 0.0f; // per frame
    // The signal delayed by the look-ahead, a ring of lookAhead frames.
    std::vector<float> delay;
    std::size_t delayAt = 0;
    // Sliding minimum of the gain each frame needs, over the last lookAhead + 1 frames: a ring
    // of candidates (value, frame number), increasing in value from front to back.
    std::vector<float> minValue;
    std::vector<long long> minFrame;
    std::size_t minFront = 0;
    std::size_t minCount = 0;
    // The gain after recovery, and its running average over lookAhead + 1 frames.
    float held = 1.0f;
    std::vector<float> box;
    std::size_t boxAt = 0;
    double boxSum = 0.0;
    int boxBelowOne = 0; // entries under 1: none means the gain is exactly 1
    long long frame = 0;
    float lowest = 1.0f;
};

} // namespace eng
