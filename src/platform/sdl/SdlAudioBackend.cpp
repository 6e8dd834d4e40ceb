/*
 * Opens an SDL playback device whose callback asks the current mixer for samples, or plays silence
 * when there is none. The device and the audio subsystem are tracked separately, so Close can undo
 * a partial or repeated Open.
 */
#include "platform/sdl/SdlAudioBackend.h"

#include <cstring>

namespace eng
{

SdlAudioBackend::~SdlAudioBackend()
{
    Close();
}

bool SdlAudioBackend::Open(int sampleRate, int channels)
{
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        return false;
    }
    subsystem = true;
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(channels);
    want.samples = 1024;
    want.callback = &SdlAudioBackend::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // SDL may grant another rate or channel count, which is why `have` is stored below; the sample
    // format may not change, so the callback can rely on floats.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                 SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device == 0)
    {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem = false;
        return false;
    }
    rate = have.freq;
    channelCount = have.channels;
    // SDL opens devices paused, so the callback first runs after the rate and channel count are
    // set.
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void SdlAudioBackend::Close()
{
    if (device != 0)
    {
        // Closing waits for the callback to return, so the mixer is not touched afterwards.
        SDL_CloseAudioDevice(device);
        device = 0;
    }
    if (subsystem)
    {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem = false;
    }
}

void SdlAudioBackend::Callback(void* self, Uint8* stream, int bytes)
{
    auto* backend = static_cast<SdlAudioBackend*>(self);
    // For stereo floats, 8192 bytes / 4 / 2 = 1024 frames.
    int frames = bytes / static_cast<int>(sizeof(float)) / (backend->channelCount > 0 ? backend->channelCount : 1);
    if (Mixer* mixer = backend->GetMixer())
    {
        mixer->Mix(reinterpret_cast<float*>(stream), frames, backend->channelCount);
    }
    else
    {
        std::memset(stream, 0, static_cast<std::size_t>(bytes));
    }
}

} // namespace eng
