/*
 * Moves a piece of range scenery down and up in answer to events. An environment change raises it
 * if its environment is in use and lowers it otherwise; a tournament round lowers it at the start
 * and raises it at the end, but only on the environment in use.
 */
#include "events/OnEventScript.h"

#include "core/GameManager.h"
#include "economy/Player.h"
#include "events/SpecialEventManager.h"
#include "platform/NodeTweens.h"

namespace game
{

void OnEventScript::Awake()
{
    origiPos = GetNode().localPosition;
    if (GameManager* gm = GameManager::TryGet())
    {
        enviromentHandler = gm->onEnviromentChangeEvent.Subscribe(
            [this](int enviroment)
            {
                if (InUse(enviroment))
                {
                    Rise();
                }
                else
                {
                    Lower();
                }
            });
    }
    if (SpecialEventManager* events = SpecialEventManager::TryGet())
    {
        startHandler = events->startShootingTournamentEvent.Subscribe(
            [this]
            {
                if (InUse(EnviromentInUse()))
                {
                    Lower();
                }
            });
        endHandler = events->endShootingTournamentEvent.Subscribe(
            [this]
            {
                if (InUse(EnviromentInUse()))
                {
                    Rise();
                }
            });
    }
}

void OnEventScript::OnDestroy()
{
    enviromentHandler.Reset();
    startHandler.Reset();
    endHandler.Reset();
}

int OnEventScript::EnviromentInUse() const
{
    const Player* player = Player::TryGet();
    return player != nullptr ? player->enviromentInUse : 0;
}

void OnEventScript::Lower()
{
    StopAllRoutines();
    StartRoutine(LowerAfterDelay());
}

eng::Routine OnEventScript::LowerAfterDelay()
{
    co_await eng::WaitSeconds(LOWER_DELAY);
    eng::DOKill(GetNode());
    eng::DOLocalMoveY(GetNode(), LOWERED_Y, LOWER_DURATION).SetEase(eng::Ease::Linear);
}

void OnEventScript::Rise()
{
    // A sink still waiting out its delay is cancelled too, or it would pull the scenery down again
    // after the rise.
    StopAllRoutines();
    eng::DOKill(GetNode());
    // Speed-based, so the time follows the distance: 1.5 units at 6 units per second take 0.25 s.
    eng::DOLocalMove(GetNode(), origiPos, RISE_SPEED).SetSpeedBased().SetEase(eng::Ease::Linear);
}

} // namespace game
