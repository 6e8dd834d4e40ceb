#pragma once
// Where the mixed sound goes. A backend opens an output and pulls frames from its mixer, usually
// on an audio thread of its own. The mixer is set before Open and kept until Close.
//
// Contract for device backends: Open and Close run on the main thread; the device thread calls
// only GetMixer()->Mix or MixInt16 with the format Open reports; Close returns only once that
// thread has stopped pulling (an SDL backend closes or locks its device first).

#include "platform/audio/Mixer.h"

#include <memory>
#include <utility>

namespace eng
{

class AudioBackend
{
public:
    virtual ~AudioBackend() = default;

    // Opens the output. False when there is none to be had; the game then plays silently.
    virtual bool Open(int sampleRate, int channels) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // The format actually opened, which may differ from the one asked for.
    virtual int SampleRate() const = 0;
    virtual int Channels() const = 0;
    // Once per frame on the main thread with the frame's real seconds. Backends without an audio
    // thread move playback on here; the others need nothing.
    virtual void Update(float /*realSeconds*/) {}

    void SetMixer(std::shared_ptr<Mixer> value) { mixer = std::move(value); }
    Mixer* GetMixer() const { return mixer.get(); }

protected:
    std::shared_ptr<Mixer> mixer;
};

} // namespace eng
