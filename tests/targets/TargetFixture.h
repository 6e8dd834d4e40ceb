#pragma once
// The game scene with its range targets. A new player's first target stands one second after
// the game starts; tests add more through the manager as the unlock pop-up would.

#include "../barracks/BarracksFixture.h"
#include "barracks/ObjectPoolManager.h"
#include "targets/Target.h"
#include "targets/TargetManager.h"

#include <vector>

namespace testsupport
{

class TargetFixture : public BarracksFixture
{
protected:
    // Starts the game and waits for the first target (or the restored ones).
    void StartRange(float gold = 1000.0f)
    {
        Start(gold);
        game->Advance(1.1);
    }

    // A played game's save, saved a minute ago.
    static game::PlayerSaveData Record()
    {
        game::PlayerSaveData d;
        d.playerCurrency = 500.0f;
        d.playerCurrentStats = {1, 100};
        d.incomeMultiplyer = 1.0f;
        d.newSoldierIndex = 1;
        d.soldierPurchaseCountList.assign(30, 0);
        d.lastActiveTime = "03/14/2026 09:29:00";
        d.tutorialData.isTutorialOn = false;
        d.targetIndexSpawnedList = {0};
        d.topCodexUnlockedList = {0};
        return d;
    }

    game::TargetManager& Targets() { return *game::TargetManager::instance; }
    game::Target& Target(std::size_t i) { return *Targets().targetExistsList.at(i); }
    int AliveCount(const std::vector<game::Target*>& list) const
    {
        int n = 0;
        for (const game::Target* t : list)
        {
            n += t->isAlive ? 1 : 0;
        }
        return n;
    }
    // A grid soldier standing on the range (as the stand would leave it after its walk).
    game::Soldier& TrainingSoldier(int cell)
    {
        game::Soldier* soldier = SoldierIn(cell);
        EXPECT_NE(soldier, nullptr);
        soldier->SetSpawned3DPrefab(game::ObjectPoolManager::instance->Spawn3DSoldier(soldier->SoldierLevel()));
        soldier->SetIsTraining(true);
        return *soldier;
    }
    void BuySoldiers(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            Tap(ButtonPoint());
        }
        game->Advance(0.5);
    }
};

} // namespace testsupport
