/*
 * Sums the active voices of all channels into interleaved blocks of output, under one mutex shared
 * by the controlling calls and the audio callback. Control calls only change channel and voice
 * state; Mix and MixInt16 pick it up block by block, where MixBlock adds each voice through
 * MixVoice and then runs the limiter over the sum. Channels are reached through
 * slot-and-generation handles resolved by Find, so a stale handle does nothing. The private
 * helpers take no lock and expect the caller to hold it; the mutex is not recursive, so they must
 * not call the public methods. Advance moves the same positions through Step without producing
 * samples.
 */
#include "platform/audio/Mixer.h"

#include "platform/audio/Resampler.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng
{

Mixer::Mixer(MixerConfig cfg) : config(cfg), limiter(cfg.limiter)
{
    // StepFor divides by this rate, so it is kept at 1 or more here and in SetSampleRate.
    config.sampleRate = std::max(1, config.sampleRate);
    limiter.Configure(config.sampleRate);
    Resampler::For(1.0); // builds the kernels here, not on the audio thread
    // Neither pool is resized after this, so slot numbers stored in handles and one-shots stay in
    // range.
    channels.resize(static_cast<std::size_t>(std::max(0, config.maxChannels)));
    oneShots.resize(static_cast<std::size_t>(std::max(0, config.maxOneShots)));
    // Two samples per frame cover the stereo case, so MixInt16 never has to grow this on the audio
    // thread.
    scratch.resize(static_cast<std::size_t>(BLOCK_FRAMES) * 2);
}

int Mixer::SampleRate() const
{
    std::lock_guard guard(lock);
    return config.sampleRate;
}

void Mixer::SetSampleRate(int rate)
{
    std::lock_guard guard(lock);
    config.sampleRate = std::max(1, rate);
    // Voices need no adjustment: their positions count clip frames, and StepFor reads the new rate
    // at the next block.
    limiter.Configure(config.sampleRate);
}

int Mixer::LatencyFrames() const
{
    std::lock_guard guard(lock);
    return limiter.LatencyFrames();
}

float Mixer::TakeLowestLimiterGain()
{
    std::lock_guard guard(lock);
    return limiter.TakeLowestGain();
}

float Mixer::MasterVolume() const
{
    std::lock_guard guard(lock);
    return masterVolume;
}

void Mixer::SetMasterVolume(float volume)
{
    std::lock_guard guard(lock);
    masterVolume = std::clamp(volume, 0.0f, 1.0f);
}

Mixer::Channel* Mixer::Find(MixerChannel channel)
{
    if (!channel.Valid() || channel.slot >= channels.size())
    {
        return nullptr;
    }
    Channel& ch = channels[channel.slot];
    // The generation tells apart successive owners of a slot: a handle with generation 1 no longer
    // matches once the slot has been destroyed and handed out again as generation 2.
    return ch.inUse && ch.generation == channel.generation ? &ch : nullptr;
}

const Mixer::Channel* Mixer::Find(MixerChannel channel) const
{
    // The cast is sound because the other overload modifies nothing, and the result goes back to
    // const on return.
    return const_cast<Mixer*>(this)->Find(channel);
}

MixerChannel Mixer::CreateChannel()
{
    std::lock_guard guard(lock);
    for (std::size_t i = 0; i < channels.size(); ++i)
    {
        Channel& ch = channels[i];
        if (!ch.inUse)
        {
            // Taken before the reset below, which zeroes the slot's generation. A wrap past the
            // largest value goes to 1, since 0 marks an invalid handle.
            std::uint32_t generation = ch.generation + 1 == 0 ? 1 : ch.generation + 1;
            AudioClipPtr old = std::move(ch.main.clip);
            ch = Channel{};
            ch.inUse = true;
            ch.generation = generation;
            return {static_cast<std::uint32_t>(i), generation};
        }
    }
    return {};
}

void Mixer::DestroyChannel(MixerChannel channel)
{
    // Clips are released after the lock is given back, never on the audio thread.
    std::vector<AudioClipPtr> released;
    std::lock_guard guard(lock);
    Channel* ch = Find(channel);
    if (ch == nullptr)
    {
        return;
    }
    // Room for the worst case, the channel's own clip plus every one-shot, so no push_back has to
    // reallocate.
    released.reserve(oneShots.size() + 1);
    released.push_back(std::move(ch->main.clip));
    for (Voice& v : oneShots)
    {
        // Tests the clip rather than `active`, because a finished or stopped one-shot still holds
        // its clip until the voice is reused.
        if (v.channel == channel.slot && v.clip)
        {
            v.active = false;
            released.push_back(std::move(v.clip));
        }
    }
    ch->main = Voice{};
    // The generation stays in the slot so that CreateChannel can count on from it.
    ch->inUse = false;
}

int Mixer::ChannelCount() const
{
    std::lock_guard guard(lock);
    return static_cast<int>(std::count_if(channels.begin(), channels.end(), [](const Channel& c) { return c.inUse; }));
}

void Mixer::SetClip(MixerChannel channel, AudioClipPtr clip)
{
    {
        std::lock_guard guard(lock);
        Channel* ch = Find(channel);
        if (ch == nullptr)
        {
            return;
        }
        std::swap(ch->main.clip, clip);
        ch->main.active = false;
        ch->main.position = 0.0;
        // Clearing the pause also lets one-shots that were held by it go on sounding.
        ch->paused = false;
    }
    // `clip` now holds the old one and is released here, outside the lock.
}

AudioClipPtr Mixer::Clip(MixerChannel channel) const
{
    std::lock_guard guard(lock);
    const Channel* ch = Find(channel);
    return ch != nullptr ? ch->main.clip : nullptr;
}

void Mixer::SetVolume(MixerChannel channel, float volume)
{
    std::lock_guard guard(lock);
    if (Channel* ch = Find(channel))
    {
        // NaN would pass through clamp unchanged and spread to every sample this channel is summed
        // into, so it becomes silence.
        ch->volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    }
}

void Mixer::SetMute(MixerChannel channel, bool mute)
{
    std::lock_guard guard(lock);
    if (Channel* ch = Find(channel))
    {
        ch->mute = mute;
    }
}

void Mixer::SetLoop(MixerChannel channel, bool loop)
{
    std::lock_guard guard(lock);
    if (Channel* ch = Find(channel))
    {
        ch->loop = loop;
    }
}

void Mixer::Play(MixerChannel channel)
{
    std::lock_guard guard(lock);
    Channel* ch = Find(channel);
    if (ch == nullptr || !ch->main.clip || ch->main.clip->Frames() == 0)
    {
        return;
    }
    // Playing again while playing restarts, as a player's Play does.
    if (ch->main.active && !ch->paused)
    {
        ch->main.position = 0.0;
    }
    // From a stop or a pause the position is left as it is, which is how a time set beforehand, or
    // the paused spot, is honoured.
    ch->main.active = true;
    ch->main.fresh = true;
    ch->paused = false;
}

void Mixer::Stop(MixerChannel channel)
{
    std::lock_guard guard(lock);
    Channel* ch = Find(channel);
    if (ch == nullptr)
    {
        return;
    }
    ch->main.active = false;
    ch->main.position = 0.0;
    ch->paused = false;
    for (Voice& v : oneShots)
    {
        if (v.active && v.channel == channel.slot)
        {
            // The clip stays in the voice; PlayOneShot or DestroyChannel lets go of it later.
            v.active = false;
        }
    }
}

void Mixer::Pause(MixerChannel channel)
{
    std::lock_guard guard(lock);
    if (Channel* ch = Find(channel))
    {
        ch->paused = true;
    }
}

void Mixer::UnPause(MixerChannel channel)
{
    std::lock_guard guard(lock);
    if (Channel* ch = Find(channel); ch != nullptr && ch->paused)
    {
        ch->paused = false;
        // Resumes directly at the current target gain, as the last one used may predate a volume
        // change made during the pause.
        ch->main.fresh = true;
    }
}

void Mixer::PlayOneShot(MixerChannel channel, AudioClipPtr clip, float volumeScale, float pitch)
{
    if (!clip || clip->Frames() == 0)
    {
        return;
    }
    // Declared before the guard so it is destroyed after it: the replaced clip is let go once the
    // lock is free.
    AudioClipPtr released;
    std::lock_guard guard(lock);
    if (Find(channel) == nullptr || oneShots.empty())
    {
        return;
    }
    // A free voice, or else the one closest to its end (the least that is lost).
    Voice* pick = nullptr;
    double bestLeft = 0.0;
    for (Voice& v : oneShots)
    {
        if (!v.active)
        {
            pick = &v;
            break;
        }
        // Counted in the clip's own frames: with 1000 frames and position 900, 100 are left. An
        // active voice always has a clip, so the dereference holds.
        double left = static_cast<double>(v.clip->Frames()) - v.position;
        if (pick == nullptr || left < bestLeft)
        {
            pick = &v;
            bestLeft = left;
        }
    }
    released = std::move(pick->clip);
    *pick = Voice{};
    pick->clip = std::move(clip);
    // There is no upper bound, so a scale above 1 boosts the one-shot.
    pick->scale = std::isnan(volumeScale) ? 0.0f : std::max(0.0f, volumeScale);
    pick->pitch = std::isnan(pitch) ? 1.0f : std::clamp(pitch, 0.25f, 4.0f);
    pick->channel = channel.slot;
    pick->active = true;
}

bool Mixer::IsPlaying(MixerChannel channel) const
{
    std::lock_guard guard(lock);
    const Channel* ch = Find(channel);
    return ch != nullptr && ch->main.active && !ch->paused;
}

bool Mixer::IsPaused(MixerChannel channel) const
{
    std::lock_guard guard(lock);
    const Channel* ch = Find(channel);
    return ch != nullptr && ch->paused;
}

// One-shots held by a paused channel still count, since pausing leaves their voices active.
int Mixer::OneShotsPlaying(MixerChannel channel) const
{
    std::lock_guard guard(lock);
    if (Find(channel) == nullptr)
    {
        return 0;
    }
    return static_cast<int>(std::count_if(oneShots.begin(), oneShots.end(),
                                          [&](const Voice& v) { return v.active && v.channel == channel.slot; }));
}

double Mixer::Time(MixerChannel channel) const
{
    std::lock_guard guard(lock);
    const Channel* ch = Find(channel);
    if (ch == nullptr || !ch->main.clip)
    {
        return 0.0;
    }
    // Position is in clip frames, so the clip's own rate converts it, not the output's: frame
    // 12000 of a 24000 Hz clip is 0.5 s.
    return ch->main.position / static_cast<double>(ch->main.clip->sampleRate);
}

void Mixer::SetTime(MixerChannel channel, double seconds)
{
    std::lock_guard guard(lock);
    Channel* ch = Find(channel);
    if (ch == nullptr || !ch->main.clip || std::isnan(seconds))
    {
        return;
    }
    const AudioClip& clip = *ch->main.clip;
    double frames = static_cast<double>(clip.Frames());
    // Stops at the last frame to keep the position below the length, which MixVoice relies on when
    // it indexes samples. For 1000 frames, any time past the end gives 999.
    ch->main.position = std::clamp(seconds * clip.sampleRate, 0.0, std::max(0.0, frames - 1.0));
}

double Mixer::StepFor(const Voice& voice) const
{
    return static_cast<double>(voice.clip->sampleRate) / static_cast<double>(config.sampleRate) * voice.pitch;
}

float Mixer::TargetGain(const Channel& ch, const Voice& v) const
{
    return ch.mute ? 0.0f : masterVolume * ch.volume * v.scale;
}

// Moves a voice on; false when a clip that does not loop has ended.
bool Mixer::Step(Voice& voice, bool loop, double frames)
{
    voice.position += frames;
    double length = static_cast<double>(voice.clip->Frames());
    if (voice.position < length)
    {
        return true;
    }
    if (!loop)
    {
        return false;
    }
    // fmod rather than one subtraction, because Advance can pass several loops at once: length
    // 100, position 90 plus 480 is 570, which wraps to 70. Length must not be 0; Play and
    // PlayOneShot refuse empty clips.
    voice.position = std::fmod(voice.position, length);
    return true;
}

void Mixer::MixVoice(Voice& voice, const Channel& ch, bool loop, float* out, int frames, int outChannels)
{
    const AudioClip& clip = *voice.clip;
    // Only the first two channels of a clip are heard, while the stride still steps over all of
    // them.
    const int inChannels = std::min(clip.channels, 2);
    const auto stride = static_cast<std::size_t>(clip.channels);
    const double step = StepFor(voice);
    const float target = TargetGain(ch, voice);
    const float start = voice.fresh ? target : voice.lastGain;
    // Ramps from the gain the last block ended on. From 0.2 to 1.0 over 256 frames the slope is
    // 0.003125: the first frame gets 0.203125 and the last exactly the target, so the next block
    // joins without a jump.
    const float slope = (target - start) / static_cast<float>(frames);
    // A clip at the output's rate and pitch, on a whole frame, is copied as it is; any other is
    // read between its frames through the band-limited kernel.
    const bool direct = step == 1.0 && voice.position == std::floor(voice.position);
    // Chosen once per block, as the step cannot change while the lock is held.
    const Resampler::Table& kernel = Resampler::For(step);
    voice.fresh = false;
    voice.lastGain = target;
    for (int f = 0; f < frames; ++f)
    {
        float frame[2] = {0.0f, 0.0f};
        if (direct)
        {
            const float* s = clip.samples.data() + static_cast<std::size_t>(voice.position) * stride;
            for (int c = 0; c < inChannels; ++c)
            {
                frame[c] = s[c];
            }
        }
        else
        {
            Resampler::Read(kernel, clip, voice.position, loop, frame);
        }
        const float l = frame[0];
        const float r = inChannels == 1 ? l : frame[1];
        const float gain = start + slope * static_cast<float>(f + 1);
        if (outChannels == 1)
        {
            out[f] += 0.5f * (l + r) * gain;
        }
        else
        {
            out[2 * f] += l * gain;
            out[2 * f + 1] += r * gain;
        }
        if (!Step(voice, loop, step))
        {
            // The clip is kept, so its last reference is not dropped on the audio thread. Output
            // is only added to, so returning early leaves the rest of the block to the other
            // voices.
            voice.active = false;
            voice.position = 0.0;
            return;
        }
    }
}

void Mixer::MixBlock(float* out, int frames, int outChannels)
{
    std::fill(out, out + frames * outChannels, 0.0f);
    for (Channel& ch : channels)
    {
        if (ch.inUse && ch.main.active && !ch.paused)
        {
            MixVoice(ch.main, ch, ch.loop, out, frames, outChannels);
        }
    }
    for (Voice& v : oneShots)
    {
        if (v.active && !channels[v.channel].paused)
        {
            // One-shots never loop, whatever the channel's loop setting.
            MixVoice(v, channels[v.channel], false, out, frames, outChannels);
        }
    }
    // Runs even when no voice sounded, because the limiter's delay may still hold frames to be let
    // out.
    limiter.Process(out, frames, outChannels);
    // Only reached with the limiter off: a sum past full scale would wrap in an integer device.
    for (int s = 0; s < frames * outChannels; ++s)
    {
        out[s] = std::clamp(out[s], -1.0f, 1.0f);
    }
}

void Mixer::Mix(float* out, int frames, int outChannels)
{
    // Any count but 1 is treated as stereo, so `out` must then hold two samples per frame.
    outChannels = outChannels == 1 ? 1 : 2;
    std::lock_guard guard(lock);
    for (int done = 0; done < frames;)
    {
        int n = std::min(BLOCK_FRAMES, frames - done);
        MixBlock(out + done * outChannels, n, outChannels);
        done += n;
    }
}

void Mixer::MixInt16(std::int16_t* out, int frames, int outChannels)
{
    outChannels = outChannels == 1 ? 1 : 2;
    std::lock_guard guard(lock);
    for (int done = 0; done < frames;)
    {
        int n = std::min(BLOCK_FRAMES, frames - done);
        MixBlock(scratch.data(), n, outChannels);
        for (int s = 0; s < n * outChannels; ++s)
        {
            // The block is already within [-1, 1], so the product stays within ±32767 and fits.
            out[done * outChannels + s] = static_cast<std::int16_t>(std::lrint(scratch[s] * 32767.0f));
        }
        done += n;
    }
}

// Takes the whole span in one step per voice: 480 output frames at a step of 0.5 move it 240 clip
// frames. Gains and the limiter are left alone.
void Mixer::Advance(int frames)
{
    if (frames <= 0)
    {
        return;
    }
    std::lock_guard guard(lock);
    for (Channel& ch : channels)
    {
        if (ch.inUse && ch.main.active && !ch.paused && !Step(ch.main, ch.loop, frames * StepFor(ch.main)))
        {
            ch.main.active = false;
            ch.main.position = 0.0;
        }
    }
    for (Voice& v : oneShots)
    {
        if (v.active && !channels[v.channel].paused && !Step(v, false, frames * StepFor(v)))
        {
            // No rewind as for the main clip, since PlayOneShot resets the whole voice before
            // reuse.
            v.active = false;
        }
    }
}

} // namespace eng
