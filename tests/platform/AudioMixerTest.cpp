#include "platform/audio/Mixer.h"

#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace
{

constexpr int RATE = 1000; // small numbers keep the expected frames readable

eng::AudioClipPtr Constant(float value, int frames, int rate = RATE)
{
    auto clip = std::make_shared<eng::AudioClip>();
    clip->sampleRate = rate;
    clip->samples.assign(static_cast<std::size_t>(frames), value);
    return clip;
}

// 0, 1/n, 2/n, ...: every frame tells where in the clip it came from.
eng::AudioClipPtr Ramp(int frames, int rate = RATE)
{
    auto clip = std::make_shared<eng::AudioClip>();
    clip->sampleRate = rate;
    for (int i = 0; i < frames; ++i)
    {
        clip->samples.push_back(static_cast<float>(i) / static_cast<float>(frames));
    }
    return clip;
}

struct AudioMixerTest : ::testing::Test
{
    // The master limiter's look-ahead delays every frame; these cases read frames where they were
    // mixed, so it is off here (its own cases are below and in the limiter's tests).
    eng::Mixer mixer{{.sampleRate = RATE, .maxChannels = 8, .maxOneShots = 4, .limiter = {.enabled = false}}};

    eng::MixerChannel Playing(const eng::AudioClipPtr& clip, float volume = 1.0f, bool loop = false)
    {
        eng::MixerChannel ch = mixer.CreateChannel();
        mixer.SetClip(ch, clip);
        mixer.SetVolume(ch, volume);
        mixer.SetLoop(ch, loop);
        mixer.Play(ch);
        return ch;
    }
    std::vector<float> Mono(int frames)
    {
        std::vector<float> out(static_cast<std::size_t>(frames));
        mixer.Mix(out.data(), frames, 1);
        return out;
    }
};

TEST_F(AudioMixerTest, VoicesSumAndTheLimiterHoldsTheSumUnderItsCeilingAfterItsLookAhead)
{
    struct Case
    {
        std::vector<float> levels;
        float expected;
    };
    const float ceiling = eng::LimiterConfig{}.ceiling;
    const Case cases[] = {
        {{0.3f, 0.4f}, 0.7f}, // under the ceiling: untouched
        {{0.5f, 0.5f, 0.5f}, ceiling},
        {{-0.75f, -0.75f}, -ceiling},
        {{0.9f, -0.4f}, 0.5f},
    };
    for (const Case& c : cases)
    {
        eng::Mixer local{{.sampleRate = RATE, .limiter = {}}};
        for (float level : c.levels)
        {
            eng::MixerChannel ch = local.CreateChannel();
            local.SetClip(ch, Constant(level, 100));
            local.Play(ch);
        }
        const int latency = local.LatencyFrames();
        ASSERT_GE(latency, 1);
        std::vector<float> stereo(2 * static_cast<std::size_t>(10 + latency));
        local.Mix(stereo.data(), 10 + latency, 2);
        for (std::size_t i = 0; i < stereo.size(); ++i)
        {
            const float expected = i < 2 * static_cast<std::size_t>(latency) ? 0.0f : c.expected;
            EXPECT_NEAR(stereo[i], expected, 1e-6f)
                << "levels " << c.levels.size() << " first " << c.levels[0] << " sample " << i;
        }
    }
}

TEST_F(AudioMixerTest, LoopWrapsWithoutASeamAndAClipThatDoesNotLoopEnds)
{
    eng::MixerChannel looped = Playing(Ramp(10), 1.0f, true);
    std::vector<float> out = Mono(25);
    for (int i = 0; i < 25; ++i)
    {
        EXPECT_FLOAT_EQ(out[static_cast<std::size_t>(i)], static_cast<float>(i % 10) / 10.0f) << "frame " << i;
    }
    EXPECT_TRUE(mixer.IsPlaying(looped));
    EXPECT_NEAR(mixer.Time(looped), 0.005, 1e-9);

    mixer.Stop(looped);
    eng::MixerChannel once = Playing(Ramp(10));
    out = Mono(15);
    EXPECT_FLOAT_EQ(out[9], 0.9f);
    EXPECT_FLOAT_EQ(out[10], 0.0f);
    EXPECT_FALSE(mixer.IsPlaying(once));
}

// Two cycles of a slow sine at 48 kHz: 480 frames.
eng::AudioClipPtr SlowSine()
{
    auto clip = std::make_shared<eng::AudioClip>();
    clip->sampleRate = 48000;
    for (int i = 0; i < 480; ++i)
    {
        clip->samples.push_back(0.5f * std::sin(2.0f * 3.14159265f * 2.0f * static_cast<float>(i) / 480.0f));
    }
    return clip;
}

// The largest difference between `out` and the slow sine read `step` clip frames per output frame,
// over output frames [from, to).
float WorstError(const std::vector<float>& out, double step, std::size_t from, std::size_t to)
{
    float worst = 0.0f;
    for (std::size_t i = from; i < to; ++i)
    {
        const double at = std::fmod(static_cast<double>(i) * step, 480.0);
        const auto expected = static_cast<float>(0.5 * std::sin(2.0 * 3.14159265358979 * 2.0 * at / 480.0));
        worst = std::max(worst, std::fabs(out[i] - expected));
    }
    return worst;
}

TEST_F(AudioMixerTest, ResampledLoopCarriesOnAcrossTheSeamAsTheSameWave)
{
    // Heard at another rate, the looped sine stays that sine all the way, also where the loop
    // joins its start; and a one-shot pitched up plays the same sine faster.
    for (int outRate : {44100, 22050, 96000})
    {
        eng::Mixer local{{.sampleRate = outRate, .limiter = {.enabled = false}}};
        eng::MixerChannel ch = local.CreateChannel();
        local.SetLoop(ch, true);
        local.SetClip(ch, SlowSine());
        local.Play(ch);
        std::vector<float> out(3 * 480 * static_cast<std::size_t>(outRate) / 48000);
        local.Mix(out.data(), static_cast<int>(out.size()), 1);
        EXPECT_LT(WorstError(out, 48000.0 / outRate, 0, out.size()), 1e-3f) << "at " << outRate << " Hz";
    }
    eng::Mixer local{{.sampleRate = 48000, .limiter = {.enabled = false}}};
    eng::MixerChannel ch = local.CreateChannel();
    local.PlayOneShot(ch, SlowSine(), 1.0f, 1.03f);
    std::vector<float> out(400);
    local.Mix(out.data(), 400, 1);
    // Away from its first frames, where the kernel still reads the silence before the clip.
    EXPECT_LT(WorstError(out, 1.03, 20, 400), 1e-3f);
}

TEST_F(AudioMixerTest, PitchedOneShotPlaysFasterAndEndsSooner)
{
    eng::MixerChannel ch = mixer.CreateChannel();
    mixer.PlayOneShot(ch, Constant(0.5f, 100), 1.0f, 2.0f);
    std::vector<float> out = Mono(60);
    EXPECT_NEAR(out[20], 0.5f, 1e-3f);
    EXPECT_EQ(out[55], 0.0f);
    EXPECT_EQ(mixer.OneShotsPlaying(ch), 0);
}

TEST_F(AudioMixerTest, OneShotPlaysAtChannelVolumeTimesItsScaleOverTheClipAndThenEnds)
{
    eng::MixerChannel ch = Playing(Constant(0.1f, 1000), 0.5f);
    mixer.PlayOneShot(ch, Constant(1.0f, 4), 0.6f);
    mixer.PlayOneShot(ch, Constant(1.0f, 2), 2.0f); // a scale above 1 is allowed, the sum is clamped
    std::vector<float> out = Mono(6);
    EXPECT_FLOAT_EQ(out[0], 1.0f);         // 0.05 + 0.3 + 1.0, clamped
    EXPECT_FLOAT_EQ(out[2], 0.05f + 0.3f); // the short one ended
    EXPECT_FLOAT_EQ(out[4], 0.05f);        // both ended, the clip goes on
    EXPECT_EQ(mixer.OneShotsPlaying(ch), 0);
    EXPECT_TRUE(mixer.IsPlaying(ch));
}

TEST_F(AudioMixerTest, FullOneShotPoolReusesTheVoiceNearestItsEnd)
{
    eng::MixerChannel ch = mixer.CreateChannel();
    for (int frames : {50, 40, 3, 60})
    {
        mixer.PlayOneShot(ch, Constant(0.1f, frames), 1.0f);
    }
    mixer.PlayOneShot(ch, Constant(0.5f, 100), 1.0f); // takes the place of the 3-frame one
    std::vector<float> out = Mono(10);
    EXPECT_FLOAT_EQ(out[0], 0.3f + 0.5f);
    EXPECT_FLOAT_EQ(out[5], 0.3f + 0.5f);
    EXPECT_EQ(mixer.OneShotsPlaying(ch), 4);
}

TEST_F(AudioMixerTest, MuteSilencesButTimeGoesOnAndUnmutingRampsBackWithinABlock)
{
    eng::MixerChannel ch = Playing(Constant(0.5f, 5000));
    mixer.SetMute(ch, true);
    mixer.PlayOneShot(ch, Constant(0.5f, 5000), 1.0f);
    std::vector<float> out = Mono(eng::Mixer::BLOCK_FRAMES);
    EXPECT_FLOAT_EQ(out.back(), 0.0f);
    out = Mono(100);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_NEAR(mixer.Time(ch), (eng::Mixer::BLOCK_FRAMES + 100) / double(RATE), 1e-9);

    mixer.SetMute(ch, false);
    out = Mono(eng::Mixer::BLOCK_FRAMES);
    EXPECT_LT(out[0], 0.1f); // no jump to full level: that would click
    EXPECT_FLOAT_EQ(out.back(), 1.0f);
}

TEST_F(AudioMixerTest, StopEndsClipAndOneShotsAndRewindsPauseHoldsBoth)
{
    eng::MixerChannel ch = Playing(Constant(0.25f, 1000));
    mixer.PlayOneShot(ch, Constant(0.25f, 1000), 1.0f);
    Mono(100);
    mixer.Pause(ch);
    EXPECT_FLOAT_EQ(Mono(10)[5], 0.0f);
    mixer.Advance(50);
    EXPECT_NEAR(mixer.Time(ch), 0.1, 1e-9);
    mixer.UnPause(ch);
    EXPECT_FLOAT_EQ(Mono(10)[5], 0.5f);

    mixer.Stop(ch);
    EXPECT_FALSE(mixer.IsPlaying(ch));
    EXPECT_EQ(mixer.OneShotsPlaying(ch), 0);
    EXPECT_EQ(mixer.Time(ch), 0.0);
    EXPECT_FLOAT_EQ(Mono(10)[5], 0.0f);
}

TEST_F(AudioMixerTest, StaleChannelIsIgnoredAfterItsSlotIsReused)
{
    eng::MixerChannel old = Playing(Constant(0.5f, 100));
    mixer.DestroyChannel(old);
    eng::MixerChannel fresh = mixer.CreateChannel();
    ASSERT_EQ(fresh.slot, old.slot);
    mixer.SetClip(old, Constant(0.9f, 100));
    mixer.Play(old);
    EXPECT_FALSE(mixer.IsPlaying(fresh));
    EXPECT_EQ(mixer.Clip(fresh), nullptr);
    EXPECT_FLOAT_EQ(Mono(4)[0], 0.0f);
}

TEST_F(AudioMixerTest, AllChannelsTakenGivesAnInvalidChannelThatDoesNothing)
{
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_TRUE(mixer.CreateChannel().Valid());
    }
    eng::MixerChannel none = mixer.CreateChannel();
    EXPECT_FALSE(none.Valid());
    mixer.SetClip(none, Constant(1.0f, 10));
    mixer.Play(none);
    mixer.PlayOneShot(none, Constant(1.0f, 10), 1.0f);
    EXPECT_FLOAT_EQ(Mono(4)[0], 0.0f);
}

TEST_F(AudioMixerTest, Int16OutputIsScaledAndClampedWithTheLimiterOff)
{
    Playing(Constant(0.5f, 100));
    eng::MixerChannel loud = Playing(Constant(0.75f, 3));
    (void)loud;
    std::vector<std::int16_t> out(10);
    mixer.MixInt16(out.data(), 5, 2);
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[1], 32767);
    EXPECT_EQ(out[8], 16384); // 0.5 × 32767, rounded
}

TEST_F(AudioMixerTest, MixingOnAnotherThreadWhileTheMainThreadChangesVoicesStaysConsistent)
{
    // The audio thread pulls while the main thread swaps clips, fires one-shots and stops; every
    // frame must stay inside full scale and no voice may outlive its clip.
    std::atomic<bool> done{false};
    std::atomic<int> bad{0};
    std::thread audio(
        [&]
        {
            std::vector<float> out(2 * 64);
            while (!done.load())
            {
                mixer.Mix(out.data(), 64, 2);
                for (float s : out)
                {
                    if (!(s >= -1.0f && s <= 1.0f))
                    {
                        bad.fetch_add(1);
                    }
                }
            }
        });
    eng::MixerChannel ch = mixer.CreateChannel();
    for (int i = 0; i < 3000; ++i)
    {
        mixer.SetClip(ch, Constant(0.4f, 20 + i % 50));
        mixer.Play(ch);
        mixer.PlayOneShot(ch, Constant(0.3f, 10 + i % 30), 0.5f);
        if (i % 7 == 0)
        {
            mixer.Stop(ch);
        }
        if (i % 100 == 0)
        {
            mixer.DestroyChannel(ch);
            ch = mixer.CreateChannel();
        }
    }
    done = true;
    audio.join();
    EXPECT_EQ(bad.load(), 0);
}

} // namespace
