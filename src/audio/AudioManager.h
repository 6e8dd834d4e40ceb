#pragma once
// Plays the music and every sound effect through four players (music, interface effects, one
// looping effect, range effects), keeps the two saved mute switches, fades the music and the range
// effects around panels, swaps the music between the game and the tournament, and thins out range
// effects when many start at once so that rapid fire does not grow louder and louder.

#include "core/Manager.h"
#include "platform/Event.h"
#include "platform/Random.h"
#include "platform/Routine.h"
#include "platform/audio/AudioClip.h"

#include <vector>

namespace eng
{
class AudioSource;
class Node;
} // namespace eng

namespace game
{

class AudioManager : public Manager<AudioManager>
{
public:
    eng::Node* audioListener = nullptr;         // not used by the game
    eng::AudioSource* bgmPlayer = nullptr;      // music
    eng::AudioSource* sfxPlayer = nullptr;      // interface effects, one-shot
    eng::AudioSource* loopSFXPlayer = nullptr;  // one looping effect
    eng::AudioSource* rangeSFXPlayer = nullptr; // range effects, one-shot with a volume scale
    float bgmMaxVol = 1.0f;                     // full music volume
    float sfxMaxVol = 1.0f;                     // full range-effects volume
    bool bgmMuted = false;                      // saved
    bool sfxMuted = false;                      // saved

    // Clip slots (designer data). Any may be none: playing none does nothing.
    eng::AudioClipPtr noBGM; // not used by the game
    eng::AudioClipPtr gameBGM;
    eng::AudioClipPtr tournamentBGM;
    eng::AudioClipPtr incomeSFX;
    eng::AudioClipPtr mergeSFX;
    eng::AudioClipPtr newSoldierSFX;
    eng::AudioClipPtr levelUpSFX;
    eng::AudioClipPtr rangeDropSFX;
    eng::AudioClipPtr openBoxSFX;
    eng::AudioClipPtr buttonSFX;
    eng::AudioClipPtr buttonBackSFX;
    eng::AudioClipPtr addSoldierSFX;
    eng::AudioClipPtr soldierFullSFX;
    eng::AudioClipPtr countdownBeepSFX; // not used by the game
    eng::AudioClipPtr countdownGoSFX;
    eng::AudioClipPtr spTargetSpawnSFX;
    eng::AudioClipPtr spTargetRewardSFX;
    eng::AudioClipPtr spTargetDieSFX;
    eng::AudioClipPtr spTargetHitSFX;
    eng::AudioClipPtr tournamentTargetSFX;
    eng::AudioClipPtr tournamentCoinSFX;
    eng::AudioClipPtr tournamentWinSFX;
    eng::AudioClipPtr doubleCoinSFX;
    eng::AudioClipPtr explosionSFX;
    eng::AudioClipPtr fullRangeSFX;
    eng::AudioClipPtr adBoostSFX;
    eng::AudioClipPtr awayMoneySFX;
    eng::AudioClipPtr deleteSFX;
    eng::AudioClipPtr spawnBoxSFX;
    std::vector<eng::AudioClipPtr> soldierShotSFX;   // index: soldier level
    std::vector<eng::AudioClipPtr> soldierImpactSFX; // index: soldier level

    int volumeDropThreshold = 10;        // range effects allowed per half second
    float sfxCountDeductStrength = 0.3f; // lowest volume scale of a range effect
    bool muteRangeSFX = false;           // range effects silenced (set by fades to 0)
    eng::RoutineHandle changeBGMCorou;   // the running music change
    eng::RoutineHandle fadeBGMVolCorou;  // the running music fade
    eng::RoutineHandle fadeSFXCorou;     // the running range fade
    int sfxCount = 0;                    // effects started in the current half-second window
    // A soldier's shot varies a little each time, so a volley does not sound like one sample
    // repeated: pitch and level within these fractions either way.
    float shotPitchVariation = 0.03f;
    float shotVolumeVariation = 0.05f;

    bool BgmMute() const { return bgmMuted; }
    // Mutes or unmutes the music player and the loop player.
    void SetBgmMute(bool value);
    bool SfxMute() const { return sfxMuted; }
    // Mutes or unmutes the range player and the interface player.
    void SetSfxMute(bool value);
    bool MuteRangeSFX() const { return muteRangeSFX; }
    void SetMuteRangeSFX(bool value) { muteRangeSFX = value; }

    // Subscribes the restore step to loadEssentialEvent and the start step to onGameStart.
    void Initialize();

    void PlaySFX(const eng::AudioClipPtr& clip);
    // A range effect, thinned: the n-th in a half second plays at 1 − n / volumeDropThreshold (at
    // least sfxCountDeductStrength), and past the threshold not at all. `overrideVolume` is not used.
    void PlayRangeSFX(const eng::AudioClipPtr& clip, bool overrideVolume = false);
    // The shot of a soldier of `level`, on the range player when it fires at a target and on the
    // interface player when it has none. Either way it is thinned as a range effect is, and its
    // pitch and level vary a little (drawn from a generator of the audio manager's own, seeded
    // from the engine's, so runs stay deterministic and sound never shifts the game's draws).
    void PlaySoldierShotSFX(int level, bool atTarget);
    void PlayLoopSFX(const eng::AudioClipPtr& clip);
    void StopLoopSFX();
    // The clip of that soldier level, or entry 0 for a level the list does not reach.
    eng::AudioClipPtr GetSoldierShotSFX(int level) const;
    eng::AudioClipPtr GetSoldierImpactSFX(int level) const;

    // Fades the music out over `seconds`, swaps in `clip` and fades it in; none leaves silence.
    void ChangeBGMWithFade(const eng::AudioClipPtr& clip, float seconds);
    // Fades the music to `target` (at most bgmMaxVol) over `seconds` per full swing.
    void FadeBGMVolume(float target, float seconds);
    // Fades the range effects to `target` (at most sfxMaxVol); a target of 0 also blocks new ones.
    void FadeRangeSFXPlayer(float target, float seconds);
    // Starts another half-second counter reset loop.
    void StartDeductSFX();

    void Instance_loadEssentialEvent();
    void Instance_onGameStart();

protected:
    void OnDestroy() override;

private:
    eng::Routine ChangeBGMRoutine(eng::AudioClipPtr clip, float seconds);
    eng::Routine FadeBGMRoutine(float target, float seconds);
    eng::Routine FadeRangeRoutine(float target, float seconds);
    eng::Routine DeductSFXRoutine();
    // Volume change of one frame for a swing over `seconds`; all at once when there is no time.
    float FrameStep(float seconds) const;
    // Counts one more range effect into the window and gives its volume scale; 0 when it is
    // dropped (range effects faded out, or past the threshold).
    float ThinnedScale();
    void PlayThinned(eng::AudioSource* player, const eng::AudioClipPtr& clip, float pitch, float volume);

    eng::Random shotVariation;
    eng::Subscription loadEssentialHandler;
    eng::Subscription gameStartHandler;
};

} // namespace game
