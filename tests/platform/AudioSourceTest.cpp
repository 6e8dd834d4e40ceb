/*
 * Checks how a playing source, the mixer and the output backend share the job of moving playback
 * on. With the default silent backend, engine frames drive playback, so advancing the engine by a
 * known time gives a known play position. With an opened device, playback moves as the device
 * pulls, and frames leave it alone. The fixture attaches the output to the engine before each
 * case, and the last two cases build their own output around a fake device.
 */
#include "platform/audio/AudioSource.h"

#include "platform/Engine.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/SilentBackend.h"

#include <gtest/gtest.h>

namespace
{

// Builds a clip in which each sample has the same level, so an expected output value is plain
// arithmetic. One second gives 48000 samples.
eng::AudioClipPtr Tone(float seconds, float level = 0.5f)
{
    auto clip = std::make_shared<eng::AudioClip>();
    clip->sampleRate = 48000;
    clip->samples.assign(static_cast<std::size_t>(seconds * 48000.0f), level);
    return clip;
}

struct AudioSourceTest : ::testing::Test
{
    // Declaration order matters here: the source takes its mixer from the output and lives in the
    // engine's node tree, so both must be built before the two references below.
    eng::AudioOutput output;
    eng::Engine engine;
    eng::Node& node = engine.Root().CreateChild("player");
    eng::AudioSource& source = node.AddComponent<eng::AudioSource>(output.GetMixer());
    void SetUp() override { output.Attach(engine); }
};

TEST_F(AudioSourceTest, HeadlessPlaybackKeepsPaceWithEngineTime)
{
    source.SetClip(Tone(1.0f));
    source.Play();
    engine.Advance(0.5);
    EXPECT_TRUE(source.IsPlaying());
    // The 0.02 s tolerance is a little over one 60 Hz frame, since playback moves on frame by
    // frame.
    EXPECT_NEAR(source.Time(), 0.5f, 0.02f);
    engine.Advance(0.6);
    EXPECT_FALSE(source.IsPlaying());

    source.SetLoop(true);
    source.Play();
    // 2.25 s over a looping 1 s clip wraps twice and leaves 0.25 s.
    engine.Advance(2.25);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.25f, 0.02f);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsOnTheFirstFrameAndDeactivatingStops)
{
    source.SetClip(Tone(5.0f));
    // Set after the component was added, yet it still counts, because the start waits for the
    // first frame.
    source.playOnAwake = true;
    EXPECT_FALSE(source.IsPlaying());
    engine.RunFrames(1);
    EXPECT_TRUE(source.IsPlaying());

    source.PlayOneShot(Tone(3.0f), 0.5f);
    node.SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.OneShotsPlaying(), 0);
    source.Play(); // an inactive player stays quiet
    EXPECT_FALSE(source.IsPlaying());
    // With playOnAwake still set, playback is running as soon as the node is active, without a
    // frame in between.
    node.SetActive(true);
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, SettingsReachTheMixedOutput)
{
    auto* silent = dynamic_cast<eng::SilentBackend*>(&output.Backend());
    ASSERT_NE(silent, nullptr);
    source.SetClip(Tone(1.0f, 0.8f));
    source.SetVolume(0.5f);
    source.Play();
    // Heard once through the master limiter's look-ahead.
    const int latency = output.GetMixer()->LatencyFrames();
    // Samples are interleaved in stereo, so frame n starts at index 2 * n. The clip's first frame
    // comes out after the latency, at 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(silent->Pull(latency + 1)[2 * static_cast<std::size_t>(latency)], 0.4f);
    source.SetVolume(7.0f);
    EXPECT_FLOAT_EQ(source.Volume(), 1.0f);
    source.SetMute(true);
    // Flushes a whole block plus the look-ahead, so that sound mixed before the mute has left
    // before the next pull is checked.
    silent->Pull(eng::Mixer::BLOCK_FRAMES + latency);
    EXPECT_FLOAT_EQ(silent->Pull(4)[0], 0.0f);
}

// A device whose opening succeeds or fails on demand. It records the rate it was asked for but
// reports another, and it pulls nothing from the mixer by itself.
struct FakeDevice : eng::AudioBackend
{
    bool works = true;
    bool open = false;
    bool Open(int rate, int) override
    {
        open = works;
        asked = rate;
        return works;
    }
    void Close() override { open = false; }
    bool IsOpen() const override { return open; }
    int SampleRate() const override { return 44100; } // not what was asked for
    int Channels() const override { return 2; }
    int asked = 0;
};

TEST(AudioOutputTest, ADeviceThatCannotOpenLeavesTheOutputSilentAndPlaybackStillAdvances)
{
    auto broken = std::make_unique<FakeDevice>();
    broken->works = false;
    eng::AudioOutput output(std::move(broken));
    EXPECT_FALSE(output.Audible());
    // The fake stays closed after a failed Open, so an open backend here means that the output has
    // put another in its place.
    EXPECT_TRUE(output.Backend().IsOpen());

    eng::Engine engine;
    output.Attach(engine);
    auto& source = engine.Root().CreateChild("p").AddComponent<eng::AudioSource>(output.GetMixer());
    source.SetClip(Tone(0.5f));
    source.Play();
    engine.Advance(1.0);
    EXPECT_FALSE(source.IsPlaying());
}

TEST(AudioOutputTest, SwitchingToADeviceKeepsWhatPlaysAndTakesTheDeviceRate)
{
    eng::AudioOutput output;
    eng::Engine engine;
    output.Attach(engine);
    auto& source = engine.Root().CreateChild("p").AddComponent<eng::AudioSource>(output.GetMixer());
    source.SetClip(Tone(4.0f));
    source.Play();
    engine.Advance(1.0);

    auto device = std::make_unique<FakeDevice>();
    // Kept before the move, because the output owns the device afterwards. The pointer holds as
    // long as the output keeps that device.
    FakeDevice* seen = device.get();
    EXPECT_TRUE(output.SetBackend(std::move(device)));
    EXPECT_TRUE(output.Audible());
    EXPECT_EQ(seen->asked, 48000);
    EXPECT_EQ(output.GetMixer()->SampleRate(), 44100);
    EXPECT_EQ(seen->GetMixer(), output.GetMixer().get());
    // A device pulls on its own thread: frames no longer move playback on.
    engine.Advance(1.0);
    EXPECT_TRUE(source.IsPlaying());
    // The position stays where the first second left it, since the fake device pulls no frames.
    EXPECT_NEAR(source.Time(), 1.0f, 0.02f);
}

} // namespace
