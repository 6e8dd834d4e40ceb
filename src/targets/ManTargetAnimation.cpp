/*
 * Slides the node along its local z to the end mark's depth and back without end; the mark is read
 * once, so moving it later has no effect, and without a mark the node stays still.
 */
#include "targets/ManTargetAnimation.h"

#include "platform/Engine.h"
#include "platform/NodeTweens.h"

namespace game
{

void ManTargetAnimation::Awake()
{
    if (endTransform == nullptr)
    {
        return;
    }
    const eng::Node* parent = GetNode().Parent();
    const eng::Vec3 end = endTransform->Position();
    const float z = parent != nullptr ? parent->InverseTransformPoint(end).z : end.z;
    eng::DOLocalMoveZ(GetNode(), z, GetEngine().random.Range(speed.x, speed.y))
        .SetEase(eng::Ease::Linear)
        .SetLoops(-1, eng::LoopType::Yoyo);
}

} // namespace game
