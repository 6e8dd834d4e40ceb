// The soldier's trips to the shooting range: sent by the player (a walk onto the spot), put back
// on its spot by the restore (at once), and pulled back into the grid by a tap.

#include "barracks/Barracks.h"
#include "barracks/ObjectPoolManager.h"
#include "barracks/Soldier.h"
#include "barracks/SoldierSpot.h"
#include "barracks/SoldierStand.h"
#include "core/Const.h"
#include "economy/Player.h"
#include "events/SpecialEventManager.h"
#include "platform/Engine.h"
#include "platform/NodeTweens.h"
#include "platform/ui/Image.h"
#include "targets/TargetManager.h"
#include "targets/TournamentTarget.h"

namespace game
{

namespace
{
// How far behind its spot a sent soldier's model appears before it walks up, range units.
constexpr float WALK_START_BEHIND = 1.2f;

// The target a soldier arriving on the range takes, or none when every target is down.
Target* AvailableTarget()
{
    return TargetManager::Get().GetAvailableTarget();
}

void DimCell(Soldier& soldier)
{
    if (soldier.visualImage != nullptr)
    {
        soldier.visualImage->color = eng::Color{1.0f, 1.0f, 1.0f, Soldier::DIMMED_ALPHA};
    }
}

// Puts the model on the spot (parented to it, so it follows the range when it scrolls), shown.
eng::Node* PlaceModel(Soldier& soldier, SoldierSpot& spot, float behind)
{
    if (soldier.spawned3DPrefab == nullptr && soldier.poolInstance != nullptr)
    {
        if (eng::Node* model = soldier.poolInstance->Spawn3DSoldier(soldier.soldierLevel))
        {
            soldier.SetSpawned3DPrefab(model);
        }
    }
    eng::Node* model = soldier.spawned3DPrefab;
    if (model == nullptr)
    {
        return nullptr;
    }
    model->SetParent(spot.GetNode());
    model->localPosition = eng::Vec3{0.0f, 0.0f, -behind};
    model->localRotation = eng::Quat::Identity();
    model->SetActive(true);
    return model;
}
} // namespace

void Soldier::SendToTrainingGround(SoldierSpot* spot)
{
    if (spot == nullptr || spot->isTaken)
    {
        return;
    }
    spot->SetItemInPlace(this);
    isIdle = false;
    PlaceModel(*this, *spot, WALK_START_BEHIND);
    TriggerAnimation(Const::SOLDIER_TRIGGER_ANIMATION_RUNNING_PARAMTER);
    WalkSoldier3DToTraining(spot,
                            [this, spot]
                            {
                                spot->StartTraining([spot] { spot->Payout(true); });
                                const SoldierStand* stand = SoldierStand::TryGet();
                                if (stand != nullptr && stand->IsTournamentRunning())
                                {
                                    TriggerAimming();
                                    // While shooting is open it joins in; before, the opening aims
                                    // it, and after, it waits idle for the range to come back.
                                    const SpecialEventManager* events = SpecialEventManager::TryGet();
                                    if (events != nullptr && events->ShootingOpen() &&
                                        !events->tournamentTargets.empty())
                                    {
                                        isIdle = false;
                                        SetShootingTarget(events->tournamentTargets.front());
                                        return;
                                    }
                                    isIdle = true;
                                    return;
                                }
                                if (Target* target = AvailableTarget())
                                {
                                    SetShootingTarget(target);
                                    return;
                                }
                                TriggerAnimation(Const::SOLDIER_TRIGGER_ANIMATION_CELEBRATION_PARAMTER);
                                SetShootingTarget(nullptr);
                                isIdle = true;
                            });
}

void Soldier::LoadToTrainingGround(SoldierSpot* spot)
{
    if (spot == nullptr || spot->isTaken)
    {
        return;
    }
    spot->SetItemInPlace(this);
    PlaceModel(*this, *spot, 0.0f);
    TriggerAnimation(spot->GetNode().localPosition.z > -1.0f
                         ? Const::SOLDIER_TRIGGER_ANIMATION_CRAWLING_AIMMING_PARAMTER
                         : Const::SOLDIER_TRIGGER_ANIMATION_AIMMING_PARAMTER);
    spot->StartTraining([spot] { spot->Payout(false); });
    if (Target* target = AvailableTarget())
    {
        SetShootingTarget(target);
    }
    else
    {
        TriggerAnimation(Const::SOLDIER_TRIGGER_ANIMATION_CELEBRATION_PARAMTER);
        isIdle = true;
    }
    // A restored soldier trains whether or not a target stood up yet: its cell shows it.
    DimCell(*this);
}

void Soldier::WalkSoldier3DToTraining(SoldierSpot* spot, std::function<void()> callback)
{
    if (walkRoutine.Valid())
    {
        StopRoutine(walkRoutine);
    }
    walkRoutine = StartRoutine(WalkRoutine(spot, std::move(callback)));
    DimCell(*this);
}

eng::Routine Soldier::WalkRoutine(SoldierSpot* spot, std::function<void()> callback)
{
    isWalking = true;
    // The model walks in its spot's space: the spot is at z 0.
    while (spawned3DPrefab != nullptr && trainingSpot == spot && 0.0f - spawned3DPrefab->localPosition.z >= 0.0f)
    {
        co_await eng::WaitFrame();
        if (spawned3DPrefab == nullptr || trainingSpot != spot)
        {
            break;
        }
        const float time = Barracks::Get().timeMultiplyer;
        const float boost = Player::Get().adBoostedTimeScaleMultiplyer;
        spawned3DPrefab->localPosition.z += GetEngine().time.deltaTime * Const::SOLDIER_MS * time * boost;
    }
    isWalking = false;
    walkRoutine = {};
    if (trainingSpot == spot && callback)
    {
        callback();
    }
}

void Soldier::PullBackSoldier()
{
    SetShootingTarget(nullptr);
    TriggerAnimation(Const::SOLDIER_TRIGGER_ANIMATION_RUNNING_PARAMTER);
    if (spawned3DPrefab != nullptr)
    {
        eng::DOComplete(*spawned3DPrefab);
    }
    if (walkRoutine.Valid())
    {
        StopRoutine(walkRoutine);
        walkRoutine = {};
    }
    isWalking = false;
    isIdle = false;
    if (spawned3DPrefab != nullptr)
    {
        spawned3DPrefab->localRotation = eng::Quat::Identity();
    }
    if (trainingSpot != nullptr)
    {
        trainingSpot->SetItemInPlace(nullptr);
    }
    if (visualImage != nullptr)
    {
        visualImage->color = eng::Color::White();
    }
}

} // namespace game
