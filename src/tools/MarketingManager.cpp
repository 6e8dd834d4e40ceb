/*
 * Stages three keyed shots with a shared set of soldiers, props and targets. A shot begins by
 * cancelling any pending target swap, choosing the visible nodes, ending unfinished drops and
 * hiding earlier models, and then spawns its own. Each model runs in by tween, and the tween's
 * completion gives its soldier a target and enters it in the firing list that Update polls. Hits
 * come back through MoveTarget and SwapTarget, which check the shot flags before acting.
 */
#include "tools/MarketingManager.h"

#include "audio/AudioManager.h"
#include "barracks/Soldier.h"
#include "core/Const.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/NodeTweens.h"
#include "targets/Target.h"
#include "tools/MarketingMarkers.h"
#include "tools/MarketingRoundTarget.h"
#include "tools/TargetCheck.h"

#include <algorithm>
#include <tuple>

namespace game
{

namespace
{
void SetActive(eng::Node* node, bool active)
{
    if (node != nullptr)
    {
        node->SetActive(active);
    }
}
} // namespace

// The props' resting positions are read once, before a drop can move them. KillDrops and VideoOne
// put props back to these values.
void MarketingManager::Start()
{
    if (videoOneTarget != nullptr)
    {
        videoOneTargetPos = videoOneTarget->Position();
    }
    if (videoTwoTarget != nullptr)
    {
        videoTwoTargetPos = videoTwoTarget->Position();
    }
    if (testCube != nullptr)
    {
        targetCheck = testCube->GetNode().GetComponent<TargetCheck>();
    }
    if (AudioManager* audio = AudioManager::TryGet())
    {
        audio->StartDeductSFX();
    }
}

void MarketingManager::Update()
{
    const eng::Input& input = GetEngine().input;
    if (input.GetKeyDown(eng::Key::Q))
    {
        VideoOne();
    }
    if (input.GetKeyDown(eng::Key::W))
    {
        VideoTwo();
    }
    if (input.GetKeyDown(eng::Key::E))
    {
        VideoThree();
    }
    if (input.GetKeyDown(eng::Key::R))
    {
        StopAll();
    }
    // Comes after the keys, so a shot change in this frame has already emptied the firing list.
    KeepFiring();
}

void MarketingManager::StartFiring(Soldier& soldier, bool crawling)
{
    // Removing an old entry first keeps one entry per soldier; a second would fire the trigger
    // twice in a frame.
    StopFiring(soldier);
    firing.push_back({&soldier, crawling});
    soldier.TriggerAnimation(crawling ? Const::SOLDIER_TRIGGER_ANIMATION_CRAWLING_PARAMTER
                                      : Const::SOLDIER_TRIGGER_ANIMATION_SHOOTING_PARAMTER);
}

void MarketingManager::StopFiring(const Soldier& soldier)
{
    std::erase_if(firing, [&](const FiringSoldier& f) { return f.soldier == &soldier; });
}

// An entry without an animator or a target is skipped but stays listed, so it resumes once it has
// both.
void MarketingManager::KeepFiring()
{
    for (const FiringSoldier& f : firing)
    {
        eng::Animator* animator = f.soldier->soldierAnimator;
        if (animator == nullptr || f.soldier->shootingTarget == nullptr)
        {
            continue;
        }
        // The aim constants serve both as triggers and as state names here, so the animator's aim
        // states must carry the same names.
        if (animator->IsInState(f.crawling ? Const::SOLDIER_TRIGGER_ANIMATION_CRAWLING_AIMMING_PARAMTER
                                           : Const::SOLDIER_TRIGGER_ANIMATION_AIMMING_PARAMTER))
        {
            f.soldier->TriggerAnimation(f.crawling ? Const::SOLDIER_TRIGGER_ANIMATION_CRAWLING_PARAMTER
                                                   : Const::SOLDIER_TRIGGER_ANIMATION_SHOOTING_PARAMTER);
        }
    }
}

// Works on a fixed set of nodes: those absent from `shown` are hidden, so an empty list hides them
// all. A node outside the set is left alone even if passed in, and spawned models are left to
// HideSpawned.
void MarketingManager::ShowOnly(std::vector<eng::Node*> shown)
{
    for (eng::Node* node : {testCube != nullptr ? &testCube->GetNode() : nullptr, videoOneSpots, videoTwoSpots,
                            videoThreeSpot, videoOneTarget, videoTwoTarget, videoThreeTarget})
    {
        SetActive(node, std::find(shown.begin(), shown.end(), node) != shown.end());
    }
}

// Only a prop caught in mid-fall goes back to its start; one that has landed stays where it is.
void MarketingManager::KillDrops()
{
    for (auto [prop, dropping, start] : {std::tuple{videoOneTarget, &videoOneDropping, videoOneTargetPos},
                                         std::tuple{videoTwoTarget, &videoTwoDropping, videoTwoTargetPos}})
    {
        if (prop == nullptr)
        {
            continue;
        }
        eng::DOKill(*prop);
        if (*dropping)
        {
            prop->SetPosition(start);
            *dropping = false;
        }
    }
}

void MarketingManager::HideSpawned()
{
    firing.clear();
    for (eng::Node* model : spawnedSoldier)
    {
        // A run-in left alive could finish during the next shot and arm a soldier that belongs to
        // the last one.
        eng::DOKill(*model);
        model->SetActive(false);
    }
}

void MarketingManager::StopSwap()
{
    if (swapRoutine.Valid())
    {
        StopRoutine(swapRoutine);
        swapRoutine = {};
    }
}

eng::Node& MarketingManager::CreateModel(const Prefab& model, Soldier& soldier, eng::Node& spot)
{
    eng::Node& parent = modelParent != nullptr          ? *modelParent
                        : GetNode().Parent() != nullptr ? *GetNode().Parent()
                                                        : GetNode();
    eng::Node& made = model(parent);
    spawnedSoldier.push_back(&made);
    // The soldier record is reused between shots while its model is new, so the old target is
    // cleared before the new model is attached.
    soldier.SetShootingTarget(nullptr);
    soldier.SetSpawned3DPrefab(&made);
    const eng::Vec3 onSpot = spot.Position();
    // The offset follows the fixed forward axis, not the way the spot faces.
    made.SetPosition(onSpot - eng::Vec3::Forward() * BEHIND_SPOT);
    soldier.TriggerAnimation(Const::SOLDIER_TRIGGER_ANIMATION_RUNNING_PARAMTER);
    return made;
}

void MarketingManager::StageSoldier(int index, bool crawling)
{
    // The cast turns a negative index into a huge one, so the size checks below reject it too.
    const auto i = static_cast<std::size_t>(index);
    if (i >= soldierList.size() || i >= soldierSpotTransform.size() || i >= soldierAnimationList.size() ||
        soldierList[i] == nullptr || soldierSpotTransform[i] == nullptr || !soldierAnimationList[i])
    {
        return;
    }
    Soldier* soldier = soldierList[i];
    eng::Node& model = CreateModel(soldierAnimationList[i], *soldier, *soldierSpotTransform[i]);
    eng::DOMove(model, soldierSpotTransform[i]->Position(), RUN_IN_DURATION)
        .OnComplete(
            [this, soldier, crawling]
            {
                if (soldier->soldierAnimator == nullptr)
                {
                    return;
                }
                // A running trigger not yet consumed could pull the model back into its run after
                // it has arrived.
                soldier->soldierAnimator->ResetTrigger(Const::SOLDIER_TRIGGER_ANIMATION_RUNNING_PARAMTER);
                soldier->soldierAnimator->SetTrigger(crawling
                                                         ? Const::SOLDIER_TRIGGER_ANIMATION_CRAWLING_AIMMING_PARAMTER
                                                         : Const::SOLDIER_TRIGGER_ANIMATION_AIMMING_PARAMTER);
                // The target must be set for the firing to last, because KeepFiring passes over
                // soldiers without one.
                soldier->SetShootingTarget(testCube);
                StartFiring(*soldier, crawling);
            });
}

void MarketingManager::VideoOne()
{
    StopSwap();
    ShowOnly({testCube != nullptr ? &testCube->GetNode() : nullptr, videoOneSpots, videoOneTarget});
    KillDrops();
    if (videoOneTarget != nullptr)
    {
        // KillDrops leaves a landed prop down, so replaying this shot has to lift it back.
        videoOneTarget->SetPosition(videoOneTargetPos);
    }
    if (targetCheck != nullptr)
    {
        // While `hit` is still set, TargetCheck ignores bullets and the prop would not drop.
        targetCheck->hit = false;
    }
    HideSpawned();
    videoOne = true;
    videoTwo = false;
    isVideo3 = false;
    for (int i = VIDEO_ONE_FIRST; i < VIDEO_TWO_FIRST; ++i)
    {
        // Indices 0 to 2 stand; 3 and 4 crawl.
        StageSoldier(i, i >= VIDEO_ONE_FIRST + VIDEO_ONE_STANDING);
    }
}

void MarketingManager::VideoTwo()
{
    StopSwap();
    ShowOnly({testCube != nullptr ? &testCube->GetNode() : nullptr, videoTwoSpots, videoTwoTarget});
    KillDrops();
    if (targetCheck != nullptr)
    {
        targetCheck->hit = false;
    }
    HideSpawned();
    videoOne = false;
    videoTwo = true;
    isVideo3 = false;
    for (int i = VIDEO_TWO_FIRST; i < static_cast<int>(soldierList.size()); ++i)
    {
        // With 12 soldiers, indices 5 to 9 stand while 10 and 11 crawl.
        StageSoldier(i, i >= VIDEO_TWO_FIRST + VIDEO_TWO_STANDING);
    }
}

void MarketingManager::MoveTarget()
{
    eng::Node* prop = videoOne ? videoOneTarget : videoTwoTarget;
    // The choice above falls to the second prop whenever shot one is off, so this check stops a
    // hit outside both shots from dropping it.
    if ((!videoOne && !videoTwo) || prop == nullptr)
    {
        return;
    }
    // Bound to a member, not a local, so the completion callback can still clear the flag after
    // this method has returned.
    bool& dropping = videoOne ? videoOneDropping : videoTwoDropping;
    dropping = true;
    // Speed-based, so the last argument is units per second: at 6, a fall from 7.85 to 1.85 takes
    // one second.
    eng::DOMoveY(*prop, videoOne ? VIDEO_ONE_DROP_HEIGHT : VIDEO_TWO_DROP_HEIGHT, modelDownSpeed)
        .SetSpeedBased()
        .SetEase(ease)
        .SetAutoKill(false)
        .OnComplete(
            [this, &dropping]
            {
                dropping = false;
                Celebrate();
            });
}

void MarketingManager::Celebrate()
{
    // Emptied first, or KeepFiring could start the shooting clip again over the celebration.
    firing.clear();
    // The list also holds the hidden models of earlier shots, so they are turned as well.
    for (eng::Node* model : spawnedSoldier)
    {
        eng::DORotate(*model, {0.0f, 180.0f, 0.0f}, CELEBRATION_TURN_DURATION, eng::RotateMode::FastBeyond360)
            .SetRelative()
            .SetEase(eng::Ease::OutExpo);
        if (auto* animator = model->GetComponentInChildren<eng::Animator>(true))
        {
            animator->SetTrigger(Const::SOLDIER_TRIGGER_ANIMATION_CELEBRATION_PARAMTER);
        }
    }
}

void MarketingManager::VideoThree()
{
    StopSwap();
    isVideo3 = true;
    videoOne = false;
    videoTwo = false;
    counter = 0;
    ShowOnly({videoThreeSpot, videoThreeTarget});
    KillDrops();
    for (TurnOffMarketingAnimator* prop : turnOffAnimatorList)
    {
        prop->GetNode().SetActive(true);
    }
    // Targets that fell in an earlier run get their hits back before the shooter is staged.
    for (MarketingRoundTarget* target : marketingRoundTargetList)
    {
        target->Rearm();
    }
    HideSpawned();
    if (!soldier9Animation || soldier_9 == nullptr || soldier9Spot == nullptr)
    {
        return;
    }
    eng::Node& model = CreateModel(soldier9Animation, *soldier_9, *soldier9Spot);
    soldierAnimation9 = &model;
    soldierAnimator9 = soldier_9->soldierAnimator;
    eng::DOMove(model, soldier9Spot->Position(), RUN_IN_DURATION)
        .OnComplete(
            [this]
            {
                if (soldierAnimator9 != nullptr)
                {
                    soldierAnimator9->ResetTrigger(Const::SOLDIER_TRIGGER_ANIMATION_RUNNING_PARAMTER);
                    soldierAnimator9->SetTrigger(Const::SOLDIER_TRIGGER_ANIMATION_AIMMING_PARAMTER);
                }
                // The first target matches `counter` at 0; with an empty list the soldier just
                // holds its aim.
                if (!marketingRoundTargetList.empty())
                {
                    soldier_9->SetShootingTarget(marketingRoundTargetList.front());
                    StartFiring(*soldier_9, false);
                }
            });
}

// `counter` moves on at once but the new target is taken only after the wait. Two falls within
// that wait bring it from 0 to 2, and the restarted routine goes straight to index 2.
void MarketingManager::SwapTarget()
{
    if (!isVideo3 || soldier_9 == nullptr)
    {
        return;
    }
    ++counter;
    // Must precede the aim trigger: a soldier still listed would be set firing again as soon as it
    // reached its aim.
    StopFiring(*soldier_9);
    soldier_9->TriggerAnimation(Const::SOLDIER_TRIGGER_ANIMATION_AIMMING_PARAMTER);
    StopSwap();
    swapRoutine = StartRoutine(SwapRoutine());
}

eng::Routine MarketingManager::SwapRoutine()
{
    co_await eng::WaitSeconds(swapTargetTime);
    // The wait is over, so the handle is dropped and a later StopSwap finds nothing to stop.
    swapRoutine = {};
    if (counter < static_cast<int>(marketingRoundTargetList.size()))
    {
        soldier_9->SetShootingTarget(marketingRoundTargetList[static_cast<std::size_t>(counter)]);
        StartFiring(*soldier_9, false);
    }
    else
    {
        // The row is down: the shooter holds its aim with nothing left to fire at.
        soldier_9->SetShootingTarget(nullptr);
    }
}

void MarketingManager::StopAll()
{
    StopSwap();
    // With the flags down, a bullet still in flight can neither drop a prop nor start a swap.
    videoOne = false;
    videoTwo = false;
    isVideo3 = false;
    counter = 0;
    ShowOnly({});
    KillDrops();
    if (targetCheck != nullptr)
    {
        targetCheck->hit = false;
    }
    HideSpawned();
}

} // namespace game
