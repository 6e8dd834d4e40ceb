#pragma once
// A player on a node: one clip with volume, mute and loop, plus one-shots laid over it. Backed by
// a channel of the scene's mixer, so what it reports (playing, time) is what is being heard.
// Deactivating the node stops it; playOnAwake plays the clip at the start of its first frame and
// whenever the node is activated again.

#include "platform/Node.h"
#include "platform/audio/Mixer.h"

#include <memory>

namespace eng
{

class AudioSource : public Component
{
public:
    explicit AudioSource(std::shared_ptr<Mixer> mixer);
    ~AudioSource() override;

    bool playOnAwake = false;

    const AudioClipPtr& Clip() const { return clip; }
    // Stops what is playing and holds the new clip, ready to Play.
    void SetClip(AudioClipPtr value);
    float Volume() const { return volume; }
    void SetVolume(float value); // clamped to [0, 1]
    bool Mute() const { return mute; }
    void SetMute(bool value);
    bool Loop() const { return loop; }
    void SetLoop(bool value);

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays `oneShot` once at Volume() × volumeScale, over the clip and other one-shots, its pitch
    // (and speed) multiplied by `pitch`.
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f, float pitch = 1.0f);

    bool IsPlaying() const;
    int OneShotsPlaying() const;
    // Seconds into the clip.
    float Time() const;
    void SetTime(float seconds);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Mixer> mixer;
    MixerChannel channel;
    AudioClipPtr clip;
    float volume = 1.0f;
    bool mute = false;
    bool loop = false;
    bool started = false;
};

} // namespace eng
