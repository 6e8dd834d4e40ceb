/*
 * Repeats a scale punch and a pause while enabled; disabling kills the loop and resets the scale,
 * which may be mid-punch.
 */
#include "barracks/AlertAnimation.h"

#include "platform/Engine.h"
#include "platform/NodeTweens.h"

namespace game
{

void AlertAnimation::OnEnable()
{
    eng::Node* node = &GetNode();
    seq = GetEngine().tweens.NewSequence();
    seq.Append(eng::DOPunchScale(*node, punchStrength, 0.2f, 1, 0.05f)).AppendInterval(1.0f).SetLoops(-1).SetLink(node);
}

void AlertAnimation::OnDisable()
{
    seq.Kill();
    GetNode().localScale = eng::Vec3::One();
}

} // namespace game
