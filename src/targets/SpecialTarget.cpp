/*
 * Runs a walking figure that pays gold on each tap until its hit points are gone, then falls and
 * ends either with a reward pop-up or by quietly vanishing. Initialize begins each run, StartPath
 * sets it walking, and OnTap leads to Hit or Fall, whose delayed AfterHit chooses what follows.
 * Figures go back to a pool and are used again, so `run` numbers the uses and late callbacks
 * compare it before acting. Display copies, marked by isUI, share the code but neither walk nor
 * take taps. Soldiers who turned away to cheer get targets again through ReAim.
 */
#include "targets/SpecialTarget.h"

#include "audio/AudioManager.h"
#include "barracks/Barracks.h"
#include "barracks/ObjectPoolManager.h"
#include "barracks/Soldier.h"
#include "barracks/SoldierSpot.h"
#include "core/Const.h"
#include "core/GameManager.h"
#include "core/Util.h"
#include "economy/Player.h"
#include "events/SpecialEventManager.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/NodeTweens.h"
#include "platform/ParticleSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "targets/SpecialTargetAnimation.h"
#include "targets/SpecialTargetManager.h"
#include "targets/TargetManager.h"

#include <algorithm>
#include <cmath>

namespace game
{

namespace
{
void SetShown(eng::Node* node, bool shown)
{
    if (node != nullptr)
    {
        node->SetActive(shown);
    }
}

// Taking a pointer to member lets callers name the clip without first checking that there is an
// audio manager.
void PlayRange(eng::AudioClipPtr AudioManager::*clip)
{
    if (AudioManager* audio = AudioManager::TryGet())
    {
        audio->PlayRangeSFX(audio->*clip);
    }
}

// An effect made once from its template under `at`, then shown again on each use.
eng::Node* ShowOnce(const Prefab& prefab, eng::Node* at, eng::Node*& spawned)
{
    // `spawned` refers to the caller's own field, so the next call finds the node made here. With
    // no template or no place for it the field stays null, which SetShown accepts.
    if (spawned == nullptr && prefab && at != nullptr)
    {
        spawned = &prefab(*at);
        spawned->localPosition = eng::Vec3::Zero();
    }
    SetShown(spawned, true);
    return spawned;
}

// Every soldier standing on a spot (not on its way there), in the grid's order.
template <typename F> void ForEachSoldierOnSpot(const Barracks* barracks, F&& f)
{
    if (barracks == nullptr)
    {
        return;
    }
    for (Soldier* soldier : barracks->soldierList)
    {
        if (soldier != nullptr && soldier->IsTraining() && soldier->TrainingSpot() != nullptr && !soldier->isWalking)
        {
            f(*soldier);
        }
    }
}
} // namespace

void SpecialTarget::Awake()
{
    // No registration with the target manager: no soldier ever picks a special target.
    FindParts();
}

void SpecialTarget::FindParts()
{
    // Both Awake and Initialize call this, so the parts are there whichever runs first, and the
    // flag keeps the events from being subscribed twice.
    if (created)
    {
        return;
    }
    created = true;
    if (SpecialEventManager* events = SpecialEventManager::TryGet())
    {
        // A tournament or a change of environment ends the run through Die, without a reward.
        tournamentHandler = events->startShootingTournamentEvent.Subscribe([this] { Die(); });
    }
    if (GameManager* gm = GameManager::TryGet())
    {
        enviromentHandler = gm->onEnviromentChangeEvent.Subscribe([this](int) { Die(); });
    }
    if (specialTargetAnimation == nullptr)
    {
        specialTargetAnimation = GetNode().GetComponentInChildren<SpecialTargetAnimation>(true);
    }
    if (tapParticle != nullptr)
    {
        tapParticleSystem = tapParticle->GetComponent<eng::ParticleSystem>();
    }
    barracks = Barracks::TryGet();
    FindPhysicsParts();
    if (SpecialTargetManager* manager = SpecialTargetManager::TryGet(); manager != nullptr && tapArea == nullptr)
    {
        // Made once and kept for later runs; it is only shown and hidden from then on.
        tapArea = manager->CreateTapArea(*this);
    }
}

void SpecialTarget::OnDestroy()
{
    // The handlers capture `this`, so they must not outlive the figure.
    tournamentHandler.Reset();
    enviromentHandler.Reset();
    Target::OnDestroy();
}

void SpecialTarget::Initialize(bool displayCopy)
{
    FindParts();
    // Raised before the new callback is set up, so callbacks that captured an earlier number no
    // longer match.
    ++run;
    // 1. Effects and the kind of copy.
    SetShown(spawnedDestroyedParticle, false);
    // While this is false, OnDisable takes it that no ending has given the soldiers new targets
    // yet.
    isCoutineFinished = false;
    isUI = displayCopy;
    SetShown(idleParticle, !isUI);
    if (isUI)
    {
        ShowOnce(popUpParticle, hitParticleSpawnPoint, spawnedPopUpParticle);
    }
    // 2. A fresh run.
    hp = startingHp;
    totalGoldEarned = 0.0f;
    SetShown(tapParticle, false);
    FindPhysicsParts();
    SetTargetState(true);
    if (afterHitRoutine.Valid())
    {
        // A reaction left over from the previous run could otherwise start a walk or an ending in
        // this one.
        StopRoutine(afterHitRoutine);
        afterHitRoutine = {};
    }
    // 5. The end of the death animation starts the sequence with the reward.
    if (specialTargetAnimation != nullptr)
    {
        // Captured by value: the callback has to compare the number of its own run with the
        // current one.
        const int thisRun = run;
        specialTargetAnimation->Initialize(
            [this, thisRun]
            {
                if (run == thisRun && !isUI)
                {
                    StartDeathWithReward();
                }
            });
    }
    if (isUI)
    {
        // Facing the pop-up's camera, standing still.
        GetNode().localRotation = eng::Quat::Identity();
        // A copy leaves here, before StartPath, so it gets no path and no tap area.
        ShowTapArea(false);
        return;
    }
    // 3. and 4. Along the path of the environment in use.
    StartPath();
    ShowTapArea(true);
    PlaceTapArea();
}

void SpecialTarget::StartPath()
{
    SpecialTargetManager* manager = SpecialTargetManager::TryGet();
    const Player* player = Player::TryGet();
    const int enviroment = player != nullptr ? player->enviromentInUse : 0;
    if (manager == nullptr)
    {
        return;
    }
    if (eng::Node* parent = manager->RangeParentFor(enviroment); parent != nullptr && GetNode().Parent() != parent)
    {
        // Done before the path starts, because the path points are local to the parent.
        GetNode().SetParent(*parent); // the spawn point is in the range's own space
    }
    const eng::Vec3 origin = GetNode().Parent() != nullptr ? GetNode().Parent()->Position() : eng::Vec3::Zero();
    // Turning about Y alone keeps the figure upright when the end point lies higher or lower.
    eng::DOLookAt(GetNode(), origin + endPos, 0.1f, eng::AxisConstraint::Y);
    const SpecialTargetPath* path = manager->PathFor(enviroment);
    if (path == nullptr || path->path.empty())
    {
        return;
    }
    eng::PathSettings settings;
    settings.type = eng::PathType::CatmullRom;
    settings.resolution = 10;
    settings.lookAhead = 0.01f;
    // Being speed based, the tween reads its duration argument as units per second; the floor
    // keeps that above zero.
    pathTween = eng::DOLocalPath(GetNode(), path->path.data(), path->path.size(), std::max(speed, 0.01f), settings)
                    .SetSpeedBased()
                    .SetEase(eng::Ease::Linear)
                    .OnComplete([this] { Die(); }); // it escaped
}

bool SpecialTarget::IsRunning() const
{
    return GetNode().ActiveInHierarchy() && isAlive && !isUI;
}

// Multiplies a random factor by the income bonuses and by the prize for the current soldier index.
// With r = 0.5, a prize of 200 and all bonuses at 1, a tap gives 100; an ad multiplier of 2 makes
// it 200.
float SpecialTarget::TapGold(float r)
{
    const Player* player = Player::TryGet();
    const Barracks* grid = Barracks::TryGet();
    const GameManager* gm = GameManager::TryGet();
    float prize = 0.0f;
    // The index counts from 1, so 3 reads prizeList[2]. When it is out of range, or a manager is
    // absent, the prize stays 0 and so does the gold.
    if (gm != nullptr && grid != nullptr && grid->newSoldierIndex >= 1 &&
        static_cast<std::size_t>(grid->newSoldierIndex) <= gm->prizeList.size())
    {
        prize = static_cast<float>(gm->prizeList[static_cast<std::size_t>(grid->newSoldierIndex - 1)]);
    }
    float gold = r;
    if (player != nullptr)
    {
        gold *= player->adBoostedIncomeMultiplyer;
    }
    gold *= grid != nullptr ? grid->incomeMultiplyer : 1.0f;
    if (player != nullptr)
    {
        gold *= player->soldierStandIncomeBonus * player->targetSpawnedIncomeBonus * player->vipIncomeMultiplier;
    }
    return gold * prize;
}

void SpecialTarget::OnTap()
{
    if (!isAlive || isUI || !GetNode().ActiveInHierarchy())
    {
        return;
    }
    // 1. and 2. Every tap pays at once.
    const float gold = TapGold(GetEngine().random.Range(MIN_TAP_FACTOR, MAX_TAP_FACTOR));
    // The sum is only carried to the reward pop-up; the currency itself is paid tap by tap just
    // below.
    totalGoldEarned += gold;
    if (Player* player = Player::TryGet())
    {
        player->SetPlayerCurrency(player->PlayerCurrency() + gold);
    }
    if (ObjectPoolManager* pools = ObjectPoolManager::TryGet())
    {
        pools->SpawnIncomeText(Util::ChangeBigNumberToString(gold), GetNode().Position(), incomeFloatTextScale);
    }
    if (afterHitRoutine.Valid())
    {
        // One reaction is pending at a time: a quick second tap restarts the wait, so the walk
        // resumes only after the last hit.
        StopRoutine(afterHitRoutine);
        afterHitRoutine = {};
    }
    // Tested before Hit lowers it, so the figure takes one tap more than its hit points. With
    // startingHp 3, three taps leave 2, 1 and 0, and the fourth makes it fall. All four pay.
    if (hp <= 0)
    {
        Fall();
    }
    else
    {
        Hit();
    }
}

void SpecialTarget::Hit()
{
    --hp;
    if (ObjectPoolManager* pools = ObjectPoolManager::TryGet(); pools != nullptr && hitParticleSpawnPoint != nullptr)
    {
        pools->SpawnTapSpecialTargetVFX(*hitParticleSpawnPoint);
    }
    SetShown(idleParticle, false);
    SetShown(tapParticle, true);
    if (tapParticleSystem != nullptr)
    {
        Util::PlayParticleSystem(*tapParticleSystem);
    }
    PlayRange(&AudioManager::spTargetHitSFX);
    TriggerAnim("TargetHit");
    afterHitRoutine = StartRoutine(AfterHit(false));
}

void SpecialTarget::Fall()
{
    PlayRange(&AudioManager::spTargetDieSFX);
    // The path must stop first: on reaching its end it would call Die, which pools the figure
    // before its ending has played.
    SetDead();
    SetTargetState(false);
    ShowTapArea(false);
    ShowOnce(destroyParticle, hitParticleSpawnPoint, spawnedDestroyedParticle);
    SetShown(idleParticle, false);
    SetShown(tapParticle, false);
    // The soldiers turn to the player and cheer.
    ForEachSoldierOnSpot(Barracks::TryGet(),
                         [](Soldier& soldier)
                         {
                             if (Target* target = soldier.ShootingTarget())
                             {
                                 // The old target is released before the pointer to it is cleared;
                                 // otherwise it would stay marked as aimed at by a soldier who has
                                 // let go.
                                 target->ClearBeingTargetted();
                                 soldier.SetShootingTarget(nullptr);
                             }
                             soldier.TriggerAnimation(soldier.AimTrigger());
                             if (eng::Node* model = soldier.Spawned3DPrefab())
                             {
                                 // Relative, so it is a half turn from whatever way the model
                                 // faces.
                                 eng::DOLocalRotate(*model, {0.0f, 180.0f, 0.0f}, 0.5f, eng::RotateMode::FastBeyond360)
                                     .SetRelative()
                                     .SetEase(eng::Ease::OutExpo);
                             }
                             soldier.TriggerAnimation(Const::SOLDIER_TRIGGER_ANIMATION_CELEBRATION_PARAMTER);
                         });
    TriggerAnim("TargetHit");
    afterHitRoutine = StartRoutine(AfterHit(true));
}

eng::Routine SpecialTarget::AfterHit(bool falling)
{
    co_await eng::WaitSeconds(HIT_TIME);
    // The wait is over, so the handle is emptied before anything else can try to stop this
    // routine.
    afterHitRoutine = {};
    if (!falling)
    {
        TriggerAnim("TargetWalk");
        co_return;
    }
    // Half of the falls end in the reward pop-up; the others are quiet on purpose: the figure only
    // vanishes, its taps already paid.
    if (GetEngine().random.Value() > rewardPopUpThreshold)
    {
        // The death animation's end starts the sequence with the reward; a figure without one
        // starts it now.
        const eng::Animator* animator =
            visuals != nullptr ? visuals->GetComponentInChildren<eng::Animator>(true) : nullptr;
        // All three are needed for the death clip to play and report its end. If one is missing
        // the callback from Initialize might not come, and the reward would never start.
        if (animator != nullptr && animator->Controller() != nullptr && specialTargetAnimation != nullptr)
        {
            // The sequence goes on in the callback given to specialTargetAnimation, which calls
            // StartDeathWithReward if the run is still the same.
            TriggerAnim("TargetDeath");
        }
        else
        {
            StartDeathWithReward();
        }
    }
    else
    {
        StartRoutine(QuietDeath());
    }
}

void SpecialTarget::StartDeathWithReward()
{
    StartRoutine(DeathWithReward());
}

eng::Routine SpecialTarget::DeathWithReward()
{
    // With the 2.5 seconds further down, the soldiers aim again 3 seconds after this starts, as
    // long as QuietDeath makes them wait.
    co_await eng::WaitSeconds(0.5f);
    if (GameManager* gm = GameManager::TryGet())
    {
        const int thisRun = run;
        gm->ShowSpecialTargetDestroy(
            totalGoldEarned,
            [this, thisRun]
            {
                if (run != thisRun)
                {
                    return; // the figure is on another run by now
                }
                Die();
                // Die shows the figure again, so hiding it has to come afterwards.
                SetShown(visuals, false);
                totalGoldEarned = 0.0f;
            },
            GetNode().Position());
    }
    co_await eng::WaitSeconds(2.5f);
    // Set before ReAim and before a later OnDisable, which would otherwise hand out targets a
    // second time.
    isCoutineFinished = true;
    ReAim();
}

eng::Routine SpecialTarget::QuietDeath()
{
    SetTargetState(false);
    // Ends tweens still moving the figure, since it stays out of sight for 3 seconds before being
    // pooled.
    StopTweens();
    SetShown(visuals, false);
    totalGoldEarned = 0.0f;
    co_await eng::WaitSeconds(3.0f);
    SetShown(spawnedDestroyedParticle, false);
    // Made visible again before the node is handed back for another use.
    SetShown(visuals, true);
    isCoutineFinished = true;
    ReAim();
    if (ObjectPoolManager* pools = ObjectPoolManager::TryGet())
    {
        pools->PoolSpecialTarget(GetNode());
    }
}

void SpecialTarget::ReAim()
{
    const TargetManager* targets = TargetManager::TryGet();
    ForEachSoldierOnSpot(Barracks::TryGet(),
                         [targets](Soldier& soldier)
                         {
                             // Asked for each soldier separately, so they need not share one
                             // target. With none available the soldier cheers and is marked idle,
                             // and the null passed below clears his aim.
                             Target* next = targets != nullptr ? targets->GetAvailableTarget() : nullptr;
                             if (next == nullptr)
                             {
                                 soldier.TriggerAnimation(Const::SOLDIER_TRIGGER_ANIMATION_CELEBRATION_PARAMTER);
                                 soldier.isIdle = true;
                             }
                             soldier.SetShootingTarget(next);
                         });
}

void SpecialTarget::TriggerAnim(const std::string& anim)
{
    eng::Animator* animator = visuals != nullptr ? visuals->GetComponentInChildren<eng::Animator>(true) : nullptr;
    if (animator == nullptr)
    {
        return;
    }
    if (!lastAnimationString.empty())
    {
        // A trigger stays set until a transition uses it up, so an old \"TargetHit\" could fire
        // after \"TargetWalk\" was asked for.
        animator->ResetTrigger(lastAnimationString);
    }
    animator->SetTrigger(anim);
    lastAnimationString = anim;
}

void SpecialTarget::SetDead()
{
    if (pathTween.IsActive())
    {
        pathTween.Kill();
    }
}

// The ending without a reward of its own: the end of the path, a tournament and a change of
// environment come here, and so does the pop-up's callback once the reward is done. Gold from
// earlier taps has already been paid.
void SpecialTarget::Die()
{
    for (Soldier* soldier : soldiersTaggeting)
    {
        if (soldier != nullptr)
        {
            soldier->stopLooking = true;
        }
    }
    SetTargetState(false);
    StopTweens();
    SetShown(visuals, true);
    ShowTapArea(false);
    if (ObjectPoolManager* pools = ObjectPoolManager::TryGet())
    {
        // Last, so that the figure is handed over with its state, tweens and tap area already
        // settled.
        pools->PoolSpecialTarget(GetNode());
    }
}

void SpecialTarget::OnDisable()
{
    ShowTapArea(false);
    if (isUI)
    {
        SetShown(spawnedPopUpParticle, false);
        return;
    }
    // The figure went away before either ending finished, so the soldiers on their spots are given
    // targets here instead.
    if (!isCoutineFinished)
    {
        ReAim();
    }
}

// ---- Tap area ------------------------------------------------------------------------------------

void SpecialTarget::Update()
{
    // The area follows the walking figure each frame. Once it has fallen this is skipped, and the
    // area stays hidden as Fall left it.
    if (IsRunning())
    {
        PlaceTapArea();
    }
}

void SpecialTarget::ShowTapArea(bool shown)
{
    if (tapArea != nullptr)
    {
        tapArea->GetNode().SetActive(shown);
    }
}

// Lays a flat tap rectangle over the figure by projecting its feet and a point 2 units above them
// to the screen, then into canvas space. If the camera, canvas or area is absent, the rectangle is
// left as it was.
void SpecialTarget::PlaceTapArea()
{
    const SpecialTargetManager* manager = SpecialTargetManager::TryGet();
    const GameManager* gm = GameManager::TryGet();
    const eng::Camera* camera =
        gm != nullptr && gm->mainCamera != nullptr ? gm->mainCamera->GetComponent<eng::Camera>() : nullptr;
    if (tapArea == nullptr || manager == nullptr || manager->tapCanvas == nullptr || camera == nullptr)
    {
        return;
    }
    // From the figure's feet to the top of its head, as the range camera shows it.
    const eng::Vec3 feet = (visuals != nullptr ? *visuals : GetNode()).Position();
    const eng::Vec3 foot = camera->WorldToScreenPoint(feet);
    const eng::Vec3 head = camera->WorldToScreenPoint(feet + eng::Vec3{0.0f, 2.0f, 0.0f});
    const eng::Vec2 centre{(foot.x + head.x) * 0.5f, (foot.y + head.y) * 0.5f};
    // A point behind the camera can still project to coordinates inside the screen, so the depth
    // is tested as well.
    const bool visible = foot.z > 0.0f && camera->ContainsScreenPoint(centre);
    tapArea->GetNode().SetActive(visible && isAlive);
    const eng::Canvas& canvas = *manager->tapCanvas;
    const eng::Vec2 bottom = canvas.ScreenToCanvas({foot.x, foot.y});
    const eng::Vec2 top = canvas.ScreenToCanvas({head.x, head.y});
    // The area is 30 percent taller than the figure and 0.6 times as wide as it is tall: a figure
    // 100 high gets 130 by 78. The minimum size keeps a distant figure easy to tap.
    const float height = std::max(manager->minTapAreaSize.y, std::fabs(top.y - bottom.y) * 1.3f);
    tapArea->anchoredPosition = (bottom + top) * 0.5f;
    tapArea->sizeDelta = {std::max(manager->minTapAreaSize.x, height * 0.6f), height};
}

} // namespace game
