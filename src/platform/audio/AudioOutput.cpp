/*
 * Keeps one mixer and connects it to whichever backend is current. The constructor and SetBackend
 * both go through Open, which hands over the mixer before opening the backend and falls back to a
 * silent one on failure. Either way a backend is in place afterwards, so the other methods use it
 * without a check.
 */
#include "platform/audio/AudioOutput.h"

#include "platform/Engine.h"
#include "platform/audio/SilentBackend.h"

#include <cstdio>

namespace eng
{

AudioOutput::AudioOutput(std::unique_ptr<AudioBackend> chosen, AudioOutputConfig cfg)
    : config(cfg), self(std::make_shared<AudioOutput*>(this))
{
    MixerConfig mixerConfig = config.mixer;
    mixerConfig.sampleRate = config.sampleRate;
    mixer = std::make_shared<Mixer>(mixerConfig);
    Open(std::move(chosen));
}

AudioOutput::~AudioOutput()
{
    *self = nullptr;
    backend->Close();
}

bool AudioOutput::SetBackend(std::unique_ptr<AudioBackend> next)
{
    // The old device stops pulling before the new one starts, so the mixer never has two readers.
    backend->Close();
    return Open(std::move(next));
}

bool AudioOutput::Open(std::unique_ptr<AudioBackend> next)
{
    if (next)
    {
        next->SetMixer(mixer);
        if (next->Open(config.sampleRate, config.channels))
        {
            // The device may have opened at another rate than requested, and the mixer has to
            // render at the real one.
            mixer->SetSampleRate(next->SampleRate());
            backend = std::move(next);
            audible = true;
            return true;
        }
        std::fprintf(stderr, "audio: no output device, playing silently\n");
        next->Close();
    }
    backend = std::make_unique<SilentBackend>();
    backend->SetMixer(mixer);
    backend->Open(config.sampleRate, config.channels);
    mixer->SetSampleRate(backend->SampleRate());
    audible = false;
    return false;
}

void AudioOutput::Attach(Engine& engine)
{
    // The hook may outlive this output, so it holds a weak pointer to a cell that the destructor
    // sets to null.
    std::weak_ptr<AudioOutput*> weak = self;
    engine.inputPhase.push_back(
        [weak, &engine]
        {
            auto alive = weak.lock();
            if (alive && *alive != nullptr)
            {
                (*alive)->Update(engine.time.unscaledDeltaTime);
            }
        });
}

} // namespace eng
