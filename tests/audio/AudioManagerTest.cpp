#include "audio/AudioManager.h"

#include "core/SaveFixture.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentBackend.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numeric>
#include <vector>

namespace
{

// The game scene with its designer audio, started; the game music is not playing yet.
class AudioManagerTest : public testsupport::SaveFixture
{
protected:
    void SetUp() override
    {
        SaveFixture::SetUp();
        Build(true);
    }
    game::AudioManager& Audio() { return game::AudioManager::Get(); }
    eng::SilentBackend& Output() { return dynamic_cast<eng::SilentBackend&>(game->audio->Backend()); }
    void Advance(double seconds) { game->engine.Advance(seconds); }
    // The left sample of the first frame mixed from now, once it is out of the master limiter's
    // look-ahead: what is heard of what just started.
    float Heard()
    {
        const int latency = game->audio->GetMixer()->LatencyFrames();
        return Output().Pull(latency + 1)[2 * static_cast<std::size_t>(latency)];
    }
    void WriteSave(bool bgmMuted, bool sfxMuted)
    {
        game::PlayerSaveData d;
        d.soldierPurchaseCountList.assign(30, 0);
        d.lastActiveTime = "03/13/2026 20:00:00";
        d.bgmMuted = bgmMuted;
        d.sfxMuted = sfxMuted;
        ASSERT_TRUE(eng::AtomicWriteFile(SavePath(), game::SerializePlayerSaveData(d)));
    }
    std::optional<game::PlayerSaveData> ReadSave()
    {
        auto text = eng::ReadFile(SavePath());
        return text ? game::ParsePlayerSaveData(*text, nullptr) : std::nullopt;
    }
};

// A long, quiet, level clip: each one-shot of it adds exactly its gain to the output.
eng::AudioClipPtr Level(float value)
{
    auto clip = std::make_shared<eng::AudioClip>();
    clip->sampleRate = 48000;
    clip->samples.assign(48000, value);
    return clip;
}

TEST_F(AudioManagerTest, MuteSwitchesComeBackFromTheSaveAndGoBackIntoIt)
{
    struct Case
    {
        bool bgm;
        bool sfx;
    };
    for (Case c : {Case{true, false}, Case{false, true}, Case{true, true}})
    {
        SCOPED_TRACE(testing::Message() << "bgm " << c.bgm << " sfx " << c.sfx);
        WriteSave(c.bgm, c.sfx);
        Restart(true);
        Data().LoadPlayerData();
        EXPECT_EQ(Audio().BgmMute(), c.bgm);
        EXPECT_EQ(Audio().SfxMute(), c.sfx);
        EXPECT_EQ(Audio().bgmPlayer->Mute(), c.bgm);
        EXPECT_EQ(Audio().loopSFXPlayer->Mute(), c.bgm);
        EXPECT_EQ(Audio().sfxPlayer->Mute(), c.sfx);
        EXPECT_EQ(Audio().rangeSFXPlayer->Mute(), c.sfx);

        // The player flips both; the next save carries the new switches.
        Audio().SetBgmMute(!c.bgm);
        Audio().SetSfxMute(!c.sfx);
        Data().SavePlayerData();
        auto saved = ReadSave();
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->bgmMuted, !c.bgm);
        EXPECT_EQ(saved->sfxMuted, !c.sfx);
    }
}

TEST_F(AudioManagerTest, FirstLaunchLeavesTheSoundOn)
{
    Data().LoadPlayerData();
    EXPECT_FALSE(Data().currentSaveData);
    EXPECT_FALSE(Audio().BgmMute());
    EXPECT_FALSE(Audio().SfxMute());
    EXPECT_FALSE(Audio().bgmPlayer->Mute());
}

TEST_F(AudioManagerTest, TheGameTuneStartsWithTheGameAndLoops)
{
    // The player's restore raises onGameStart a frame after the save was read.
    Advance(0.1);
    ASSERT_NE(Audio().gameBGM, nullptr);
    EXPECT_EQ(Audio().bgmPlayer->Clip(), Audio().gameBGM);
    EXPECT_TRUE(Audio().bgmPlayer->IsPlaying());
    const float at = Audio().bgmPlayer->Time();
    Advance(Audio().gameBGM->Length());
    EXPECT_TRUE(Audio().bgmPlayer->IsPlaying());
    EXPECT_NEAR(Audio().bgmPlayer->Time(), at, 0.05f);
}

TEST_F(AudioManagerTest, RangeEffectsThinOutWithinHalfASecondAndInterfaceEffectsCount)
{
    // Twelve in one window: 0.9, 0.8, ... 0.3 from the 7th on, the 11th and 12th dropped.
    const float expected[] = {0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.3f, 0.3f, 0.3f, 0.0f, 0.0f};
    Advance(0.1); // past the start, then only the effects under test are heard
    Audio().bgmPlayer->Stop();
    Audio().loopSFXPlayer->Stop();
    Audio().sfxCount = 0;
    const float gain = 0.01f * Audio().rangeSFXPlayer->Volume();
    eng::AudioClipPtr shot = Level(0.01f);
    float heard = 0.0f;
    for (int i = 0; i < 12; ++i)
    {
        Audio().PlayRangeSFX(shot);
        float now = Heard();
        EXPECT_NEAR(now - heard, expected[i] * gain, 1e-6f) << "effect " << i + 1;
        heard = now;
    }
    EXPECT_EQ(Audio().rangeSFXPlayer->OneShotsPlaying(), 10);

    // The counter resets every half second; interface effects count into the same window.
    Audio().StartDeductSFX();
    Advance(0.55);
    EXPECT_EQ(Audio().sfxCount, 0);
    for (int i = 0; i < 5; ++i)
    {
        Audio().PlaySFX(Audio().buttonSFX);
    }
    Audio().PlaySFX(nullptr); // no clip, no count
    EXPECT_EQ(Audio().sfxCount, 5);
    Audio().rangeSFXPlayer->Stop();
    heard = Heard();
    Audio().sfxPlayer->Stop();
    Output().Pull(96000); // five clicks at once pulled the master limiter down; it recovers
    heard = Heard();
    Audio().PlayRangeSFX(shot);
    EXPECT_NEAR(Heard() - heard, 0.4f * gain, 1e-6f);
}

TEST_F(AudioManagerTest, ShotsWithoutATargetAreThinnedLikeEveryOtherShot)
{
    // A soldier whose target fell mid-volley fires on the interface player; those shots count
    // into the same window and drop past the threshold, or a volley of them would not thin out.
    Advance(0.1);
    Audio().bgmPlayer->Stop();
    Audio().sfxCount = 0;
    for (int i = 0; i < 12; ++i)
    {
        Audio().PlaySoldierShotSFX(0, i % 2 == 0);
    }
    EXPECT_EQ(Audio().sfxCount, 12);
    EXPECT_EQ(Audio().rangeSFXPlayer->OneShotsPlaying() + Audio().sfxPlayer->OneShotsPlaying(), 10);
    EXPECT_EQ(Audio().sfxPlayer->OneShotsPlaying(), 5);

    // A range faded out for a full-screen panel silences them as well.
    Audio().rangeSFXPlayer->Stop();
    Audio().sfxPlayer->Stop();
    Audio().sfxCount = 0;
    Audio().FadeRangeSFXPlayer(0.0f, 0.25f);
    Audio().PlaySoldierShotSFX(3, false);
    EXPECT_EQ(Audio().sfxPlayer->OneShotsPlaying(), 0);
}

TEST_F(AudioManagerTest, EachShotVariesALittleInPitchAndLevelTheSameWayForTheSameSeed)
{
    // Two shots of one gun back to back, heard through the mixer: a different level (and pitch)
    // each time, within a few per cent; and the same run again gives the same shots.
    Advance(0.1);
    Audio().bgmPlayer->Stop();
    Audio().loopSFXPlayer->Stop();
    auto volley = [&]
    {
        std::vector<float> peaks;
        for (int i = 0; i < 6; ++i)
        {
            Audio().sfxCount = 0; // every shot the first of its window: only the variation differs
            Audio().rangeSFXPlayer->Stop();
            Heard();
            Audio().PlaySoldierShotSFX(29, true);
            std::vector<float> heard = Output().Pull(4800);
            float peak = 0.0f;
            for (float s : heard)
            {
                peak = std::max(peak, std::fabs(s));
            }
            peaks.push_back(peak);
        }
        return peaks;
    };
    const std::vector<float> first = volley();
    const float mean = std::accumulate(first.begin(), first.end(), 0.0f) / static_cast<float>(first.size());
    const auto [low, high] = std::minmax_element(first.begin(), first.end());
    EXPECT_GT(*high - *low, 0.01f * mean) << "every shot the same";
    EXPECT_LT(*high - *low, 0.25f * mean) << "more than a slight variation";

    Restart(true);
    Advance(0.1);
    Audio().bgmPlayer->Stop();
    Audio().loopSFXPlayer->Stop();
    EXPECT_EQ(volley(), first);
}

// Ten seconds of a range at work, heard through the real players and mixer: `shooters` soldiers of
// `level` firing every `interval` seconds (their payouts chiming with every shot), with the music
// and the coin loop playing and, in `fanfares`, a celebration on the interface every two seconds.
struct RangeLoad
{
    int shooters;
    int level;
    float interval;
    bool fanfares;
};
struct LoadHeard
{
    float peak = 0.0f;
    int atFullScale = 0;     // samples at or past full scale
    float lowestGain = 1.0f; // of the master limiter
};

class AudioManagerLoadTest : public AudioManagerTest
{
protected:
    LoadHeard Play(const RangeLoad& load, const eng::AudioClipPtr& music)
    {
        Advance(0.1);
        Audio().bgmPlayer->SetClip(music);
        Audio().bgmPlayer->Play();
        Audio().PlayLoopSFX(Audio().tournamentCoinSFX);
        game->audio->GetMixer()->TakeLowestLimiterGain();
        constexpr int FRAMES = 800; // 1/60 s at 48 kHz
        LoadHeard heard;
        for (int frame = 0; frame < 600; ++frame)
        {
            // The half-second window, as the counter reset loop keeps it.
            if (frame % 30 == 0)
            {
                Audio().sfxCount = 0;
            }
            const float now = static_cast<float>(frame) / 60.0f;
            for (int s = 0; s < load.shooters; ++s)
            {
                // Each soldier on its own beat, spread over the interval.
                const float offset = load.interval * static_cast<float>(s) / static_cast<float>(load.shooters);
                const auto due = [&](float t) { return std::floor((t - offset) / load.interval); };
                if (now >= offset && due(now) != due(now - 1.0f / 60.0f))
                {
                    Audio().PlaySoldierShotSFX(load.level, true);
                    Audio().PlayRangeSFX(Audio().incomeSFX);
                }
            }
            if (load.fanfares && frame % 120 == 0)
            {
                Audio().PlaySFX(frame % 240 == 0 ? Audio().levelUpSFX : Audio().tournamentWinSFX);
                Audio().PlayRangeSFX(Audio().explosionSFX);
            }
            for (float sample : Output().Pull(FRAMES))
            {
                heard.peak = std::max(heard.peak, std::fabs(sample));
                heard.atFullScale += std::fabs(sample) >= 0.999f ? 1 : 0;
            }
        }
        heard.lowestGain = game->audio->GetMixer()->TakeLowestLimiterGain();
        return heard;
    }
};

TEST_F(AudioManagerLoadTest, TheBusiestRangeNeverReachesFullScale)
{
    // Sixteen top-tier guns firing as fast as tournament taps fire them, every payout chiming, the
    // tournament tune, the coin loop, fanfares and explosions: the sum goes far past full scale,
    // and the master limiter holds it under its ceiling.
    const LoadHeard heard =
        Play({.shooters = 16, .level = 29, .interval = 0.12f, .fanfares = true}, Audio().tournamentBGM);
    std::printf("busiest range: peak %.3f, limiter down to %.2f (%.1f dB)\n", heard.peak, heard.lowestGain,
                20.0f * std::log10(heard.lowestGain));
    EXPECT_EQ(heard.atFullScale, 0);
    EXPECT_LE(heard.peak, eng::LimiterConfig{}.ceiling * 1.0001f);
    EXPECT_LT(heard.lowestGain, 1.0f); // it had work to do
}

TEST_F(AudioManagerLoadTest, ANormalRangeIsBarelyTouchedByTheLimiter)
{
    // Nine soldiers of mixed guns at their usual pace over the game tune: the limiter may shave a
    // rare peak, but no more than a decibel, so the music does not duck and swell with the shots.
    const LoadHeard heard = Play({.shooters = 9, .level = 14, .interval = 0.8f, .fanfares = false}, Audio().gameBGM);
    std::printf("normal range: peak %.3f, limiter down to %.2f (%.1f dB)\n", heard.peak, heard.lowestGain,
                20.0f * std::log10(heard.lowestGain));
    EXPECT_EQ(heard.atFullScale, 0);
    EXPECT_GT(heard.lowestGain, 0.89f);
}

TEST_F(AudioManagerTest, WithTheMusicMutedNeitherAChangeNorAFadeHappens)
{
    Manager().onGameStart.Raise();
    Audio().SetBgmMute(true);
    const float volume = Audio().bgmPlayer->Volume();
    Audio().ChangeBGMWithFade(Audio().tournamentBGM, 0.5f);
    Audio().FadeBGMVolume(0.0f, 0.5f);
    Advance(2.0);
    EXPECT_EQ(Audio().bgmPlayer->Clip(), Audio().gameBGM);
    EXPECT_FLOAT_EQ(Audio().bgmPlayer->Volume(), volume);
    EXPECT_FALSE(Audio().changeBGMCorou.Valid());
}

TEST_F(AudioManagerTest, MusicChangeFadesOutSwapsAndFadesBackToFullVolume)
{
    Manager().onGameStart.Raise();
    const float full = Audio().bgmMaxVol;
    Audio().ChangeBGMWithFade(Audio().tournamentBGM, 0.5f);
    Advance(full * 0.5f * 0.5f); // half way down
    EXPECT_EQ(Audio().bgmPlayer->Clip(), Audio().gameBGM);
    EXPECT_NEAR(Audio().bgmPlayer->Volume(), full / 2.0f, 0.05f);
    Advance(full * 0.5f * 0.5f + 0.05f); // down, swapped, on the way up
    EXPECT_EQ(Audio().bgmPlayer->Clip(), Audio().tournamentBGM);
    EXPECT_TRUE(Audio().bgmPlayer->IsPlaying());
    EXPECT_LT(Audio().bgmPlayer->Volume(), full);
    Advance(1.0);
    EXPECT_FLOAT_EQ(Audio().bgmPlayer->Volume(), full);
    EXPECT_FALSE(Audio().changeBGMCorou.Valid());

    // A fade started during a change stops it: at most one runs.
    Audio().ChangeBGMWithFade(Audio().gameBGM, 0.5f);
    Audio().FadeBGMVolume(0.0f, 0.5f);
    Advance(1.0);
    EXPECT_EQ(Audio().bgmPlayer->Clip(), Audio().tournamentBGM);
    EXPECT_FLOAT_EQ(Audio().bgmPlayer->Volume(), 0.0f);
    Audio().FadeBGMVolume(5.0f, 0.5f); // no louder than full
    Advance(1.0);
    EXPECT_FLOAT_EQ(Audio().bgmPlayer->Volume(), full);

    // A change to no music ends in silence at full volume, ready for the next tune.
    Audio().ChangeBGMWithFade(nullptr, 0.0f);
    Advance(0.1);
    EXPECT_FALSE(Audio().bgmPlayer->IsPlaying());
    EXPECT_EQ(Audio().bgmPlayer->Clip(), nullptr);
    EXPECT_FLOAT_EQ(Audio().bgmPlayer->Volume(), full);
}

TEST_F(AudioManagerTest, RangeFadeToZeroBlocksNewEffectsUntilAFadeBackStarts)
{
    const float full = Audio().sfxMaxVol;
    Audio().FadeRangeSFXPlayer(0.0f, 0.25f);
    EXPECT_TRUE(Audio().MuteRangeSFX());
    Audio().PlayRangeSFX(Audio().incomeSFX);
    EXPECT_EQ(Audio().sfxCount, 0);
    EXPECT_EQ(Audio().rangeSFXPlayer->OneShotsPlaying(), 0);
    Advance(0.5);
    EXPECT_FLOAT_EQ(Audio().rangeSFXPlayer->Volume(), 0.0f);

    Audio().FadeRangeSFXPlayer(full, 0.5f);
    EXPECT_FALSE(Audio().MuteRangeSFX());
    Audio().PlayRangeSFX(Audio().incomeSFX);
    EXPECT_EQ(Audio().rangeSFXPlayer->OneShotsPlaying(), 1);
    Advance(0.25);
    EXPECT_GT(Audio().rangeSFXPlayer->Volume(), 0.0f);
    EXPECT_LT(Audio().rangeSFXPlayer->Volume(), full);
    Advance(0.5);
    EXPECT_FLOAT_EQ(Audio().rangeSFXPlayer->Volume(), full);
    EXPECT_FALSE(Audio().fadeSFXCorou.Valid());

    // Fading back while already at full volume (a shooting event starting with no panel open)
    // keeps the range audible.
    Audio().FadeRangeSFXPlayer(full, 0.75f);
    Advance(1.0);
    EXPECT_FLOAT_EQ(Audio().rangeSFXPlayer->Volume(), full);
}

TEST_F(AudioManagerTest, PerLevelClipsFallBackToTheFirstEntry)
{
    game::AudioManager& a = Audio();
    ASSERT_EQ(a.soldierShotSFX.size(), 30u);
    struct Case
    {
        int level;
        std::size_t entry;
    };
    for (Case c : {Case{0, 0}, Case{7, 7}, Case{29, 29}, Case{30, 0}, Case{1000, 0}, Case{-1, 0}})
    {
        EXPECT_EQ(a.GetSoldierShotSFX(c.level), a.soldierShotSFX[c.entry]) << c.level;
        EXPECT_EQ(a.GetSoldierImpactSFX(c.level), a.soldierImpactSFX[c.entry]) << c.level;
    }
    EXPECT_NE(a.GetSoldierShotSFX(0), a.GetSoldierShotSFX(29)); // bigger guns sound bigger
    a.soldierShotSFX.clear();
    EXPECT_EQ(a.GetSoldierShotSFX(3), nullptr);
}

TEST_F(AudioManagerTest, LoopEffectReplacesTheLastAndStopsCleanly)
{
    game::AudioManager& a = Audio();
    a.PlayLoopSFX(a.tournamentCoinSFX);
    Advance(a.tournamentCoinSFX->Length() * 3.5f);
    EXPECT_TRUE(a.loopSFXPlayer->IsPlaying());
    a.PlayLoopSFX(nullptr); // nothing: the loop goes on
    EXPECT_TRUE(a.loopSFXPlayer->IsPlaying());
    a.StopLoopSFX();
    EXPECT_FALSE(a.loopSFXPlayer->IsPlaying());
    EXPECT_EQ(a.loopSFXPlayer->Clip(), nullptr);
}

TEST_F(AudioManagerTest, EveryUsedSlotHoldsAClip)
{
    game::AudioManager& a = Audio();
    const eng::AudioClipPtr slots[] = {a.gameBGM,        a.tournamentBGM,       a.incomeSFX,         a.mergeSFX,
                                       a.newSoldierSFX,  a.levelUpSFX,          a.rangeDropSFX,      a.openBoxSFX,
                                       a.buttonSFX,      a.buttonBackSFX,       a.addSoldierSFX,     a.soldierFullSFX,
                                       a.countdownGoSFX, a.spTargetSpawnSFX,    a.spTargetRewardSFX, a.spTargetDieSFX,
                                       a.spTargetHitSFX, a.tournamentTargetSFX, a.tournamentCoinSFX, a.tournamentWinSFX,
                                       a.doubleCoinSFX,  a.explosionSFX,        a.fullRangeSFX,      a.adBoostSFX,
                                       a.awayMoneySFX,   a.deleteSFX,           a.spawnBoxSFX};
    for (const auto& clip : slots)
    {
        EXPECT_NE(clip, nullptr);
    }
    for (int level = 0; level < 30; ++level)
    {
        EXPECT_NE(a.soldierShotSFX[static_cast<std::size_t>(level)], nullptr);
        EXPECT_NE(a.soldierImpactSFX[static_cast<std::size_t>(level)], nullptr);
    }
    EXPECT_TRUE(a.gameBGM->loopable);
    EXPECT_TRUE(a.tournamentBGM->loopable);
    EXPECT_TRUE(a.bgmPlayer->Loop());
}

} // namespace
