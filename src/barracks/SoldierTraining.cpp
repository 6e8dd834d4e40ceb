// The soldier's trips to the shooting range. The shooting stand's spots carry the real work; until
// the stand is in the scene no soldier ever trains, so these keep the grid side consistent only.

#include "barracks/Soldier.h"

#include "core/Const.h"
#include "platform/ui/Image.h"

namespace game
{

void Soldier::PullBackSoldier()
{
    SetShootingTarget(nullptr);
    TriggerAnimation(Const::SOLDIER_TRIGGER_ANIMATION_RUNNING_PARAMTER);
    if (walkRoutine.Valid())
    {
        StopRoutine(walkRoutine);
        walkRoutine = {};
    }
    isWalking = false;
    if (visualImage != nullptr)
    {
        visualImage->color = eng::Color::White();
    }
}

void Soldier::SendToTrainingGround(SoldierSpot*) {}

void Soldier::LoadToTrainingGround(SoldierSpot*) {}

void Soldier::WalkSoldier3DToTraining(SoldierSpot*, std::function<void()>) {}

} // namespace game
