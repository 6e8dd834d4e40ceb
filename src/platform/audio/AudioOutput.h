#pragma once
// The scene's sound output: owns the mixer every player plays through and the backend that hears
// it. Opens the backend when it wakes (falling back to silence when the device cannot be had) and
// gives a device-less backend its frame time so playback keeps pace with the engine.

#include "platform/Node.h"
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

class AudioOutput : public Component
{
public:
    // No backend: a silent one.
    explicit AudioOutput(std::unique_ptr<AudioBackend> backend = nullptr, AudioOutputConfig config = {});
    ~AudioOutput() override;

    const std::shared_ptr<Mixer>& GetMixer() const { return mixer; }
    AudioBackend& Backend() const { return *backend; }
    // False when the asked-for backend failed to open and the output fell back to silence.
    bool Audible() const { return audible; }

    // The scene's output, creating a silent one on a root node "Audio" when there is none yet.
    static AudioOutput& FindOrCreate(Engine& engine);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::unique_ptr<AudioBackend> backend;
    AudioOutputConfig config;
    std::shared_ptr<Mixer> mixer;
    bool audible = false;
};

} // namespace eng
