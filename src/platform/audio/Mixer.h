#pragma once
// The software mixer every player plays through. The game changes channels on the main thread;
// a backend's audio thread calls Mix() to pull interleaved frames. Both sides take one short lock;
// Mix() never allocates and never releases a clip, so the audio thread cannot stall on the heap.
//
// A channel is what a player owns: one clip that plays, loops, pauses and stops, plus any number
// of one-shots (up to the pool size) that ride on the channel's volume and mute.

#include "platform/audio/AudioClip.h"
#include "platform/audio/Limiter.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace eng
{

// A checked reference to a mixer channel: a stale or empty one is ignored by every call.
struct MixerChannel
{
    std::uint32_t slot = 0;
    std::uint32_t generation = 0; // 0: no channel
    bool Valid() const { return generation != 0; }
    bool operator==(const MixerChannel&) const = default;
};

struct MixerConfig
{
    int sampleRate = 48000;
    int maxChannels = 64;
    int maxOneShots = 64;  // shared by all channels; when full the one-shot nearest its end is reused
    LimiterConfig limiter; // on the master bus, after every voice is summed
};

class Mixer
{
public:
    // Gain changes are spread over at most this many frames, so fades do not click.
    static constexpr int BLOCK_FRAMES = 256;

    explicit Mixer(MixerConfig config = {});
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int SampleRate() const;
    // The backend may open the device at another rate; clips are resampled to it, band-limited.
    void SetSampleRate(int rate);
    // Frames by which what is heard trails what was mixed (the limiter's look-ahead).
    int LatencyFrames() const;
    // The lowest gain the master limiter applied since the last call (1: it did nothing).
    float TakeLowestLimiterGain();
    float MasterVolume() const;
    void SetMasterVolume(float volume);

    // An invalid channel when all are taken.
    MixerChannel CreateChannel();
    void DestroyChannel(MixerChannel channel);
    int ChannelCount() const;

    // Replaces the clip and stops what the channel was playing (its one-shots go on).
    void SetClip(MixerChannel channel, AudioClipPtr clip);
    AudioClipPtr Clip(MixerChannel channel) const;
    void SetVolume(MixerChannel channel, float volume); // clamped to [0, 1]
    void SetMute(MixerChannel channel, bool mute);
    void SetLoop(MixerChannel channel, bool loop);

    // Plays the clip from the start (or from the time set while stopped); while playing it starts
    // over, while paused it goes on.
    void Play(MixerChannel channel);
    // Stops the clip and every one-shot of the channel; the clip rewinds.
    void Stop(MixerChannel channel);
    // Holds the clip and the one-shots where they are; Play or UnPause goes on from there.
    void Pause(MixerChannel channel);
    void UnPause(MixerChannel channel);
    // Plays `clip` once over whatever the channel plays, at volume × volumeScale, its pitch and
    // speed multiplied by `pitch` (clamped to [0.25, 4]).
    void PlayOneShot(MixerChannel channel, AudioClipPtr clip, float volumeScale, float pitch = 1.0f);

    bool IsPlaying(MixerChannel channel) const; // the clip, not paused
    bool IsPaused(MixerChannel channel) const;
    int OneShotsPlaying(MixerChannel channel) const;
    // Seconds into the clip.
    double Time(MixerChannel channel) const;
    void SetTime(MixerChannel channel, double seconds);

    // Audio thread. Writes `frames` interleaved frames of `outChannels` (1 or 2), limited to the
    // limiter's ceiling (and clamped to [-1, 1] should the limiter be off).
    void Mix(float* out, int frames, int outChannels = 2);
    void MixInt16(std::int16_t* out, int frames, int outChannels = 2);
    // Moves every voice on by `frames` without making sound, for backends that play nothing.
    void Advance(int frames);

private:
    struct Voice
    {
        AudioClipPtr clip;   // released only on the main thread
        double position = 0; // in clip frames
        float scale = 1.0f;  // one-shot volume scale
        float pitch = 1.0f;  // one-shot playback speed
        float lastGain = 0.0f;
        bool fresh = true; // starts at its gain instead of ramping up to it
        bool active = false;
        std::uint32_t channel = 0; // owning channel slot (one-shots)
    };
    struct Channel
    {
        Voice main;
        float volume = 1.0f;
        bool mute = false;
        bool loop = false;
        bool paused = false;
        bool inUse = false;
        std::uint32_t generation = 0;
    };

    Channel* Find(MixerChannel channel);
    const Channel* Find(MixerChannel channel) const;
    float TargetGain(const Channel& ch, const Voice& v) const;
    void MixBlock(float* out, int frames, int outChannels);
    void MixVoice(Voice& voice, const Channel& ch, bool loop, float* out, int frames, int outChannels);
    static bool Step(Voice& voice, bool loop, double frames);
    double StepFor(const Voice& voice) const;

    mutable std::mutex lock;
    MixerConfig config;
    float masterVolume = 1.0f;
    std::vector<Channel> channels;
    std::vector<Voice> oneShots;
    std::vector<float> scratch; // one block of stereo frames for the int16 path
    Limiter limiter;
};

} // namespace eng
