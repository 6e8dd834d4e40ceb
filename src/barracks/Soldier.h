#pragma once
// The merge unit: a grid item with a level. Dragged by the finger it moves to another cell, swaps
// with a soldier of another level, merges with one of the same level, goes to the trash or walks
// up onto the shooting range. While it trains on the range it keeps its cell, drawn dimmed, and its
// 3D model stands on the spot.
//
// The training operations (send, restore onto a spot, walk, pull back) live in SoldierTraining.cpp
// with the shooting stand.

#include "barracks/Placeable.h"
#include "barracks/PoolHooks.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "platform/ui/EventHandlers.h"

#include <functional>
#include <string>
#include <vector>

namespace eng
{
class Animator;
class Graphic;
class Image;
class Node;
} // namespace eng

namespace game
{

class Dragger;
class MovingTarget;
class ObjectPoolManager;
class SoldierAnimation;
class SoldierSpot;
class Target;
class Tiles;

class Soldier : public Placeable,
                public PooledSoldierUI,
                public eng::IBeginDragHandler,
                public eng::IDragHandler,
                public eng::IEndDragHandler,
                public eng::IPointerClickHandler
{
public:
    // Alpha of the grid picture while the soldier is dragged or trains on the range.
    static constexpr float DIMMED_ALPHA = 0.725f;
    // Speed of the ghost and of a swapped soldier flying back to a cell, canvas units per second.
    static constexpr float RETURN_SPEED = 2000.0f;
    // Length of the merge slide, seconds, and how far apart the two soldiers start, canvas units.
    static constexpr float MERGE_DURATION = 0.2f;
    static constexpr float MERGE_OFFSET = 100.0f;
    // Length of the ray that looks for a spot under a release over the range, world units.
    static constexpr float RANGE_RAY_LENGTH = 100000.0f;

    int bulletDamage = 1;
    eng::Image* maskIMG = nullptr;                // white overlay flashed after a merge, or none
    Target* shootingTarget = nullptr;             // current target on the range
    float goldTimeInterval = 0.0f;                // payout period of this level, seconds
    float goldEarnedInterval = 0.0f;              // gold per payout
    bool isIdle = false;                          // on a spot with no target
    eng::Animator* soldierAnimator = nullptr;     // of the 3D model
    bool stopLooking = true;                      // stops following a moving target
    bool isWalking = false;                       // walking to its spot
    bool dancing = false;                         // celebrating (no target)
    SoldierAnimation* soldierAnimation = nullptr; // firing component of the 3D model
    eng::Node* spawned3DPrefab = nullptr;         // the 3D model on the range
    int soldierLevel = 0;                         // level index, 0-based
    bool isTraining = false;                      // placed on a spot
    SoldierSpot* trainingSpot = nullptr;
    eng::RoutineHandle followMovingTargetRoutine;
    Dragger* dragger = nullptr;
    eng::Vec3 globalMousePos;
    std::vector<SoldierSpot*>* soldierSpots = nullptr; // the stand's spot list
    ObjectPoolManager* poolInstance = nullptr;
    std::string previousAnimationString = "Running";
    eng::RoutineHandle walkRoutine;

    // Properties.
    bool IsTraining() const { return isTraining; }
    void SetIsTraining(bool value) { isTraining = value; }
    int SoldierLevel() const { return soldierLevel; }
    void SetSoldierLevel(int value) { soldierLevel = value; }
    SoldierSpot* TrainingSpot() const { return trainingSpot; }
    void SetTrainingSpot(SoldierSpot* value) { trainingSpot = value; }
    eng::Node* Spawned3DPrefab() const { return spawned3DPrefab; }
    // None clears the target and the animator; a model brings its animator and firing component.
    void SetSpawned3DPrefab(eng::Node* model);
    Target* ShootingTarget() const { return shootingTarget; }
    // Aims at the target (it is told it is aimed at); none drops the current one.
    void SetShootingTarget(Target* target);

    // Merging. The first merges s1 (the dragged one) into s2's cell; the second replaces this
    // soldier in place by one of the next level (the free upgrade of a purchase).
    void LevelUpSoldier(Soldier* s1, Soldier* s2);
    void LevelUpSoldier();
    void MergeAnimation(Soldier* s1, Soldier* s2, std::function<void()> finish);

    // The outcome of a drop on a cell.
    void MoveTile(Tiles* target);
    // The ghost flies back to the soldier's cell; the soldier ends opaque, or dimmed when training.
    void OnDragNormalFail();
    void OnDragTrainingFail();
    // Deletes the soldier (after the trash confirmation). Pays nothing.
    void SellThisUnit();
    void DoSpawnAnimation();

    // Training on the range (SoldierTraining.cpp).
    void PullBackSoldier();
    void SendToTrainingGround(SoldierSpot* spot);
    void LoadToTrainingGround(SoldierSpot* spot);
    void WalkSoldier3DToTraining(SoldierSpot* spot, std::function<void()> callback);

    // Animation of the 3D model.
    void TriggerAnimation(const std::string& name);
    void TriggerAimming();
    const std::string& GetPreviousAnimationString() const { return previousAnimationString; }
    // Turns the model to face its target over half a second, about the vertical axis, in its aim.
    void RotateToTarget();
    // Keeps the model turned to where a shot would meet a moving target until it falls.
    void LookAtTarget(MovingTarget* target);
    // The triggers of the spot's posture: near spots (local z above -1) crawl, far ones stand.
    bool IsCrawling() const;
    const char* AimTrigger() const;
    const char* ShootTrigger() const;
    const char* ForceShootTrigger() const;

    // Handlers.
    void Instance_targetRespawn();
    void Instance_onTimeMultiplyerChange(float value);
    void Instance_onAdBoostTimeScaleChange(float value);

    void OnDrag(eng::PointerEventData& eventData) override;
    void OnEndDrag(eng::PointerEventData& eventData) override;
    void OnBeginDrag(eng::PointerEventData& eventData) override;
    void OnPointerClick(eng::PointerEventData& eventData) override;

    eng::Graphic* PooledVisual() override;
    // Both pictures on and opaque, touch on: how a soldier leaves the pool.
    void ShowImagesForUse();

    // The drop onto the range when no cell and no trash is under the pointer (training soldiers
    // and drops low on the screen bounce back first). Returns the spot it went to, or none.
    SoldierSpot* DropOnRange(eng::Vec2 screen);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The 3D ray cast that picks the free spot under a release point, or none.
    SoldierSpot* SpotUnderPointer(eng::Vec2 screen) const;
    // The stand's first free spot, or none.
    SoldierSpot* FirstFreeSpot() const;
    // The trash: the delete confirmation decides; without one the soldier bounces back.
    void AskDelete();
    void MoveGhostTo(eng::Vec2 screen);
    void ReturnGhost(float endAlpha);
    void Swap(Soldier* other);
    void SetVisualAlpha(float alpha);
    void SetTouch(bool on);
    void ShowImages(bool shown);
    // Returns the 3D model to its pool (merge and delete).
    void ReturnModel();
    static void FinishMerge(Soldier* s1, Soldier* s2, Soldier* s3);
    int SoldierTemplateCount() const;
    void AttachModel(eng::Node& model);
    static float TimeMultiplyer();
    void SubscribeRangeEvents();
    void UnsubscribeRangeEvents();
    // The walk to the spot (SoldierTraining.cpp).
    eng::Routine WalkRoutine(SoldierSpot* spot, std::function<void()> callback);
    // The follow routine of a moving target (SoldierFiring.cpp).
    eng::Routine FollowMovingTarget(MovingTarget* target);
    void TurnModelTowards(eng::Vec3 point, float duration);

    eng::Subscription targetRespawnHandler;
    eng::Subscription targetAvailableHandler;
    eng::Subscription timeMultiplyerHandler;
    eng::Subscription timeScaleHandler;
};

} // namespace game
