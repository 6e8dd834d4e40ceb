/*
 * Keeps the range supplied with targets, driven by three GameManager events: one restores the
 * recorded targets, one swaps the set that stands when the environment changes, and one fills the
 * codex rows. targetAliveList is the pool that GetAvailableTarget reads, while targetExistsList is
 * the roster from which a tournament's end refills that pool. targetSpawnedList holds indices
 * instead of pointers, so the same record can be spawned again in the other environment. The codex
 * rows have to be filled before the restore runs, because the restore compares the unlocked levels
 * with what was spawned.
 */
#include "targets/TargetManager.h"

#include "core/DataManager.h"
#include "core/GameLog.h"
#include "core/GameManager.h"
#include "core/PlayerSaveData.h"
#include "economy/Player.h"
#include "platform/Engine.h"
#include "targets/Target.h"
#include "targets/TargetUnlocker.h"

#include <algorithm>

namespace game
{

namespace
{
constexpr float FIRST_TARGET_DELAY = 1.0f;
constexpr float TOURNAMENT_RETURN_DELAY = 1.0f;
constexpr const char* STAGING_NODE = "TargetStaging";

bool Contains(const std::vector<Target*>& list, const Target* target)
{
    return std::find(list.begin(), list.end(), target) != list.end();
}

// Returns null both without a DataManager and without a loaded save. The pointer leads into the
// save that DataManager holds, so use it at once and do not store it.
const PlayerSaveData* SaveRead()
{
    if (auto* data = DataManager::TryGet(); data == nullptr || !data->currentSaveData)
    {
        return nullptr;
    }
    return &*DataManager::Get().currentSaveData;
}

int EnviromentInUse()
{
    // Without a Player the answer is 0, which the spawning code treats as environment one.
    auto* player = Player::TryGet();
    return player != nullptr ? player->enviromentInUse : 0;
}
} // namespace

void TargetManager::Initialize()
{
    // Dropping the old handlers first means a repeated call starts from none, even when
    // GameManager is absent this time.
    Unsubscribe();
    if (GameManager* gm = GameManager::TryGet())
    {
        gameStartHandler = gm->onGameStart.Subscribe([this] { Instance_LoadPlayerSaveEvent(); });
        enviromentHandler =
            gm->onEnviromentChangeEvent.Subscribe([this](int n) { Instance_onEnviromentChangeEvent(n); });
        loadEssentialHandler = gm->loadEssentialEvent.Subscribe([this] { PopulateUnlockerRows(); });
    }
}

void TargetManager::Unsubscribe()
{
    gameStartHandler.Reset();
    enviromentHandler.Reset();
    loadEssentialHandler.Reset();
}

void TargetManager::OnDestroy()
{
    Unsubscribe();
    Manager::OnDestroy();
}

// ---- the alive list ----

Target* TargetManager::GetAvailableTarget() const
{
    for (Target* target : targetAliveList)
    {
        if (target->isAlive && !target->isTargetted)
        {
            return target;
        }
    }
    // Reached only when no alive target is free, so soldiers then share one. The first in list
    // order wins, which is why the order is shuffled now and then.
    for (Target* target : targetAliveList)
    {
        if (target->isAlive)
        {
            return target;
        }
    }
    return nullptr;
}

// Does not look for duplicates, so a caller that may hold a listed target checks first. With the
// threshold at 9, the ninth join since the last shuffle resets the counter and shuffles. The
// announcement comes last because it requires the target to be in the list.
void TargetManager::JoinTargetList(Target* target)
{
    targetAliveList.push_back(target);
    if (++currentShuffleListPoint >= shuffleListThreshold)
    {
        currentShuffleListPoint = 0;
        ShuffleAliveList();
    }
    AnnounceIfAvailable(target);
}

void TargetManager::AnnounceIfAvailable(const Target* target)
{
    if (target != nullptr && target->isAlive && Contains(targetAliveList, target))
    {
        onTargetAvailable.Raise();
    }
}

void TargetManager::ShuffleAliveList()
{
    // Built in a buffer kept between shuffles, which then trades places with the list.
    std::vector<Target*>& shuffled = shuffleBuffer;
    shuffled.clear();
    shuffled.reserve(targetAliveList.size());
    eng::Random& random = GetEngine().random;
    // Each pass moves one random element over, so every target ends up in the buffer exactly once.
    // The index is used unchecked, which relies on Range excluding its upper bound. After the swap
    // the buffer holds the emptied vector, ready for the next shuffle.
    while (!targetAliveList.empty())
    {
        const int index = random.Range(0, static_cast<int>(targetAliveList.size()));
        shuffled.push_back(targetAliveList[static_cast<std::size_t>(index)]);
        targetAliveList.erase(targetAliveList.begin() + index);
    }
    targetAliveList.swap(shuffled);
}

void TargetManager::LeaveTargetList(Target* target)
{
    auto it = std::find(targetAliveList.begin(), targetAliveList.end(), target);
    if (it != targetAliveList.end())
    {
        targetAliveList.erase(it);
    }
}

// ---- spawning ----

eng::Node* TargetManager::SpawnTargetPrefab(const Prefab& prefab, eng::Vec3 position, bool placeAtPosition,
                                            eng::Node* parent)
{
    if (!prefab)
    {
        return nullptr;
    }
    eng::Node& home = parent != nullptr ? *parent : GetNode();
    // Built under an inactive node first, so that the target registers at its spawn position. The
    // staging node sits at the home's origin, so local positions carry over unchanged.
    eng::Node* staging = home.Find(STAGING_NODE);
    if (staging == nullptr)
    {
        staging = &home.CreateChild(STAGING_NODE);
        staging->SetActive(false);
    }
    eng::Node& spawned = prefab(*staging);
    // The position must be set while the target is still under the inactive staging node. When
    // placeAtPosition is false the template's own position and rotation stay.
    if (placeAtPosition)
    {
        spawned.localPosition = position;
        spawned.localRotation = eng::Quat::Identity();
    }
    spawned.SetParent(home, true);
    return &spawned;
}

eng::Node* TargetManager::SpawnEnviromentOne(int level)
{
    // A negative level turns into a huge index here, but the level < 0 test rejects it before k is
    // used. Environment one needs both a prefab and a spawn point for the level.
    const auto k = static_cast<std::size_t>(level);
    if (level < 0 || k >= enviromentOneTargetsToSpawn.size() || k >= presetTargetEnvOneSpawnPoint.size())
    {
        LogError("No range target " + std::to_string(level) + " in environment one");
        return nullptr;
    }
    return SpawnTargetPrefab(enviromentOneTargetsToSpawn[k], presetTargetEnvOneSpawnPoint[k], true,
                             enviromentOneParent);
}

eng::Node* TargetManager::SpawnEnviromentTwo(int level)
{
    const auto k = static_cast<std::size_t>(level);
    if (level < 0 || k >= enviromentTwoTargetsToSpawn.size())
    {
        LogError("No range target " + std::to_string(level) + " in environment two");
        return nullptr;
    }
    return SpawnTargetPrefab(enviromentTwoTargetsToSpawn[k], {}, false, enviromentTwoParent);
}

// Listeners of onNewTargetAdded run before the level enters targetSpawnedList, so they do not find
// it there yet. The level is recorded even if the spawn returned null, whereas an environment
// other than 0, 1 or 2 returns without announcing or recording.
void TargetManager::SpawnTargetPrefab(int level)
{
    const int enviroment = EnviromentInUse();
    if (enviroment == 0 || enviroment == 1)
    {
        SpawnEnviromentOne(level);
    }
    else if (enviroment == 2)
    {
        SpawnEnviromentTwo(level);
    }
    else
    {
        return;
    }
    onNewTargetAdded.Raise();
    targetSpawnedList.push_back(level);
}

eng::Node* TargetManager::SwapTargetToEnviromentOne(int level)
{
    return SpawnEnviromentOne(level);
}

eng::Node* TargetManager::SwapTargetToEnviromentTwo(int level)
{
    return SpawnEnviromentTwo(level);
}

eng::Node* TargetManager::SpawnEnvOneTargetPanel(int level, eng::Node& parent) const
{
    // Panel lists start at target 1, so level 3 reads element 2. Level 0 would wrap around, hence
    // the level < 1 test before the lookup.
    const auto k = static_cast<std::size_t>(level - 1);
    if (level < 1 || k >= itemToEnviromentOneShowOnPanel.size() || !itemToEnviromentOneShowOnPanel[k])
    {
        return nullptr;
    }
    return &itemToEnviromentOneShowOnPanel[k](parent);
}

eng::Node* TargetManager::SpawnEnvTwoTargetPanel(int level, eng::Node& parent) const
{
    const auto k = static_cast<std::size_t>(level - 1);
    if (level < 1 || k >= itemToEnviromentTwoShowOnPanel.size() || !itemToEnviromentTwoShowOnPanel[k])
    {
        return nullptr;
    }
    return &itemToEnviromentTwoShowOnPanel[k](parent);
}

// ---- game start ----

void TargetManager::Instance_LoadPlayerSaveEvent()
{
    if (auto* gm = GameManager::TryGet(); gm != nullptr && gm->debugMode)
    {
        for (std::size_t k = 0; k < enviromentOneTargetsToSpawn.size(); ++k)
        {
            SpawnEnviromentOne(static_cast<int>(k));
        }
    }
    const PlayerSaveData* save = SaveRead();
    if (save == nullptr)
    {
        // With no save there is nothing to restore, so the flag is set at once and target 0
        // follows after the delay.
        restored = true;
        StartRoutine(FirstStartRoutine());
        return;
    }
    for (int index : save->targetIndexSpawnedList)
    {
        if (save->enviromentInUse == 0 || save->enviromentInUse == 1)
        {
            SpawnEnviromentOne(index);
        }
        else if (save->enviromentInUse == 2)
        {
            SpawnEnviromentTwo(index);
        }
        // Kept even when it could not be spawned, so the next save does not lose the unlock.
        targetSpawnedList.push_back(index);
    }
    restored = true;
    // Must follow the loop above: it spawns whatever targetSpawnedList lacks, so running it
    // earlier would spawn the saved targets twice.
    SpawnMissingUnlockedTargets();
}

eng::Routine TargetManager::FirstStartRoutine()
{
    co_await eng::WaitSeconds(FIRST_TARGET_DELAY);
    SpawnEnviromentOne(0);
    targetSpawnedList.push_back(0);
}

void TargetManager::SpawnMissingUnlockedTargets()
{
    for (int level : codexTopPanelUnlockedList)
    {
        // Undoes the multiplication in PopulateUnlockerRows: row 2 holds level 8, and 8 / 4 gives
        // target 2 again.
        const int index = level / TargetUnlocker::LEVELS_PER_TARGET;
        if (std::find(targetSpawnedList.begin(), targetSpawnedList.end(), index) == targetSpawnedList.end())
        {
            SpawnTargetPrefab(index);
        }
    }
}

void TargetManager::PopulateUnlockerRows()
{
    // The rows add their levels once each, so filling them again keeps the lists as they are.
    for (std::size_t k = 0; k < unlockerRows.size(); ++k)
    {
        const std::string header = k < unlockerHeaders.size() ? unlockerHeaders[k] : std::string();
        const std::string sprite = k < unlockerSprites.size() ? unlockerSprites[k] : std::string();
        unlockerRows[k]->PopulateData(static_cast<int>(k) * TargetUnlocker::LEVELS_PER_TARGET, header, sprite);
    }
    codexRowsPopulated = !unlockerRows.empty();
}

// ---- environments and tournaments ----

void TargetManager::Instance_onEnviromentChangeEvent(int enviroment)
{
    // Both lists describe only the environment in use, so they start empty and are refilled from
    // the entering set. An unknown environment number leaves them empty.
    targetExistsList.clear();
    targetAliveList.clear();
    const bool one = enviroment == 0 || enviroment == 1;
    if (!one && enviroment != 2)
    {
        return;
    }
    std::vector<Target*>& leaving = one ? spawnedEnviromentTwoTargets : spawnedEnviromentOneTargets;
    std::vector<Target*>& entering = one ? spawnedEnviromentOneTargets : spawnedEnviromentTwoTargets;
    for (Target* target : leaving)
    {
        target->DisableMe();
    }
    // No target of this environment has been spawned yet, so the set is built from the recorded
    // indices. On later visits the existing targets are enabled again instead.
    if (entering.empty())
    {
        for (int index : targetSpawnedList)
        {
            one ? SwapTargetToEnviromentOne(index) : SwapTargetToEnviromentTwo(index);
        }
        return;
    }
    for (Target* target : entering)
    {
        target->EnableMe();
        if (!Contains(targetAliveList, target))
        {
            JoinTargetList(target);
        }
        if (!Contains(targetExistsList, target))
        {
            targetExistsList.push_back(target);
        }
    }
}

void TargetManager::Instance_shootingTournamentEvent()
{
    // LeaveTargetList changes only the alive list, so this loop over the roster stays valid. The
    // roster itself is kept, since EndTournamentRoutine needs it to bring the targets back.
    for (Target* target : targetExistsList)
    {
        target->OnTournamentEvent();
        LeaveTargetList(target);
    }
}

void TargetManager::Instance_endShootingTournamentEvent()
{
    StartRoutine(EndTournamentRoutine());
}

eng::Routine TargetManager::EndTournamentRoutine()
{
    // The roster is read after this wait, so an environment change during that second decides
    // which targets return.
    co_await eng::WaitSeconds(TOURNAMENT_RETURN_DELAY);
    // Copy: a target's return may make a swap group list its members again.
    const std::vector<Target*> targets = targetExistsList;
    for (Target* target : targets)
    {
        target->OnEndTournamentEvent();
        // Listed once: the members of a swap group stay down here and would pile up tournament
        // after tournament.
        if (!Contains(targetAliveList, target))
        {
            JoinTargetList(target);
        }
    }
}

} // namespace game
