#include "events/SpecialEventManager.h"

#include "barracks/Barracks.h"
#include "barracks/ObjectPoolManager.h"
#include "core/GameLog.h"
#include "core/GameManager.h"
#include "platform/Engine.h"
#include "targets/TargetManager.h"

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
}

void SpecialEventManager::OnDestroy()
{
    gameStartHandler.Reset();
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
        co_await eng::WaitSeconds(GetEngine().random.Range(giftTimeInterval.x, giftTimeInterval.y));
        RaiseNormalEvent(GetEngine().random.Value());
    }
}

bool SpecialEventManager::StartTournament(int rank)
{
    if (isTournamentOn || rank < 0 || rank >= tournamentRankCount)
    {
        LogError("no tournament at rank " + std::to_string(rank));
        return false;
    }
    StopNormalEventCountDown();
    // Subscribers still see the tournament off; the flags change after them.
    startShootingTournamentEvent.Raise();
    canFire = false;
    isTournamentOn = true;
    return true;
}

void SpecialEventManager::EndShootingTournamentEvent()
{
    // A late call (a reward after the panel's Next) must not end the tournament twice.
    if (!isTournamentOn)
    {
        return;
    }
    tournamentTargets.clear();
    StartNormalEventCountDown();
    // Subscribers still see the tournament on.
    endShootingTournamentEvent.Raise();
    isTournamentOn = false;
    canFire = true;
}

} // namespace game
