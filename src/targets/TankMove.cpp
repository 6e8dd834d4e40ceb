/*
 * Drives a carrier round the shared way points in an endless loop, and takes it off the range and
 * back for tournaments. Every change of movement first kills the node's running tweens, so that
 * two never pull at its position together.
 */
#include "targets/TankMove.h"

#include "platform/NodeTweens.h"
#include "targets/TankManager.h"

namespace game
{

void TankMove::Awake()
{
    origiPos = GetNode().localPosition;
    FollowPath();
}

void TankMove::FollowPath()
{
    const TankManager* tanks = TankManager::TryGet();
    if (tanks == nullptr)
    {
        return;
    }
    const auto& path = tanks->tankPath;
    eng::PathSettings settings;
    settings.type = eng::PathType::Linear;
    settings.resolution = 10;
    settings.lookAhead = LOOK_AHEAD;
    eng::DOLocalPath(GetNode(), path.data(), path.size(), LAP_TIME, settings)
        .SetEase(eng::Ease::Linear)
        .SetLoops(-1, eng::LoopType::Restart);
}

void TankMove::Instance_shootingTournamentEvent()
{
    eng::Node& node = GetNode();
    eng::DOKill(node);
    if (!node.ActiveSelf())
    {
        return;
    }
    // With the delay, the node turns off one second after the call.
    eng::DOLocalMoveY(node, SINK_HEIGHT, SINK_TIME)
        .SetDelay(SINK_DELAY)
        .SetEase(eng::Ease::Linear)
        .OnComplete([&node] { node.SetActive(false); });
}

void TankMove::Instance_endShootingTournamentEvent()
{
    eng::Node& node = GetNode();
    // Also cancels a sinking still under way, whose completion would switch the node off again.
    eng::DOKill(node);
    node.SetActive(true);
    // Speed-based, so 9 units take 2 seconds. The lap restarts only on arrival, from the same
    // place as the first one.
    eng::DOLocalMove(node, origiPos, RETURN_SPEED)
        .SetSpeedBased()
        .SetEase(eng::Ease::Linear)
        .OnComplete([this] { FollowPath(); });
}

} // namespace game
