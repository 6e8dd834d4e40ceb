/*
 * Passes playback calls on to one mixer channel, taken in the constructor and given back in the
 * destructor. Clip, volume, mute and loop are also stored here for the getters, while playing
 * state and time are asked of the mixer. Without a mixer the setters still store their values and
 * the queries return false or zero. Starting a sound needs an active, enabled component; stopping
 * and pausing do not.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace eng
{

AudioSource::AudioSource(std::shared_ptr<Mixer> shared) : mixer(std::move(shared))
{
    if (mixer)
    {
        channel = mixer->CreateChannel();
    }
    if (!channel.Valid())
    {
        std::fprintf(stderr, "audio: no free mixer channel, this player stays silent\n");
    }
}

AudioSource::~AudioSource()
{
    if (mixer)
    {
        mixer->DestroyChannel(channel);
    }
}

void AudioSource::SetClip(AudioClipPtr value)
{
    clip = std::move(value);
    if (mixer)
    {
        mixer->SetClip(channel, clip);
    }
}

void AudioSource::SetVolume(float value)
{
    // clamp lets NaN through, since its comparisons are all false, so NaN is turned into silence
    // first.
    volume = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    if (mixer)
    {
        mixer->SetVolume(channel, volume);
    }
}

void AudioSource::SetMute(bool value)
{
    mute = value;
    if (mixer)
    {
        mixer->SetMute(channel, mute);
    }
}

void AudioSource::SetLoop(bool value)
{
    loop = value;
    if (mixer)
    {
        mixer->SetLoop(channel, loop);
    }
}

void AudioSource::Play()
{
    if (mixer && IsActiveAndEnabled())
    {
        mixer->Play(channel);
    }
}

void AudioSource::Stop()
{
    if (mixer)
    {
        mixer->Stop(channel);
    }
}

void AudioSource::Pause()
{
    if (mixer)
    {
        mixer->Pause(channel);
    }
}

void AudioSource::UnPause()
{
    if (mixer)
    {
        mixer->UnPause(channel);
    }
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale, float pitch)
{
    if (mixer && IsActiveAndEnabled())
    {
        mixer->PlayOneShot(channel, oneShot, volumeScale, pitch);
    }
}

bool AudioSource::IsPlaying() const
{
    return mixer && mixer->IsPlaying(channel);
}

int AudioSource::OneShotsPlaying() const
{
    return mixer ? mixer->OneShotsPlaying(channel) : 0;
}

float AudioSource::Time() const
{
    return mixer ? static_cast<float>(mixer->Time(channel)) : 0.0f;
}

void AudioSource::SetTime(float seconds)
{
    if (mixer)
    {
        mixer->SetTime(channel, seconds);
    }
}

void AudioSource::Start()
{
    started = true;
    if (playOnAwake)
    {
        Play();
    }
}

void AudioSource::OnEnable()
{
    // An enable before Start is left to Start, so the clip is not started twice; later enables
    // play it again from here.
    if (started && playOnAwake)
    {
        Play();
    }
}

void AudioSource::OnDisable()
{
    Stop();
}

} // namespace eng
