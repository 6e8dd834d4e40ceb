#pragma once
// The game's sound output: owns the mixer every player plays through and the backend that hears
// it. It lives beside the engine rather than in the scene, so that loading a scene neither closes
// the device nor cuts the music. A backend that cannot be opened is replaced by a silent one; a
// device-less backend gets each frame's real time so that playback keeps pace with the engine.

#include "platform/audio/AudioBackend.h"
#include "platform/audio/Mixer.h"

#include <memory>

namespace eng
{

class Engine;

struct AudioOutputConfig
{
    int sampleRate = 48000;
    int channels = 2;
    MixerConfig mixer;
};

class AudioOutput
{
public:
    // Opens `backend` at once; none, or one that fails to open: a silent one.
    explicit AudioOutput(std::unique_ptr<AudioBackend> backend = nullptr, AudioOutputConfig config = {});
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    const std::shared_ptr<Mixer>& GetMixer() const { return mixer; }
    AudioBackend& Backend() const { return *backend; }
    // False while the output plays into the silent backend.
    bool Audible() const { return audible; }
    // Whether anybody may hear this output. A headless run and a muted window set it off, and the
    // game then renders no sound at all; tests that listen to the silent backend leave it on.
    bool Heard() const { return heard; }
    void SetHeard(bool value) { heard = value; }

    // Moves the output to another backend (the window's device once there is one); what plays
    // goes on from where it is. False when it cannot be opened, and the output stays silent.
    bool SetBackend(std::unique_ptr<AudioBackend> next);
    // Hands the backend each frame's real time at the start of every frame while this output lives.
    void Attach(Engine& engine);
    void Update(float realSeconds) { backend->Update(realSeconds); }

private:
    bool Open(std::unique_ptr<AudioBackend> next);

    AudioOutputConfig config;
    std::shared_ptr<Mixer> mixer;
    std::unique_ptr<AudioBackend> backend;
    std::shared_ptr<AudioOutput*> self; // lets the frame hook outlive this object harmlessly
    bool audible = false;
    bool heard = true;
};

} // namespace eng
