#pragma once
// Owns the range targets: the list of those that exist in the environment in use and the shuffled
// list of those soldiers may aim at, which target a soldier takes next, the targets the player has
// unlocked (restored from the save at game start), moving them between the two range
// environments, and taking them all down for a tournament and back up after it.

#include "barracks/Prefab.h"
#include "core/Manager.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Routine.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace eng
{
class Node;
}

namespace game
{

class Target;
class TargetUnlocker;

class TargetManager : public Manager<TargetManager>
{
public:
    int shuffleListThreshold = 9;
    std::vector<Target*> targetExistsList;
    std::vector<Target*> targetAliveList;
    // In the space of environment one's node, which scrolls with the range.
    std::vector<eng::Vec3> presetTargetEnvOneSpawnPoint;
    std::vector<Prefab> enviromentOneTargetsToSpawn;
    // Each template places itself: its own position is its spawn position.
    std::vector<Prefab> enviromentTwoTargetsToSpawn;
    std::vector<Target*> spawnedEnviromentOneTargets;
    std::vector<Target*> spawnedEnviromentTwoTargets;
    // Display models of target k at element k-1.
    std::vector<Prefab> itemToEnviromentOneShowOnPanel;
    std::vector<Prefab> itemToEnviromentTwoShowOnPanel;
    std::array<eng::Vec3, 4> dronePath{};
    eng::Event<> onNewTargetRespawn;
    int currentShuffleListPoint = 0;
    std::vector<int> targetSpawnedList; // saved as targetIndexSpawnedList
    eng::Event<> onNewTargetAdded;
    // A target soldiers may pick stands: it is alive and in the alive list, whichever came last.
    // Unlike the respawn event it never comes before the target can be picked (a swap group sets
    // up its first member a frame after it is added, a tournament's end lists the targets after
    // reviving them), so soldiers waiting idle on their spots listen to both.
    eng::Event<> onTargetAvailable;

    // Where spawned targets live in the scene; the manager's own node when not set.
    eng::Node* enviromentOneParent = nullptr;
    eng::Node* enviromentTwoParent = nullptr;
    // The codex rows' lists of available and unlocked levels, kept here until the unit panel owns
    // them; the save writes them. Rebuilt by the rows at every start.
    std::vector<int> codexTopPanelAvailableList;
    std::vector<int> codexTopPanelUnlockedList;
    // The codex alert badge and the unit panel's new-item animation, once the unit panel exists.
    std::function<void()> showCodexAlert;
    // The codex target rows with their header texts and icons; the manager fills them when the save
    // has been read, until the unit panel does.
    std::vector<TargetUnlocker*> unlockerRows;
    std::vector<std::string> unlockerHeaders;
    std::vector<std::string> unlockerSprites;
    // Whether a tournament is on, asked by respawns; until the event scheduler answers, never.
    std::function<bool()> tournamentQuery;
    bool IsTournamentOn() const { return tournamentQuery ? tournamentQuery() : false; }

    void Initialize();

    // The first alive target nobody aims at yet, else the first alive one, else none.
    Target* GetAvailableTarget() const;
    void JoinTargetList(Target* target);
    void LeaveTargetList(Target* target);
    // Raises onTargetAvailable when the target is alive and listed; called on either change.
    void AnnounceIfAvailable(const Target* target);
    void RaiseTargetRespawnedEvent() { onNewTargetRespawn.Raise(); }

    // Spawns unlocked target `level` in the environment in use, announces and records it.
    void SpawnTargetPrefab(int level);
    // The same without announcing or recording: an environment entered for the first time.
    eng::Node* SwapTargetToEnviromentOne(int level);
    eng::Node* SwapTargetToEnviromentTwo(int level);
    // A fresh copy of the display model of target `level` (element level-1), for the pop-up.
    eng::Node* SpawnEnvOneTargetPanel(int level, eng::Node& parent) const;
    eng::Node* SpawnEnvTwoTargetPanel(int level, eng::Node& parent) const;

    void Instance_LoadPlayerSaveEvent();
    void Instance_onEnviromentChangeEvent(int enviroment);
    void Instance_shootingTournamentEvent();
    void Instance_endShootingTournamentEvent();

    // False until the targets were restored in this run; the save keeps the list read until then.
    bool HasRestored() const { return restored; }
    // False until the codex rows were filled in this run; the save keeps their lists until then.
    bool CodexRowsPopulated() const { return codexRowsPopulated; }

protected:
    void OnDestroy() override;

private:
    std::vector<Target*> shuffleBuffer; // ShuffleAliveList builds here, then swaps with the list
    void PopulateUnlockerRows();
    // An unlocked row whose target never came (the game closed in the half second before it) gets it.
    void SpawnMissingUnlockedTargets();
    eng::Node* SpawnTargetPrefab(const Prefab& prefab, eng::Vec3 position, bool placeAtPosition, eng::Node* parent);
    eng::Node* SpawnEnviromentOne(int level);
    eng::Node* SpawnEnviromentTwo(int level);
    eng::Routine FirstStartRoutine();
    eng::Routine EndTournamentRoutine();
    void ShuffleAliveList();
    void Unsubscribe();

    bool restored = false;
    bool codexRowsPopulated = false;
    eng::Subscription gameStartHandler;
    eng::Subscription enviromentHandler;
    eng::Subscription loadEssentialHandler;
};

} // namespace game
