#include "platform/audio/AudioOutput.h"

#include "platform/Engine.h"
#include "platform/audio/SilentBackend.h"

#include <cstdio>

namespace eng
{

AudioOutput::AudioOutput(std::unique_ptr<AudioBackend> chosen, AudioOutputConfig cfg)
    : backend(std::move(chosen)), config(cfg)
{
    MixerConfig mixerConfig = config.mixer;
    mixerConfig.sampleRate = config.sampleRate;
    mixer = std::make_shared<Mixer>(mixerConfig);
    ReceiveUpdates();
}

AudioOutput::~AudioOutput()
{
    if (backend)
    {
        backend->Close();
    }
}

void AudioOutput::Awake()
{
    bool silentByChoice = backend == nullptr;
    if (!silentByChoice)
    {
        backend->SetMixer(mixer);
        if (backend->Open(config.sampleRate, config.channels))
        {
            mixer->SetSampleRate(backend->SampleRate());
            audible = true;
            return;
        }
        std::fprintf(stderr, "audio: no output device, playing silently\n");
        backend->Close();
    }
    backend = std::make_unique<SilentBackend>();
    backend->SetMixer(mixer);
    backend->Open(config.sampleRate, config.channels);
}

void AudioOutput::Update()
{
    if (backend)
    {
        backend->Update(GetEngine().time.unscaledDeltaTime);
    }
}

void AudioOutput::OnDestroy()
{
    if (backend)
    {
        backend->Close();
    }
}

AudioOutput& AudioOutput::FindOrCreate(Engine& engine)
{
    if (auto* found = engine.Root().GetComponentInChildren<AudioOutput>(true))
    {
        return *found;
    }
    return engine.Root().CreateChild("Audio").AddComponent<AudioOutput>();
}

} // namespace eng
