#include "targets/StandTarget.h"

#include "platform/NodeTweens.h"
#include "targets/KindSupport.h"

namespace game
{

eng::Tween StandTarget::Spin()
{
    spin.Kill();
    eng::Node& part = transformToRotate != nullptr ? *transformToRotate : GetNode();
    spin = eng::DOLocalRotate(part, {0.0f, SPIN_ANGLE, 0.0f}, SPIN_TIME, eng::RotateMode::FastBeyond360)
               .SetRelative()
               .SetEase(eng::Ease::OutElastic);
    return spin;
}

void StandTarget::Die()
{
    SetTargetState(false);
    Spin().OnComplete([this] { Respawn(); });
}

// Back in the alive list like every other kind: a sign standing on the range that no soldier
// would pick is no target at all. A spin that ends during a tournament leaves it down until the end.
void StandTarget::Respawn()
{
    if (kinds::TournamentOn())
    {
        return;
    }
    kinds::JoinIfAbsent(this);
    health = 1;
    SetTargetState(true);
    kinds::RaiseRespawn();
}

void StandTarget::OnTournamentEvent()
{
    spin.Kill();
    SetTargetState(false);
    Spin().OnComplete([this] { GetNode().SetActive(false); });
}

void StandTarget::OnEndTournamentEvent()
{
    spin.Kill();
    GetNode().SetActive(true);
    health = 1;
    SetTargetState(true);
    kinds::RaiseRespawn();
}

} // namespace game
