/*
 * Builds the audio manager with its four players and fills its clip slots from a sound bank.
 * BuildAudioManager picks one mixer for all players, adds the manager, and goes on only if that
 * manager owns the instance. MakePlayer then turns each settings constant into a child node with a
 * source, and AssignSlots looks clips up by name. A missing clip is reported and leaves a null
 * slot, so the build carries on.
 */
#include "content/AudioScene.h"

#include "audio/AudioManager.h"
#include "content/SoundBank.h"
#include "core/Const.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"

#include <cstdio>
#include <string>

namespace content
{

namespace
{
// Start settings of one player; name becomes the name of its child node.
struct PlayerSettings
{
    const char* name;
    float volume;
    bool loop;
};

// Music sits under the effects; the range is a little quieter than the interface, as shots and
// payouts come thick and fast.
constexpr PlayerSettings BGM_PLAYER = {"BGMPlayer", 0.55f, true};
constexpr PlayerSettings SFX_PLAYER = {"SFXPlayer", 0.9f, false};
constexpr PlayerSettings LOOP_PLAYER = {"LoopSFXPlayer", 0.7f, true};
constexpr PlayerSettings RANGE_PLAYER = {"RangeSFXPlayer", 0.75f, false};

// The source belongs to the new child of parent, so the returned pointer is good only while that
// node lives.
eng::AudioSource* MakePlayer(eng::Node& parent, const PlayerSettings& settings,
                             const std::shared_ptr<eng::Mixer>& mixer)
{
    auto& player = parent.CreateChild(settings.name).AddComponent<eng::AudioSource>(mixer);
    player.SetVolume(settings.volume);
    player.SetLoop(settings.loop);
    return &player;
}

eng::AudioClipPtr Clip(const SoundBank& bank, const std::string& name)
{
    eng::AudioClipPtr clip = bank.Get(name);
    if (!clip)
    {
        std::fprintf(stderr, "audio: no clip named %s in the sound bank, its slot stays silent\n", name.c_str());
    }
    return clip;
}

void AssignSlots(game::AudioManager& am, const SoundBank& bank)
{
    // Set directly rather than through Clip, which would log a null as a missing clip.
    am.noBGM = nullptr;
    am.gameBGM = Clip(bank, "GameTune");
    am.tournamentBGM = Clip(bank, "TournamentTune");
    am.incomeSFX = Clip(bank, "Income");
    am.mergeSFX = Clip(bank, "Merge");
    am.newSoldierSFX = Clip(bank, "NewSoldier");
    am.levelUpSFX = Clip(bank, "LevelUp");
    am.rangeDropSFX = Clip(bank, "RangeDrop");
    am.openBoxSFX = Clip(bank, "OpenBox");
    am.buttonSFX = Clip(bank, "Button");
    am.buttonBackSFX = Clip(bank, "ButtonBack");
    am.addSoldierSFX = Clip(bank, "AddSoldier");
    am.soldierFullSFX = Clip(bank, "SoldierFull");
    am.countdownBeepSFX = Clip(bank, "CountdownBeep");
    am.countdownGoSFX = Clip(bank, "CountdownGo");
    am.spTargetSpawnSFX = Clip(bank, "SpecialSpawn");
    am.spTargetRewardSFX = Clip(bank, "SpecialReward");
    am.spTargetDieSFX = Clip(bank, "SpecialDie");
    am.spTargetHitSFX = Clip(bank, "SpecialHit");
    am.tournamentTargetSFX = Clip(bank, "TournamentTarget");
    am.tournamentCoinSFX = Clip(bank, "CoinCounting");
    am.tournamentWinSFX = Clip(bank, "TournamentWin");
    am.doubleCoinSFX = Clip(bank, "DoubleCoin");
    am.explosionSFX = Clip(bank, "Explosion");
    am.fullRangeSFX = Clip(bank, "FullRange");
    am.adBoostSFX = Clip(bank, "AdBoost");
    am.awayMoneySFX = Clip(bank, "AwayMoney");
    am.deleteSFX = Clip(bank, "Delete");
    am.spawnBoxSFX = Clip(bank, "SpawnBox");
    // Every three levels a bigger gun, every six a harder target: one entry per soldier level.
    am.soldierShotSFX.clear();
    // Both lists are emptied first, so index and soldier level stay equal if the slots are
    // assigned again.
    am.soldierImpactSFX.clear();
    for (int level = 0; level < game::Const::MAX_SOLDIER_LEVEL; ++level)
    {
        // Multiplying before the integer division spreads the levels evenly; dividing first would
        // give 0 for each of them. With 10 variants over 30 levels, say, level 7 gives 70 / 30 = 2
        // and so Shot3. As level stays below the maximum, the number never passes the variant
        // count.
        int shot = level * SoundBank::SHOT_VARIANTS / game::Const::MAX_SOLDIER_LEVEL;
        int impact = level * SoundBank::IMPACT_VARIANTS / game::Const::MAX_SOLDIER_LEVEL;
        am.soldierShotSFX.push_back(Clip(bank, "Shot" + std::to_string(shot + 1)));
        am.soldierImpactSFX.push_back(Clip(bank, "Impact" + std::to_string(impact + 1)));
    }
}
} // namespace

game::AudioManager* BuildAudioManager(eng::Node& root, const SoundBank& bank, eng::AudioOutput* output)
{
    const std::shared_ptr<eng::Mixer> mixer = output != nullptr ? output->GetMixer() : std::make_shared<eng::Mixer>();
    eng::Node& node = root.CreateChild("AudioManager");
    auto& am = node.AddComponent<game::AudioManager>();
    // A second manager stops here, before it gets players or clips.
    if (!am.OwnsInstance())
    {
        return nullptr;
    }
    am.audioListener = &node;
    am.bgmPlayer = MakePlayer(node, BGM_PLAYER, mixer);
    am.sfxPlayer = MakePlayer(node, SFX_PLAYER, mixer);
    am.loopSFXPlayer = MakePlayer(node, LOOP_PLAYER, mixer);
    am.rangeSFXPlayer = MakePlayer(node, RANGE_PLAYER, mixer);
    am.bgmMaxVol = BGM_PLAYER.volume;
    am.sfxMaxVol = RANGE_PLAYER.volume;
    // A run nobody hears (headless, muted) leaves the slots empty and renders no clip.
    if (output == nullptr || output->Heard())
    {
        // A null output passes the test above too, so its manager gets real clips.
        AssignSlots(am, bank);
    }
    return &am;
}

} // namespace content
