/*
 * Runs the timed gift and shooting events and the tournament rounds that interrupt them.
 * StartTournament launches TournamentSequence, which takes over the range, spawns the targets,
 * opens the shooting and waits for the time to run out. Either that or the fall of the last target
 * leads to PreEndShootingTournamentEvent, which pays the gold and raises the player's rank if the
 * round was cleared. The tournament then stays on until EndShootingTournamentEvent is called,
 * which clears the range and restarts the timed events. isTournamentOn stays set through all of
 * this, while shootingOver marks the part after the shooting.
 */
#include "events/SpecialEventManager.h"

#include "audio/AudioManager.h"
#include "barracks/Barracks.h"
#include "barracks/ObjectPoolManager.h"
#include "barracks/Soldier.h"
#include "barracks/SoldierSpot.h"
#include "barracks/SoldierStand.h"
#include "core/Const.h"
#include "core/GameLog.h"
#include "core/GameManager.h"
#include "core/Util.h"
#include "economy/Player.h"
#include "platform/Engine.h"
#include "platform/NodeTweens.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "targets/TargetManager.h"
#include "targets/TargetSwapper.h"
#include "targets/TournamentTarget.h"

#include <algorithm>

namespace game
{

void SpecialEventManager::Initialize()
{
    GameManager& gm = GameManager::Get();
    giftTimeInterval = gm.specialEventTimeInterval;
    gameStartHandler = gm.onGameStart.Subscribe([this] { Instance_onGameStart(); });
    // The parts that ask whether a round is being played hear it from here.
    auto query = [this] { return isTournamentOn; };
    if (ObjectPoolManager* pools = ObjectPoolManager::TryGet())
    {
        pools->tournamentQuery = query;
    }
    if (TargetManager* targets = TargetManager::TryGet())
    {
        targets->tournamentQuery = query;
    }
    SubscribeRange();
}

// Looks each part up once, so the target manager, swappers, barracks and stand must exist before
// Initialize runs; one made later would hear nothing of the rounds.
void SpecialEventManager::SubscribeRange()
{
    // The range's parts follow the round in this order: targets down first, then the grid sends
    // its soldiers up, then the stand hides its timers.
    if (TargetManager* targets = TargetManager::TryGet())
    {
        rangeHandlers.push_back(
            startShootingTournamentEvent.Subscribe([targets] { targets->Instance_shootingTournamentEvent(); }));
        rangeHandlers.push_back(
            endShootingTournamentEvent.Subscribe([targets] { targets->Instance_endShootingTournamentEvent(); }));
    }
    std::vector<TargetSwapper*> swappers;
    GetEngine().Root().GetComponentsInChildren(swappers, true);
    for (TargetSwapper* swapper : swappers)
    {
        rangeHandlers.push_back(
            startShootingTournamentEvent.Subscribe([swapper] { swapper->Instance_shootingTournamentEvent(); }));
        rangeHandlers.push_back(
            endShootingTournamentEvent.Subscribe([swapper] { swapper->Instance_endShootingTournamentEvent(); }));
    }
    if (Barracks* barracks = Barracks::TryGet())
    {
        rangeHandlers.push_back(
            startShootingTournamentEvent.Subscribe([barracks] { barracks->Instance_startShootingTournamentEvent(); }));
        rangeHandlers.push_back(
            endShootingTournamentEvent.Subscribe([barracks] { barracks->Instance_endShootingTournamentEvent(); }));
    }
    if (SoldierStand* stand = SoldierStand::TryGet())
    {
        rangeHandlers.push_back(
            startShootingTournamentEvent.Subscribe([stand] { stand->Instance_startShootingTournamentEvent(); }));
        rangeHandlers.push_back(preEndShootingTournamentEvent.Subscribe(
            [stand](bool cleared, float gold) { stand->Instance_preEndShootingTournamentEvent(cleared, gold); }));
        rangeHandlers.push_back(
            endShootingTournamentEvent.Subscribe([stand] { stand->Instance_endShootingTournamentEvent(); }));
    }
}

void SpecialEventManager::OnDestroy()
{
    gameStartHandler.Reset();
    shootClick.Reset();
    rangeHandlers.clear();
    // The queries point at this manager; parts outliving it must not call them.
    if (ObjectPoolManager* pools = ObjectPoolManager::TryGet())
    {
        pools->tournamentQuery = nullptr;
    }
    if (TargetManager* targets = TargetManager::TryGet())
    {
        targets->tournamentQuery = nullptr;
    }
}

void SpecialEventManager::Instance_onGameStart()
{
    if (Barracks::IsNormalBoardState())
    {
        StartNormalEventCountDown();
    }
}

// Stops the running timer first, so that calling this twice restarts the wait instead of leaving
// two timers raising events side by side.
void SpecialEventManager::StartNormalEventCountDown()
{
    StopNormalEventCountDown();
    normalEventRoutine = StartRoutine(NormalEventTimer());
}

void SpecialEventManager::StopNormalEventCountDown()
{
    if (normalEventRoutine.Valid())
    {
        StopRoutine(normalEventRoutine);
    }
    normalEventRoutine = {};
}

bool SpecialEventManager::NormalEventCountDownRunning() const
{
    return GetEngine().routines.IsRunning(normalEventRoutine);
}

void SpecialEventManager::RaiseNormalEvent(float draw)
{
    if (IsSpecialTargetDraw(draw))
    {
        RaiseShootingEvent();
    }
    else
    {
        RaiseGiftEvent();
    }
}

eng::Routine SpecialEventManager::NormalEventTimer()
{
    // One routine loops rather than starting a new one per event: the handle stays the same.
    while (true)
    {
        // Each wait is drawn afresh between the two ends of giftTimeInterval: with 60 and 90, one
        // event may come after 64 s and the next after 88 s.
        co_await eng::WaitSeconds(GetEngine().random.Range(giftTimeInterval.x, giftTimeInterval.y));
        RaiseNormalEvent(GetEngine().random.Value());
    }
}

// Takes a rank only when both the ladder and specialEventPrefabs reach it: with 6 ladder ranks and
// 5 prefabs, rank 5 is refused. A round that has been paid but not yet closed also refuses a new
// one, because isTournamentOn stays set until EndShootingTournamentEvent.
bool SpecialEventManager::StartTournament(int rank)
{
    if (isTournamentOn || rank < 0 || rank >= tournamentRankCount ||
        rank >= static_cast<int>(specialEventPrefabs.size()))
    {
        LogError("no tournament at rank " + std::to_string(rank));
        return false;
    }
    if (tournamentRoutine.Valid())
    {
        StopRoutine(tournamentRoutine);
    }
    tournamentRoutine = StartRoutine(TournamentSequence(rank));
    return true;
}

// Acts on soldiers that are training and have finished walking. One still on its way is passed
// over and can be picked up by a later call, such as the new aim given when a target falls.
template <typename F> void SpecialEventManager::ForRangeSoldiers(F&& action)
{
    for (Soldier* soldier : roundSoldiers)
    {
        if (soldier != nullptr && soldier->isTraining && !soldier->isWalking)
        {
            action(*soldier);
        }
    }
}

// Everyone gets the same target, the front of the list; when it falls and leaves, the next one
// moves up and this is called again.
void SpecialEventManager::AimAtFirstTarget()
{
    Target* first = tournamentTargets.empty() ? nullptr : tournamentTargets.front();
    ForRangeSoldiers(
        [first](Soldier& soldier)
        {
            soldier.isIdle = false;
            soldier.SetShootingTarget(first);
        });
}

// Must choose the same entry as DailyTournamentPanel::PrizeBase, or the gold paid would differ
// from the prize shown on the row.
int SpecialEventManager::PrizeBase() const
{
    const GameManager* gm = GameManager::TryGet();
    const Barracks* barracks = Barracks::TryGet();
    if (gm == nullptr || barracks == nullptr || gm->prizeList.empty())
    {
        return 0;
    }
    const std::size_t index = static_cast<std::size_t>(
        std::clamp(barracks->newSoldierIndex - 1, 0, static_cast<int>(gm->prizeList.size()) - 1));
    return gm->prizeList[index];
}

// Never below 1, so a zero or missing entry still gives the targets some health.
int SpecialEventManager::RoundTargetHealth() const
{
    const GameManager* gm = GameManager::TryGet();
    if (gm == nullptr || roundRank < 0 || roundRank >= static_cast<int>(gm->tournamentTargetHealthList.size()))
    {
        return 1;
    }
    return std::max(1, gm->tournamentTargetHealthList[static_cast<std::size_t>(roundRank)]);
}

// Pays for each fallen target and adds the clear prize only when none is left. With a target
// multiplier of 0.5, a base of 100 and 5 targets, 2 left give 0.5 * 100 * 3 = 150; none left with
// a clear multiplier of 3 gives 250 + 300 = 550.
float SpecialEventManager::TournamentGold(float targetMultiplier, float clearMultiplier, int prizeBase, int total,
                                          int left)
{
    const float base = static_cast<float>(prizeBase);
    float gold = targetMultiplier * base * static_cast<float>(total - left);
    if (left == 0)
    {
        gold += clearMultiplier * base;
    }
    return gold;
}

void SpecialEventManager::SpawnRoundTargets(int rank)
{
    // The round is shot on the range in use (environment 2 is the second range).
    eng::Node* area = tournamentTargetParent;
    if (const TargetManager* targets = TargetManager::TryGet())
    {
        const Player* player = Player::TryGet();
        const bool second = player != nullptr && player->enviromentInUse >= 2;
        eng::Node* inUse = second ? targets->enviromentTwoParent : targets->enviromentOneParent;
        area = inUse != nullptr ? inUse : area;
    }
    eng::Node& parent = area != nullptr ? *area : GetNode();
    // Built hidden so that every target wakes with the round's health and its report wired.
    eng::Node& holder = parent.CreateChild("TournamentRound");
    holder.SetActive(false);
    specialEventPrefabs[static_cast<std::size_t>(rank)](holder);
    std::vector<TournamentTarget*> targets;
    // The holder is inactive at this point, so the search must include inactive nodes.
    holder.GetComponentsInChildren(targets, true);
    for (TournamentTarget* target : targets)
    {
        // The health follows roundRank, not the rank passed in; the sequence sets it before
        // calling.
        target->startHealth = RoundTargetHealth();
        target->onTargetDown = [this](TournamentTarget* down) { RemoveTournamentTargetFromList(down); };
    }
    holder.SetActive(true);
    for (TournamentTarget* target : targets)
    {
        // A target listed twice would raise the total that is paid for, and would leave an entry
        // behind when it falls, so the round could not be cleared.
        if (std::find(tournamentTargets.begin(), tournamentTargets.end(), target) == tournamentTargets.end())
        {
            tournamentTargets.push_back(target);
        }
    }
    currentSpawnedTargets = &holder;
}

eng::Routine SpecialEventManager::TournamentSequence(int rank)
{
    // Step 0: the range is taken over.
    roundRank = rank;
    // Clears the mark left by the previous round; with it still set, PreEndShootingTournamentEvent
    // would return at once and nothing would be paid.
    shootingOver = false;
    roundSoldiers.clear();
    if (const Barracks* grid = Barracks::TryGet())
    {
        roundSoldiers = grid->soldierList;
    }
    StopNormalEventCountDown();
    if (AudioManager* audio = AudioManager::TryGet())
    {
        audio->FadeRangeSFXPlayer(1.0f, 0.75f);
    }
    // Subscribers still see the tournament off; the flags change after them.
    startShootingTournamentEvent.Raise();
    ForRangeSoldiers(
        [](Soldier& soldier)
        {
            if (Target* target = soldier.ShootingTarget())
            {
                // The old target is released before the soldier lets go of it, while it can still
                // be reached through the soldier.
                target->ClearBeingTargetted();
                soldier.SetShootingTarget(nullptr);
            }
            soldier.TriggerAimming();
        });
    if (tournamentShootButton != nullptr)
    {
        shootClick = tournamentShootButton->onClick.Subscribe([this] { TournamentTap(); });
    }
    // Firing stays shut through the take-over and the countdown, and opens in step 2.
    canFire = false;
    isTournamentOn = true;
    co_await eng::WaitSeconds(TAKE_OVER_WAIT);

    // Step 1: the rank's targets rise and the countdown runs.
    SpawnRoundTargets(rank);
    // Fixed here, before shooting opens, because the payout counts fallen targets as this total
    // minus those left.
    currentEventTargetSize = static_cast<int>(tournamentTargets.size());
    startTournamentCountDownEvent.Raise();
    co_await eng::WaitSeconds(COUNTDOWN_WAIT);

    // Step 2: shooting opens.
    canFire = true;
    if (tournamentShootButton != nullptr)
    {
        tournamentShootButton->GetNode().SetActive(true);
    }
    // The soldiers that walked up meanwhile are on the list too.
    if (Barracks* barracks = Barracks::TryGet())
    {
        roundSoldiers = barracks->soldierList;
    }
    AimAtFirstTarget();
    const GameManager* gm = GameManager::TryGet();
    co_await eng::WaitSeconds(gm != nullptr ? gm->tournamentDuration : 30.0f);

    // Step 3: time is up.
    tournamentRoutine = {};
    PreEndShootingTournamentEvent();
}

void SpecialEventManager::TournamentTap()
{
    if (!ShootingOpen())
    {
        return;
    }
    ObjectPoolManager* pools = ObjectPoolManager::TryGet();
    if (pools != nullptr && tournamentShootButton != nullptr)
    {
        eng::Node& button = tournamentShootButton->GetNode();
        pools->SpawnTournamentTapVFX(button.Position(), button);
    }
    if (SoldierStand* stand = SoldierStand::TryGet())
    {
        for (SoldierSpot* spot : stand->soldierSpots)
        {
            spot->TriggerForceShoot(true);
        }
    }
}

void SpecialEventManager::RemoveTournamentTargetFromList(TournamentTarget* target)
{
    auto it = std::find(tournamentTargets.begin(), tournamentTargets.end(), target);
    if (it == tournamentTargets.end())
    {
        LogError("yikes the tournament target is not in list");
        return;
    }
    tournamentTargets.erase(it);
    // After the end of shooting a late death only leaves the list: the round has been paid.
    if (shootingOver || !isTournamentOn)
    {
        return;
    }
    // Reported before the check for the end, so the listener hears of the last target too.
    if (onTournamentTargetRemoved)
    {
        onTournamentTargetRemoved();
    }
    // With targets A, B and C, the fall of A moves everyone's aim to B; once C is the last to
    // fall, the round ends here without waiting for the time to run out.
    if (tournamentTargets.empty())
    {
        ForRangeSoldiers(
            [](Soldier& soldier)
            {
                soldier.SetShootingTarget(nullptr);
                soldier.isIdle = true;
            });
        PreEndShootingTournamentEvent();
        return;
    }
    AimAtFirstTarget();
}

void SpecialEventManager::PreEndShootingTournamentEvent()
{
    if (!isTournamentOn || shootingOver)
    {
        return;
    }
    // Set before anything else, so that the time running out and the last target falling cannot
    // both pay.
    shootingOver = true;
    if (tournamentShootButton != nullptr)
    {
        tournamentShootButton->GetNode().SetActive(false);
    }
    canFire = false;
    // Nothing standing can be hit any more.
    for (TournamentTarget* target : tournamentTargets)
    {
        if (target->myCollider != nullptr)
        {
            target->myCollider->SetEnabled(false);
        }
    }
    ForRangeSoldiers(
        [this](Soldier& soldier)
        {
            soldier.SetShootingTarget(nullptr);
            soldier.isIdle = true;
            soldier.TriggerAimming();
            Soldier* turning = &soldier;
            StartRoutine(Util::WaitTime(
                nullptr,
                [turning]
                {
                    if (eng::Node* model = turning->Spawned3DPrefab())
                    {
                        eng::DOLocalRotate(*model, {0.0f, 180.0f, 0.0f}, 0.5f)
                            .SetRelative()
                            .SetEase(eng::Ease::OutExpo);
                    }
                    turning->TriggerAnimation(Const::SOLDIER_TRIGGER_ANIMATION_CELEBRATION_PARAMTER);
                },
                0.5f));
        });
    const GameManager* gm = GameManager::TryGet();
    const auto rankValue = [this](const std::vector<float>& list)
    {
        return roundRank >= 0 && roundRank < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(roundRank)]
                                                                           : 0.0f;
    };
    const float m = gm != nullptr ? rankValue(gm->tournamentTargetMultiplierList) : 0.0f;
    const float c = gm != nullptr ? rankValue(gm->tournamentClearMultiplierList) : 0.0f;
    const int left = static_cast<int>(tournamentTargets.size());
    const bool cleared = left == 0;
    const float gold = TournamentGold(m, c, PrizeBase(), currentEventTargetSize, left);
    // Only a cleared round can still have its sequence waiting; when time runs out the handle is
    // already empty.
    if (cleared && tournamentRoutine.Valid())
    {
        // The time-up step must not run.
        StopRoutine(tournamentRoutine);
        tournamentRoutine = {};
    }
    if (Player* player = Player::TryGet())
    {
        // A reset at 10:00 during the round has already moved the ladder: only the round's own rank rises.
        if (cleared && player->maxRankCleared == roundRank)
        {
            player->maxRankCleared = roundRank + 1;
        }
        player->SetPlayerCurrency(player->PlayerCurrency() + gold);
    }
    // Raised last, so listeners see the new rank and the gold already paid, and may end the
    // tournament from here.
    preEndShootingTournamentEvent.Raise(cleared, gold);
}

void SpecialEventManager::EndShootingTournamentEvent()
{
    // A late call (a reward after the panel's Next) must not end the tournament twice.
    if (!isTournamentOn)
    {
        return;
    }
    // If the tournament is ended early, the sequence must not go on to spawn targets or open the
    // shooting on a range already given back.
    if (tournamentRoutine.Valid())
    {
        StopRoutine(tournamentRoutine);
        tournamentRoutine = {};
    }
    for (TournamentTarget* target : tournamentTargets)
    {
        eng::Node* node = &target->GetNode();
        eng::DOLocalMoveY(*node, 1.0f, 0.5f).SetEase(eng::Ease::InExpo).OnComplete([node] { node->SetActive(false); });
    }
    tournamentTargets.clear();
    if (currentSpawnedTargets != nullptr)
    {
        // The group is gone with its round: the next round builds its own.
        currentSpawnedTargets->Destroy();
        currentSpawnedTargets = nullptr;
    }
    shootClick.Reset();
    if (tournamentShootButton != nullptr)
    {
        tournamentShootButton->GetNode().SetActive(false);
    }
    roundSoldiers.clear();
    StartNormalEventCountDown();
    // Subscribers still see the tournament on.
    endShootingTournamentEvent.Raise();
    // Changed after the event, so a listener that tries to start the next round from inside it is
    // refused by StartTournament.
    isTournamentOn = false;
    canFire = true;
}

} // namespace game
