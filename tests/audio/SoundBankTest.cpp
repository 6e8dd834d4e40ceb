#include "content/SoundBank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace
{

// Rendering takes a moment; every test here reads the same bank.
const content::SoundBank& Bank()
{
    static const content::SoundBank bank;
    return bank;
}

// Loudness in 20 slices of the clip: two clips with the same outline sound alike.
std::vector<float> Outline(const eng::AudioClip& clip)
{
    std::vector<float> outline(20, 0.0f);
    const std::size_t slice = std::max<std::size_t>(1, clip.samples.size() / outline.size());
    for (std::size_t i = 0; i < clip.samples.size(); ++i)
    {
        outline[std::min(outline.size() - 1, i / slice)] += std::fabs(clip.samples[i]);
    }
    return outline;
}

TEST(SoundBankTest, EveryClipIsAudibleUnclippedAndNamedOnce)
{
    std::set<std::string> names;
    for (const auto& clip : Bank().All())
    {
        SCOPED_TRACE(clip->name);
        EXPECT_TRUE(names.insert(clip->name).second);
        EXPECT_GT(clip->Length(), 0.05f);
        EXPECT_LT(clip->Length(), 20.0f);
        EXPECT_GT(clip->Rms(), 0.02f);
        EXPECT_LE(clip->Peak(), 0.9f);
        double sum = 0.0;
        for (float s : clip->samples)
        {
            ASSERT_TRUE(std::isfinite(s));
            sum += s;
        }
        // Centred on zero: an offset wastes headroom and thumps when the clip starts and stops.
        EXPECT_LT(std::fabs(sum / static_cast<double>(clip->samples.size())), 0.01);
    }
    EXPECT_EQ(Bank().Get("no such clip"), nullptr);
}

TEST(SoundBankTest, NoTwoClipsSoundAlike)
{
    const auto& all = Bank().All();
    for (std::size_t a = 0; a < all.size(); ++a)
    {
        for (std::size_t b = a + 1; b < all.size(); ++b)
        {
            const eng::AudioClip& x = *all[a];
            const eng::AudioClip& y = *all[b];
            if (std::fabs(x.Length() - y.Length()) > 0.01f)
            {
                continue; // a different length is heard at once
            }
            std::vector<float> ox = Outline(x);
            std::vector<float> oy = Outline(y);
            float difference = 0.0f;
            float total = 0.0f;
            for (std::size_t i = 0; i < ox.size(); ++i)
            {
                difference += std::fabs(ox[i] - oy[i]);
                total += ox[i] + oy[i];
            }
            float correlation = 0.0f;
            for (std::size_t i = 0; i < std::min(x.samples.size(), y.samples.size()); ++i)
            {
                correlation += x.samples[i] * y.samples[i];
            }
            float norm = std::sqrt(x.Rms() * x.Rms() * y.Rms() * y.Rms()) * static_cast<float>(x.samples.size());
            EXPECT_TRUE(difference > 0.1f * total || std::fabs(correlation) < 0.9f * norm) << x.name << " / " << y.name;
        }
    }
}

TEST(SoundBankTest, TunesLoopWithoutASeam)
{
    for (const char* name : {"GameTune", "TournamentTune", "CoinCounting"})
    {
        SCOPED_TRACE(name);
        eng::AudioClipPtr clip = Bank().Get(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(clip->loopable);
        const auto& s = clip->samples;
        const std::size_t ch = static_cast<std::size_t>(clip->channels);
        float largestStep = 0.0f;
        for (std::size_t i = ch; i < s.size(); ++i)
        {
            largestStep = std::max(largestStep, std::fabs(s[i] - s[i - ch]));
        }
        for (std::size_t c = 0; c < ch; ++c)
        {
            EXPECT_LE(std::fabs(s[c] - s[s.size() - ch + c]), largestStep);
        }
    }
    EXPECT_GE(Bank().Get("GameTune")->Length(), 8.0f);
    EXPECT_GE(Bank().Get("TournamentTune")->Length(), 8.0f);
    std::printf("sound bank rendered in %.1f ms\n", Bank().RenderMilliseconds());
}

} // namespace
