/*
 * Routes music and effects to four players that may each be absent. Initialize subscribes two
 * steps: one restores the saved mute switches, the other starts the music and the loop that resets
 * the effect counter. Range effects and soldier shots pass through ThinnedScale, which shares that
 * counter with interface effects. Fades are routines that move a player's volume a little each
 * frame; a new fade stops the one it would compete with.
 */
#include "audio/AudioManager.h"

#include "core/DataManager.h"
#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <limits>

namespace game
{

namespace
{
// The loudest a player can be. A designer maximum above it would leave a fade waiting forever.
float PlayerCeiling(float maxVolume)
{
    return std::clamp(maxVolume, 0.0f, 1.0f);
}

// With three entries, level 2 gives the third, while levels 3 and -1 both give the first. An empty
// list gives none, which the play methods accept.
eng::AudioClipPtr EntryOrFirst(const std::vector<eng::AudioClipPtr>& clips, int level)
{
    if (clips.empty())
    {
        return nullptr;
    }
    // A level the list does not reach (or a negative one) falls back to the first entry.
    if (level < 0 || static_cast<std::size_t>(level) >= clips.size())
    {
        return clips.front();
    }
    return clips[static_cast<std::size_t>(level)];
}
} // namespace

void AudioManager::SetBgmMute(bool value)
{
    // The flag is stored even when a player is missing, so the getter and the saved setting do not
    // depend on the players.
    bgmMuted = value;
    for (eng::AudioSource* player : {bgmPlayer, loopSFXPlayer})
    {
        if (player != nullptr)
        {
            player->SetMute(value);
        }
    }
}

void AudioManager::SetSfxMute(bool value)
{
    sfxMuted = value;
    for (eng::AudioSource* player : {rangeSFXPlayer, sfxPlayer})
    {
        if (player != nullptr)
        {
            player->SetMute(value);
        }
    }
}

void AudioManager::Initialize()
{
    GameManager* gm = GameManager::TryGet();
    // An active subscription means Initialize already ran; a second one would make each event run
    // its handler twice.
    if (gm == nullptr || loadEssentialHandler.Active())
    {
        return;
    }
    // Seeded from a copy of the engine's generator: the same seed gives the same shots, and the
    // game's own sequence of draws is left as it was.
    eng::Random engineDraws = GetEngine().random;
    shotVariation.Seed(engineDraws.NextU32() ^ 0x5407u);
    loadEssentialHandler = gm->loadEssentialEvent.Subscribe([this] { Instance_loadEssentialEvent(); });
    gameStartHandler = gm->onGameStart.Subscribe([this] { Instance_onGameStart(); });
}

void AudioManager::OnDestroy()
{
    loadEssentialHandler.Reset();
    gameStartHandler.Reset();
}

void AudioManager::Instance_loadEssentialEvent()
{
    // Without save data the mute switches keep their present values.
    if (!DataManager::Get().currentSaveData)
    {
        return;
    }
    const PlayerSaveData& save = *DataManager::Get().currentSaveData;
    SetBgmMute(save.bgmMuted);
    SetSfxMute(save.sfxMuted);
}

void AudioManager::Instance_onGameStart()
{
    if (bgmPlayer != nullptr)
    {
        bgmPlayer->SetClip(gameBGM);
        bgmPlayer->Play();
    }
    StartDeductSFX();
}

void AudioManager::StartDeductSFX()
{
    StartRoutine(DeductSFXRoutine());
}

eng::Routine AudioManager::DeductSFXRoutine()
{
    for (;;)
    {
        co_await eng::WaitSeconds(0.5f);
        // The count restarts on a fixed beat, not half a second after the first effect, so a burst
        // that straddles the reset gets a fresh allowance.
        sfxCount = 0;
        co_await eng::WaitEndOfFrame();
    }
}

void AudioManager::PlaySFX(const eng::AudioClipPtr& clip)
{
    if (!clip)
    {
        return;
    }
    // Interface effects are never thinned themselves, but they use up the same window, so range
    // effects that follow play quieter or drop out sooner.
    ++sfxCount;
    if (sfxPlayer != nullptr)
    {
        sfxPlayer->PlayOneShot(clip);
    }
}

float AudioManager::ThinnedScale()
{
    // Returns before counting, so effects blocked by a fade do not use up the window.
    if (muteRangeSFX)
    {
        return 0.0f;
    }
    ++sfxCount;
    const int n = sfxCount;
    const int t = volumeDropThreshold;
    // With a threshold of 10 and a floor of 0.3, the 1st effect gets 0.9, the 6th 0.4, the 7th to
    // 10th 0.3 and the 11th 0. A threshold of 0 or less also returns here, before the division
    // below.
    if (n > t)
    {
        return 0.0f;
    }
    const float scale = 1.0f - static_cast<float>(n) / static_cast<float>(t);
    return std::max(scale, sfxCountDeductStrength);
}

void AudioManager::PlayThinned(eng::AudioSource* player, const eng::AudioClipPtr& clip, float pitch, float volume)
{
    if (!clip)
    {
        return;
    }
    // Called before the player is checked, so an effect counts even with no player to sound it; a
    // missing clip has already returned and does not count.
    const float scale = ThinnedScale();
    if (scale > 0.0f && player != nullptr)
    {
        player->PlayOneShot(clip, scale * volume, pitch);
    }
}

void AudioManager::PlayRangeSFX(const eng::AudioClipPtr& clip, bool /*overrideVolume*/)
{
    PlayThinned(rangeSFXPlayer, clip, 1.0f, 1.0f);
}

void AudioManager::PlaySoldierShotSFX(int level, bool atTarget)
{
    // Both draws are made for every shot, heard or not, so the sequence does not depend on mutes.
    const float pitch = 1.0f + shotVariation.Range(-shotPitchVariation, shotPitchVariation);
    const float volume = 1.0f + shotVariation.Range(-shotVolumeVariation, shotVolumeVariation);
    // A shot without a target uses the interface player but is still thinned, so muteRangeSFX
    // silences it too.
    PlayThinned(atTarget ? rangeSFXPlayer : sfxPlayer, GetSoldierShotSFX(level), pitch, volume);
}

void AudioManager::PlayLoopSFX(const eng::AudioClipPtr& clip)
{
    // A missing clip leaves the current loop playing; StopLoopSFX is what ends it.
    if (!clip || loopSFXPlayer == nullptr)
    {
        return;
    }
    loopSFXPlayer->Stop();
    loopSFXPlayer->SetClip(clip);
    loopSFXPlayer->SetLoop(true);
    loopSFXPlayer->Play();
}

void AudioManager::StopLoopSFX()
{
    if (loopSFXPlayer != nullptr)
    {
        loopSFXPlayer->Stop();
        loopSFXPlayer->SetClip(nullptr);
    }
}

eng::AudioClipPtr AudioManager::GetSoldierShotSFX(int level) const
{
    return EntryOrFirst(soldierShotSFX, level);
}

eng::AudioClipPtr AudioManager::GetSoldierImpactSFX(int level) const
{
    return EntryOrFirst(soldierImpactSFX, level);
}

float AudioManager::FrameStep(float seconds) const
{
    // Written as a negated comparison so that NaN is caught along with zero and negative times.
    // The infinite step finishes a fade in a single frame.
    if (!(seconds > 0.0f))
    {
        return std::numeric_limits<float>::infinity();
    }
    // The step is a share of the full 0 to 1 swing: 0.02 s frames over 0.5 s give 0.04 a frame, 25
    // frames for a whole swing and about half that from 0.5 to 0.
    return GetEngine().time.deltaTime / seconds;
}

void AudioManager::ChangeBGMWithFade(const eng::AudioClipPtr& clip, float seconds)
{
    if (BgmMute() || bgmPlayer == nullptr)
    {
        return;
    }
    // A change and a fade both write the music player's volume, so whichever is running must stop
    // or the two would pull against each other.
    StopRoutine(changeBGMCorou);
    StopRoutine(fadeBGMVolCorou);
    changeBGMCorou = {};
    fadeBGMVolCorou = {};
    changeBGMCorou = StartRoutine(ChangeBGMRoutine(clip, seconds));
}

// The clip is taken by value because the routine outlives the call, and the caller's reference may
// be gone by the time the fade-out ends.
eng::Routine AudioManager::ChangeBGMRoutine(eng::AudioClipPtr clip, float seconds)
{
    const float full = PlayerCeiling(bgmMaxVol);
    while (bgmPlayer->Volume() > 0.0f)
    {
        bgmPlayer->SetVolume(bgmPlayer->Volume() - FrameStep(seconds));
        co_await eng::WaitFrame();
    }
    bgmPlayer->SetVolume(0.0f);
    bgmPlayer->Stop();
    bgmPlayer->SetClip(clip);
    if (!clip)
    {
        // The player is stopped, so full volume is silent here; it keeps the next Play from
        // starting at volume 0.
        bgmPlayer->SetVolume(full);
        changeBGMCorou = {};
        co_return;
    }
    bgmPlayer->Play();
    while (bgmPlayer->Volume() < full)
    {
        bgmPlayer->SetVolume(bgmPlayer->Volume() + FrameStep(seconds));
        co_await eng::WaitFrame();
    }
    bgmPlayer->SetVolume(full);
    changeBGMCorou = {};
}

void AudioManager::FadeBGMVolume(float target, float seconds)
{
    if (BgmMute() || bgmPlayer == nullptr)
    {
        return;
    }
    StopRoutine(fadeBGMVolCorou);
    StopRoutine(changeBGMCorou);
    fadeBGMVolCorou = {};
    changeBGMCorou = {};
    // A player's volume lies in [0, 1]: a target outside could never be reached.
    target = std::clamp(std::min(target, bgmMaxVol), 0.0f, 1.0f);
    // The target is already capped: asking for 0.8 with bgmMaxVol at 0.5 fades to 0.5.
    fadeBGMVolCorou = StartRoutine(FadeBGMRoutine(target, seconds));
}

eng::Routine AudioManager::FadeBGMRoutine(float target, float seconds)
{
    // The direction is chosen once, at the start. The last step may pass the target, so the exact
    // value is set after the loop.
    if (bgmPlayer->Volume() >= target)
    {
        while (bgmPlayer->Volume() > target)
        {
            bgmPlayer->SetVolume(bgmPlayer->Volume() - FrameStep(seconds));
            co_await eng::WaitFrame();
        }
    }
    else
    {
        while (bgmPlayer->Volume() < target)
        {
            bgmPlayer->SetVolume(bgmPlayer->Volume() + FrameStep(seconds));
            co_await eng::WaitFrame();
        }
    }
    bgmPlayer->SetVolume(target);
    fadeBGMVolCorou = {};
}

void AudioManager::FadeRangeSFXPlayer(float target, float seconds)
{
    StopRoutine(fadeSFXCorou);
    fadeSFXCorou = {};
    // Takes effect at once, before the fade: a target of 0 blocks new effects while those already
    // sounding fade out, and a positive target admits new ones again.
    muteRangeSFX = target <= 0.0f;
    if (rangeSFXPlayer == nullptr)
    {
        return;
    }
    fadeSFXCorou = StartRoutine(FadeRangeRoutine(target, seconds));
}

eng::Routine AudioManager::FadeRangeRoutine(float target, float seconds)
{
    // With the interface player at volume 0 the range volume is left alone, though muteRangeSFX
    // has already been updated by the caller.
    if (sfxPlayer != nullptr && sfxPlayer->Volume() == 0.0f)
    {
        fadeSFXCorou = {};
        co_return;
    }
    // Fading up stops at the range's full volume; fading down stops at the target, so a fade to a
    // volume the range already has leaves it there instead of silencing it.
    const float full = PlayerCeiling(sfxMaxVol);
    if (rangeSFXPlayer->Volume() < target)
    {
        // From 0.2 with a target of 1 and sfxMaxVol at 0.5, the fade stops at 0.5; looping towards
        // the raw target could go beyond the range's maximum.
        const float top = std::min(target, full);
        while (rangeSFXPlayer->Volume() < top)
        {
            rangeSFXPlayer->SetVolume(rangeSFXPlayer->Volume() + FrameStep(seconds));
            co_await eng::WaitFrame();
        }
        rangeSFXPlayer->SetVolume(top);
    }
    else
    {
        // An equal volume and target also land here; if that volume is above the maximum, it is
        // brought down to the maximum.
        const float bottom = std::clamp(target, 0.0f, full);
        while (rangeSFXPlayer->Volume() > bottom)
        {
            rangeSFXPlayer->SetVolume(rangeSFXPlayer->Volume() - FrameStep(seconds));
            co_await eng::WaitFrame();
        }
        rangeSFXPlayer->SetVolume(bottom);
    }
    fadeSFXCorou = {};
}

} // namespace game
