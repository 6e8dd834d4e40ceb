#include "audio/AudioMeasure.h"
#include "platform/audio/Limiter.h"
#include "platform/audio/Mixer.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace
{

constexpr int RATE = 48000;
constexpr float PI = 3.14159265f;

// A 200 Hz tone at `level`, stereo, `seconds` long; frames from `burstAt` for `burstFrames` are
// `burst` times louder.
std::vector<float> Tone(float level, float seconds, int burstAt = -1, int burstFrames = 0, float burst = 1.0f)
{
    const auto frames = static_cast<int>(seconds * RATE);
    std::vector<float> out;
    for (int f = 0; f < frames; ++f)
    {
        const bool loud = f >= burstAt && f < burstAt + burstFrames;
        const float v = level * (loud ? burst : 1.0f) * std::sin(2.0f * PI * 200.0f * static_cast<float>(f) / RATE);
        out.push_back(v);
        out.push_back(v);
    }
    return out;
}

float Peak(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX)
{
    float peak = 0.0f;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i)
    {
        peak = std::max(peak, std::fabs(s[i]));
    }
    return peak;
}

TEST(AudioLimiterTest, UnderTheCeilingNothingChangesButTheDelay)
{
    eng::Limiter limiter;
    limiter.Configure(RATE);
    const std::vector<float> in = Tone(0.9f, 0.5f);
    std::vector<float> out = in;
    // In uneven pieces, as a device asks for them.
    for (std::size_t at = 0, piece = 37; at < out.size() / 2; at += piece, piece = piece * 3 % 509 + 1)
    {
        const auto n = static_cast<int>(std::min(piece, out.size() / 2 - at));
        limiter.Process(out.data() + 2 * at, n, 2);
    }
    const auto latency = static_cast<std::size_t>(limiter.LatencyFrames());
    EXPECT_EQ(latency, 96u); // 2 ms at 48 kHz
    for (std::size_t i = 2 * latency; i < out.size(); ++i)
    {
        ASSERT_EQ(out[i], in[i - 2 * latency]) << "sample " << i;
    }
    EXPECT_EQ(limiter.TakeLowestGain(), 1.0f);
}

TEST(AudioLimiterTest, APeakIsHeldUnderTheCeilingWithoutAJumpAndTheGainComesBackSlowly)
{
    // A burst four times too loud in the middle of a steady tone.
    eng::Limiter limiter;
    limiter.Configure(RATE);
    const int burstAt = RATE / 4;
    const int burstFrames = RATE / 20;
    std::vector<float> out = Tone(0.5f, 1.5f, burstAt, burstFrames, 4.0f);
    limiter.Process(out.data(), static_cast<int>(out.size() / 2), 2);
    const float ceiling = limiter.Config().ceiling;
    EXPECT_LE(Peak(out), ceiling * 1.0001f);
    EXPECT_LT(limiter.TakeLowestGain(), 0.5f);

    // The gain moves smoothly: no sample-to-sample step larger than the tone itself makes.
    float largestStep = 0.0f;
    for (std::size_t i = 2; i < out.size(); i += 2)
    {
        largestStep = std::max(largestStep, std::fabs(out[i] - out[i - 2]));
    }
    const float toneStep = 2.0f * PI * 200.0f / RATE * ceiling;
    EXPECT_LT(largestStep, 1.5f * toneStep);

    // Before the burst it is untouched; 50 ms after it the tone is still held down (no pumping
    // back up between shots), and after a second it is back in full.
    const auto latency = static_cast<std::size_t>(limiter.LatencyFrames());
    const auto frame = [&](double seconds) { return 2 * (static_cast<std::size_t>(seconds * RATE) + latency); };
    EXPECT_NEAR(Peak(out, 0, frame(0.2)), 0.5f, 1e-3f);
    const double afterBurst = static_cast<double>(burstAt + burstFrames) / RATE;
    EXPECT_LT(Peak(out, frame(afterBurst + 0.04), frame(afterBurst + 0.06)), 0.5f * 0.85f);
    EXPECT_NEAR(Peak(out, frame(afterBurst + 1.0), out.size()), 0.5f, 0.01f);
}

TEST(AudioLimiterTest, MixerResamplesToA441DeviceWithoutFoldingHighTonesDown)
{
    // A 10 kHz tone synthesised at 48 kHz, heard on a device opened at 44.1 kHz: nothing but the
    // tone (and no false tone folded down from the images of the resampling).
    auto clip = std::make_shared<eng::AudioClip>();
    clip->sampleRate = 48000;
    for (int i = 0; i < 48000; ++i)
    {
        clip->samples.push_back(0.5f * static_cast<float>(std::sin(2.0 * 3.14159265358979 * 10000.0 * i / 48000.0)));
    }
    eng::Mixer mixer{{.sampleRate = 44100, .limiter = {}}};
    eng::MixerChannel ch = mixer.CreateChannel();
    mixer.SetClip(ch, clip);
    mixer.Play(ch);
    std::vector<float> out(16384 + 2048);
    mixer.Mix(out.data(), static_cast<int>(out.size()), 1);
    out.erase(out.begin(), out.begin() + 2048); // past the start
    const float dbc = testsupport::UnwantedDbc(testsupport::SpectrumDb(out), 44100.0f, {10000.0f}, 60.0f);
    std::printf("10 kHz tone from 48 kHz into 44.1 kHz: strongest other component %.1f dBc\n", dbc);
    EXPECT_LT(dbc, -60.0f);
}

} // namespace
