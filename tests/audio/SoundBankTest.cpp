#include "content/SoundBank.h"

#include "audio/AudioManager.h"
#include "audio/AudioMeasure.h"
#include "content/AudioScene.h"
#include "platform/Engine.h"
#include "platform/audio/AudioOutput.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace
{

using content::SoundBank;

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

eng::AudioClip Clip(const std::string& name)
{
    eng::AudioClipPtr clip = Bank().Get(name);
    EXPECT_NE(clip, nullptr) << name;
    return clip ? *clip : eng::AudioClip{};
}

std::string ShotName(int tier)
{
    return "Shot" + std::to_string(tier + 1);
}

TEST(SoundBankTest, StruckSoundsRingOutTheirDecayHoweverShortTheirNote)
{
    // How long each rings before it is 40 dB under its loudest moment. Every one of these was a
    // 35-40 ms click while notes were cut at the end of their gate.
    struct Case
    {
        const char* name;
        float atLeast; // seconds
    };
    const Case cases[] = {
        {"Shot1", 0.05f},   {"Shot5", 0.1f},      {"Shot10", 0.17f},           {"Impact1", 0.07f},
        {"Impact5", 0.17f}, {"SpecialHit", 0.1f}, {"TournamentTarget", 0.25f},
    };
    for (const Case& c : cases)
    {
        EXPECT_GE(testsupport::RingSeconds(Clip(c.name)), c.atLeast) << c.name;
    }
    // A bigger gun rings longer.
    EXPECT_GE(testsupport::RingSeconds(Clip(ShotName(SoundBank::SHOT_VARIANTS - 1))),
              2.5f * testsupport::RingSeconds(Clip(ShotName(0))));
}

TEST(SoundBankTest, EachGunTierIsLouderThanTheOneBelowOnHeadphonesAndOnAPhoneSpeaker)
{
    std::printf("tier  loudness  phone (300 Hz high-pass)  ring\n");
    float lastFull = eng::SILENCE_LUFS;
    float lastPhone = eng::SILENCE_LUFS;
    for (int tier = 0; tier < SoundBank::SHOT_VARIANTS; ++tier)
    {
        const eng::AudioClip shot = Clip(ShotName(tier));
        const float full = eng::ClipLoudness(shot);
        const float phone = testsupport::PhoneLoudness(shot);
        std::printf("%4d  %6.1f LUFS  %6.1f LUFS  %5.0f ms\n", tier + 1, full, phone,
                    1000.0f * testsupport::RingSeconds(shot));
        EXPECT_GT(full, lastFull + 0.1f) << ShotName(tier);
        EXPECT_GT(phone, lastPhone + 0.1f) << ShotName(tier);
        lastFull = full;
        lastPhone = phone;
    }
}

TEST(SoundBankTest, LowSoundsKeepTheirWeightOnAPhoneSpeaker)
{
    // Through the phone's stand-in every effect keeps most of its loudness: the low ones carry
    // overtones above what a small speaker cuts. (The drop, box and explosion lost 9-17 dB when
    // they were a bare low sine.)
    for (const auto& clip : Bank().All())
    {
        if (Bank().FamilyOf(clip->name) == content::SoundFamily::Music)
        {
            continue;
        }
        const float lost = eng::ClipLoudness(*clip) - testsupport::PhoneLoudness(*clip);
        EXPECT_LT(lost, 6.0f) << clip->name;
    }
}

TEST(SoundBankTest, EveryFamilySitsWithinTwoLoudnessUnitsOfItsTarget)
{
    using content::SoundFamily;
    std::map<SoundFamily, std::pair<float, float>> spread; // lowest, highest loudness
    for (const auto& clip : Bank().All())
    {
        const SoundFamily family = Bank().FamilyOf(clip->name);
        const float loudness = eng::ClipLoudness(*clip);
        EXPECT_NEAR(loudness, SoundBank::TargetLoudness(family), 2.0f) << clip->name;
        auto [at, fresh] = spread.try_emplace(family, loudness, loudness);
        at->second = {std::min(at->second.first, loudness), std::max(at->second.second, loudness)};
    }
    const char* const names[] = {"music", "interface", "reward", "range", "shot", "impact"};
    for (const auto& [family, range] : spread)
    {
        std::printf("%-9s target %.1f LUFS, clips from %.1f to %.1f\n", names[static_cast<int>(family)],
                    SoundBank::TargetLoudness(family), range.first, range.second);
    }
    // The clicks and the prompts of one family were 9-15 LU apart.
    EXPECT_LT(spread[SoundFamily::Interface].second - spread[SoundFamily::Interface].first, 1.0f);
}

TEST(SoundBankTest, TheGridFullNoticeIsSoftNotABuzz)
{
    // Two rounded notes: hardly anything above 2 kHz (a square buzz has a bright edge there), and
    // no louder than a button.
    const eng::AudioClip full = Clip("SoldierFull");
    const float bright = eng::ClipLoudness(full, {.highpassHz = 2000.0f});
    EXPECT_LT(bright - eng::ClipLoudness(full), -25.0f);
    EXPECT_LE(eng::ClipLoudness(full), eng::ClipLoudness(Clip("Button")) + 0.5f);
}

} // namespace

// However the clips come to be rendered (asked for out of order, or by the worker while the game
// asks too), each is the clip an in-order render gives, sample for sample.
TEST(SoundBankTest, AClipIsTheSameWhicheverWayItWasRendered)
{
    const std::vector<std::string> names = {"Shot7", "GameTune", "Impact5", "Splash", "Button"};
    SoundBank outOfOrder;
    EXPECT_EQ(outOfOrder.RenderedCount(), 0u);
    for (const std::string& name : names)
    {
        ASSERT_TRUE(outOfOrder.Get(name)) << name;
    }
    SoundBank background;
    background.RenderInBackground();
    for (auto it = names.rbegin(); it != names.rend(); ++it)
    {
        ASSERT_TRUE(background.Get(*it)) << *it;
    }
    const auto& all = background.All();
    EXPECT_EQ(background.RenderedCount(), all.size());
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(outOfOrder.Get(name)->samples, Bank().Get(name)->samples);
        EXPECT_EQ(background.Get(name)->samples, Bank().Get(name)->samples);
    }
}

// A run nobody hears gets an audio manager with empty slots and renders no clip; one that is
// heard gets every slot filled.
TEST(SoundBankTest, OnlyAHeardRunRendersItsSounds)
{
    for (bool heard : {false, true})
    {
        SCOPED_TRACE(heard ? "heard" : "not heard");
        SoundBank bank;
        eng::AudioOutput output;
        output.SetHeard(heard);
        eng::Engine engine;
        game::AudioManager* audio = content::BuildAudioManager(engine.Root(), bank, &output);
        ASSERT_NE(audio, nullptr);
        EXPECT_EQ(audio->gameBGM != nullptr, heard);
        EXPECT_EQ(audio->buttonSFX != nullptr, heard);
        EXPECT_EQ(audio->GetSoldierShotSFX(0) != nullptr, heard);
        EXPECT_EQ(bank.RenderedCount() > 0, heard);
        // Playing an empty slot is silence, not a fault.
        audio->PlaySFX(audio->buttonSFX);
        audio->PlaySoldierShotSFX(3, true);
    }
}
