#pragma once
// The game scene with its range targets. A new player's first target stands one second after
// the game starts; tests add more through the manager as the unlock pop-up would.

#include "../barracks/BarracksFixture.h"
#include "barracks/ObjectPoolManager.h"
#include "content/EmbeddedData.h"
#include "platform/Animator.h"
#include "platform/AnimatorController.h"
#include "platform/ModelRenderer.h"
#include "platform/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "targets/Target.h"
#include "targets/TargetManager.h"

#include <string>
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

    // The range with plain targets in place of the kinds at 0 and 2, for the rules every target
    // shares; dressed as the range dresses its targets.
    void StartPlainRange(float gold = 1000.0f)
    {
        Start(gold);
        std::string error;
        auto animations = eng::AnimatorController::Load(eng::Resources(content::EmbeddedResources()), "Target", error);
        EXPECT_NE(animations, nullptr) << error;
        for (std::size_t k : {std::size_t{0}, std::size_t{2}})
        {
            Targets().enviromentOneTargetsToSpawn.at(k) = [animations](eng::Node& parent) -> eng::Node&
            {
                eng::Node& node = parent.CreateChild("PlainTarget");
                node.AddComponent<eng::ModelRenderer>("target/stand");
                node.AddComponent<eng::BoxCollider>(eng::Vec3{1.0f, 1.8f, 0.2f}, eng::Vec3{0.0f, 0.9f, 0.0f});
                node.AddComponent<eng::Animator>().SetController(animations);
                node.AddComponent<game::Target>().targetAnimator = node.GetComponent<eng::Animator>();
                return node;
            };
        }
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

    game::TargetManager& Targets() { return game::TargetManager::Get(); }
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
        soldier->SetSpawned3DPrefab(game::ObjectPoolManager::Get().Spawn3DSoldier(soldier->SoldierLevel()));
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
