#include "platform/sdl/SdlAudioBackend.h"

#include "platform/audio/AudioOutput.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace
{

// SDL's dummy audio driver pulls from the mixer like a sound card would.
TEST(SdlAudioBackendTest, OpensTheDeviceAndClosesIt)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    eng::SdlAudioBackend backend;
    backend.SetMixer(std::make_shared<eng::Mixer>());
    ASSERT_TRUE(backend.Open(48000, 2)) << SDL_GetError();
    EXPECT_TRUE(backend.IsOpen());
    EXPECT_GT(backend.SampleRate(), 0);
    EXPECT_GT(backend.Channels(), 0);
    backend.Close();
    EXPECT_FALSE(backend.IsOpen());
}

// No sound device is not an error: the output stays silent and the game goes on.
TEST(SdlAudioBackendTest, NoDeviceLeavesTheOutputSilent)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    eng::AudioOutput output;
    EXPECT_FALSE(output.SetBackend(std::make_unique<eng::SdlAudioBackend>()));
    EXPECT_FALSE(output.Audible());
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

} // namespace
