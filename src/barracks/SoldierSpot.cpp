/*
 * Runs one place on the range from a soldier's arrival to its departure. SetItemInPlace ties or
 * releases the soldier and informs the barracks; StartTraining then needs that soldier in place,
 * because its per-frame routine ends on an empty spot. That routine fills the timer and calls the
 * payout callback for each full bar. Taps add fill through a second routine, and a third times the
 * particle of a forced shot. Emptying the spot stops them all, and the one boost particle is
 * shared by taps, forced shots and the ad boost.
 */
#include "barracks/SoldierSpot.h"

#include "audio/AudioManager.h"
#include "barracks/Barracks.h"
#include "barracks/ObjectPoolManager.h"
#include "barracks/Soldier.h"
#include "barracks/SoldierStand.h"
#include "barracks/SoldierTimer.h"
#include "core/Const.h"
#include "core/Util.h"
#include "economy/Player.h"
#include "platform/Engine.h"
#include "platform/NodeTweens.h"
#include "platform/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace game
{

void SoldierSpot::Start()
{
    // Only the rectangle and the image: a spot has no level badge.
    if (tileRectTransform == nullptr)
    {
        tileRectTransform = GetNode().GetComponent<eng::RectTransform>();
    }
    if (tileImage == nullptr)
    {
        tileImage = GetNode().GetComponent<eng::Image>();
    }
    Subscribe();
}

void SoldierSpot::Subscribe()
{
    // Start and SetItemInPlace both call this, so a soldier placed before Start has run still gets
    // the boost updates; the check keeps it to one subscription.
    if (timeScaleHandler.Active())
    {
        return;
    }
    timeScaleHandler = Player::Get().onAdBoostTimeScaleChange.Subscribe([this](float value)
                                                                        { Instance_onAdBoostTimeScaleChange(value); });
}

void SoldierSpot::OnDestroy()
{
    timeScaleHandler.Reset();
}

Placeable* SoldierSpot::ItemInPlace() const
{
    return soldier;
}

void SoldierSpot::SetItemInPlace(Placeable* value)
{
    // Anything that is not a Soldier casts to null and therefore empties the spot, just as a null
    // value does.
    auto* incoming = dynamic_cast<Soldier*>(value);
    if (incoming != nullptr)
    {
        Subscribe();
        soldier = incoming;
        // Code that runs inside this call finds soldier already set, but isTaken, trainingSpot and
        // isTraining still at their old values.
        Barracks::Get().RaiseSoldierToTrainingEvent(incoming);
        isTaken = true;
        incoming->trainingSpot = this;
        incoming->isTraining = true;
        if (Player::Get().adBoostedTimeScaleMultiplyer > 1.0f)
        {
            SetBoostLoop(true);
        }
        return;
    }
    Soldier* leaving = soldier;
    if (leaving != nullptr && leaving->spawned3DPrefab != nullptr)
    {
        // Ends running tweens on the model first, so that none goes on moving it after it is
        // parked.
        eng::DOKill(*leaving->spawned3DPrefab);
    }
    StopAllRoutines();
    // The handles are cleared along with the routines, so later Valid() checks do not act on
    // stopped ones.
    routine = {};
    clickRoutine = {};
    particleRoutine = {};
    if (soldierTimerImage != nullptr)
    {
        soldierTimerImage->SetFill(0.0f);
        soldierTimerImage->Show(false);
    }
    soldier = nullptr;
    if (leaving != nullptr)
    {
        // The spot's soldier is already null here, while the leaving soldier still has its
        // trainingSpot and isTraining.
        Barracks::Get().RaiseSoldierBackFromTrainingEvent(leaving);
    }
    // A stopped SpeedUpRoutine can no longer reset this flag; without the line the next soldier
    // would ignore taps until its first full bar.
    clickOK = true;
    isTaken = false;
    if (leaving != nullptr)
    {
        leaving->trainingSpot = nullptr;
        if (eng::Node* model = leaving->spawned3DPrefab)
        {
            model->SetActive(false);
            // Models park under the pool's parent between trips.
            ObjectPoolManager* pools = ObjectPoolManager::TryGet();
            if (pools != nullptr && pools->parent3DPoolTransform != nullptr)
            {
                model->SetParent(*pools->parent3DPoolTransform);
            }
        }
        leaving->isTraining = false;
    }
    SetBoostLoop(false);
}

void SoldierSpot::StartTraining(std::function<void()> callback)
{
    if (soldierTimerImage != nullptr)
    {
        soldierTimerImage->spot = this;
        soldierTimerImage->Show(true);
    }
    // A second call replaces the running routine; two at once would fill the same bar twice as
    // fast.
    if (routine.Valid())
    {
        StopRoutine(routine);
    }
    routine = StartRoutine(PayoutRoutine(std::move(callback)));
}

float SoldierSpot::SpeedMultiplier()
{
    const float time = Barracks::Get().timeMultiplyer;
    const float boost = Player::Get().adBoostedTimeScaleMultiplyer;
    // The two factors multiply: 1.5 from the barracks and 2 from the ad boost give 3.
    return time * boost;
}

eng::Routine SoldierSpot::PayoutRoutine(std::function<void()> callback)
{
    // Each frame adds its own share of the period: the period in seconds does not depend on the
    // frame rate, and a long frame cannot turn into a payout every frame.
    while (soldier != nullptr && soldierTimerImage != nullptr)
    {
        co_await eng::WaitFrame();
        // The soldier may have left during the wait, and its interval is read next.
        if (soldier == nullptr)
        {
            break;
        }
        const int bars =
            soldierTimerImage->AddTime(GetEngine().time.deltaTime, soldier->goldTimeInterval, SpeedMultiplier());
        // One long frame can complete several bars, and each is paid on its own. The soldier is
        // tested again per bar because the callback may empty the spot.
        for (int k = 0; k < bars && soldier != nullptr; ++k)
        {
            // Ends a tap's remaining fill with the bar it was meant for, so it does not run on
            // into the next one.
            StopSpeedUp();
            if (callback)
            {
                callback();
            }
            soldierTimerImage->CompleteBar();
        }
    }
}

SoldierSpot* SoldierSpot::Owning(eng::Node* node)
{
    // The climb starts at the node itself, so the nearest spot wins, and a null node yields null.
    for (; node != nullptr; node = node->Parent())
    {
        if (auto* spot = node->GetComponent<SoldierSpot>())
        {
            return spot;
        }
    }
    return nullptr;
}

float SoldierSpot::PayoutGold(float goldEarnedInterval)
{
    const Player* player = Player::TryGet();
    const float income = Barracks::Get().incomeMultiplyer;
    if (player == nullptr)
    {
        // Without a player only the barracks multiplier applies.
        return std::nearbyint(income * goldEarnedInterval);
    }
    // Single precision in this order; nearbyint sends exact halves to the even neighbour.
    float gold = player->adBoostedIncomeMultiplyer * income;
    gold *= goldEarnedInterval;
    gold *= player->soldierStandIncomeBonus;
    gold *= player->targetSpawnedIncomeBonus;
    gold *= player->vipIncomeMultiplier;
    // With 5 gold, a stand bonus of 1.5 and all else 1, the product is 7.5 and pays 8; with 3 gold
    // it is 4.5 and pays 4.
    return std::nearbyint(gold);
}

void SoldierSpot::Payout(bool withSound)
{
    if (soldier == nullptr)
    {
        return;
    }
    const float gold = PayoutGold(soldier->goldEarnedInterval);
    const SoldierStand* stand = SoldierStand::TryGet();
    const bool tournament = stand != nullptr && stand->IsTournamentRunning();
    // A tournament suppresses the label and the sound, but the gold is still added.
    if (!tournament)
    {
        ObjectPoolManager::Get().SpawnIncomeText(Util::ChangeBigNumberToString(gold),
                                                 GetNode().Position() + incomeTextOffset, 1.0f);
    }
    Player::Get().SetPlayerCurrency(Player::Get().PlayerCurrency() + gold);
    if (!soldier->dancing && (stand == nullptr || stand->CanFire()))
    {
        // The spot's depth picks the trigger: local z of 0 gives the crawl shot, -1 or less the
        // other one.
        soldier->TriggerAnimation(GetNode().localPosition.z > -1.0f
                                      ? Const::SOLDIER_TRIGGER_ANIMATION_FORCE_CRAWLSHOOT_PARAMTER
                                      : Const::SOLDIER_TRIGGER_ANIMATION_FORCESHOOT_PARAMTER);
    }
    if (withSound && !tournament)
    {
        AudioManager& audio = AudioManager::Get();
        audio.PlayRangeSFX(audio.incomeSFX);
    }
}

void SoldierSpot::OnPointerClick(eng::PointerEventData&)
{
    if (soldierTimerImage == nullptr || !soldierTimerImage->IsShown() || !clickOK || !Barracks::IsNormalBoardState())
    {
        return;
    }
    OnClick(TAP_SPEED_UP);
    // Blocks further taps until the speed-up ends or the bar completes. SpeedUpRoutine waits a
    // frame before it does anything, so its reset to true comes after this line.
    clickOK = false;
}

void SoldierSpot::OnClick(float amt)
{
    if (soldierTimerImage == nullptr)
    {
        return;
    }
    // A new call restarts the speed-up; fill that was already added stays.
    if (clickRoutine.Valid())
    {
        StopRoutine(clickRoutine);
    }
    SetBoostLoop(true);
    clickRoutine = StartRoutine(SpeedUpRoutine(amt));
}

eng::Routine SoldierSpot::SpeedUpRoutine(float amt)
{
    co_await eng::WaitFrame();
    // The step is fixed by the first frame: a tenth of the bar (plus one step) over about half a
    // second at that frame's rate.
    const float step = amt * 2.0f * GetEngine().time.deltaTime;
    float added = 0.0f;
    // With amt 0.1 and a first frame of 0.03 s the step is 0.006. After 16 steps added is 0.096,
    // so a 17th runs and ends at 0.102, about 0.51 s in all. The test on step ends the loop when
    // the delta time is zero, where added would never grow.
    while (added <= amt && step > 0.0f)
    {
        soldierTimerImage->AddFill(step);
        added += step;
        co_await eng::WaitFrame();
    }
    clickRoutine = {};
    clickOK = true;
    // An ad boost still in force keeps the particle looping after the tap is used up.
    if (Player::Get().adBoostedTimeScaleMultiplyer <= 1.0f)
    {
        SetBoostLoop(false);
    }
}

void SoldierSpot::StopSpeedUp()
{
    if (clickRoutine.Valid())
    {
        StopRoutine(clickRoutine);
        clickRoutine = {};
    }
    clickOK = true;
}

void SoldierSpot::SetBoostLoop(bool on)
{
    if (particleSoldierBoost == nullptr)
    {
        return;
    }
    // Turning the loop off only clears the flag: the particle is neither stopped nor hidden here,
    // so a cycle under way can play out.
    particleSoldierBoost->main.loop = on;
    if (on)
    {
        particleSoldierBoost->GetNode().SetActive(true);
        if (!particleSoldierBoost->IsPlaying())
        {
            particleSoldierBoost->Play();
        }
    }
}

void SoldierSpot::Instance_onAdBoostTimeScaleChange(float value)
{
    // An empty spot stays without the particle even while the boost is on.
    SetBoostLoop(value > 1.0f && soldier != nullptr);
}

void SoldierSpot::TriggerForceShoot(bool)
{
    if (soldier == nullptr || soldier->shootingTarget == nullptr || soldier->dancing)
    {
        return;
    }
    if (particleSoldierBoost != nullptr && particleSoldierBoost->main.loop)
    {
        particleSoldierBoost->GetNode().SetActive(true);
        // Another shot inside the time window restarts it; otherwise the earlier routine would cut
        // the new loop short.
        if (particleRoutine.Valid())
        {
            StopRoutine(particleRoutine);
        }
        particleRoutine = StartRoutine(ForceShootParticleRoutine());
    }
    else
    {
        SetBoostLoop(true);
    }
    soldier->TriggerAnimation(GetNode().localPosition.z > -1.0f
                                  ? Const::SOLDIER_TRIGGER_ANIMATION_FORCE_CRAWLSHOOT_PARAMTER
                                  : Const::SOLDIER_TRIGGER_ANIMATION_FORCESHOOT_PARAMTER);
}

eng::Routine SoldierSpot::ForceShootParticleRoutine()
{
    SetBoostLoop(true);
    co_await eng::WaitSeconds(FORCE_SHOOT_PARTICLE_TIME);
    particleRoutine = {};
    SetBoostLoop(false);
}

void SoldierSpot::Instance_preEndShootingTournamentEvent(bool, float)
{
    if (Player::Get().adBoostedTimeScaleMultiplyer <= 1.0f)
    {
        SetBoostLoop(false);
    }
}

void SoldierSpot::SwapToCorrectEnviroment()
{
    SwapToCorrectEnviroment(Player::Get().enviromentInUse);
}

void SoldierSpot::SwapToCorrectEnviroment(int enviroment)
{
    if (enviroment != 0 && enviroment != 1 && enviroment != 2)
    {
        return;
    }
    // Environments 0 and 1 share the first platform and 2 shows the second; other numbers have
    // already returned and leave the floor as it was.
    const bool first = enviroment != 2;
    if (enviroment1Platform != nullptr)
    {
        enviroment1Platform->SetActive(first);
    }
    if (enviroment2Platform != nullptr)
    {
        enviroment2Platform->SetActive(!first);
    }
}

} // namespace game
