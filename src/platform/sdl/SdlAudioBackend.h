#pragma once
// The engine's mixer on an SDL audio device: SDL's callback pulls float frames from the mixer on
// SDL's audio thread. A machine without a sound device fails Open, and the game plays silently.

#include "platform/audio/AudioBackend.h"

#include <SDL.h>

namespace eng
{

class SdlAudioBackend : public AudioBackend
{
public:
    SdlAudioBackend() = default;
    ~SdlAudioBackend() override;

    bool Open(int sampleRate, int channels) override;
    void Close() override;
    bool IsOpen() const override { return device != 0; }
    int SampleRate() const override { return rate; }
    int Channels() const override { return channelCount; }

private:
    static void Callback(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID device = 0;
    bool subsystem = false;
    int rate = 0;
    int channelCount = 0;
};

} // namespace eng
