/*
 * Walks a pop-up figure between two marks: a timed first leg to the right mark, then an endless
 * back and forth at the same pace. The base class triggers it through OnBoardUp and halts it
 * through StopMoving.
 */
#include "targets/ManTarget.h"

#include "platform/Engine.h"
#include "platform/NodeTweens.h"

#include <algorithm>
#include <cmath>

namespace game
{

float ManTarget::LocalX(const eng::Node* mark) const
{
    // Marks may hang under another parent, so they go through world space into the space of
    // localPosition.
    const eng::Node* parent = GetNode().Parent();
    const eng::Vec3 world = mark->Position();
    return parent != nullptr ? parent->InverseTransformPoint(world).x : world.x;
}

void ManTarget::StopMoving()
{
    mySeq.Kill();
    // The back and forth is created in a callback and not held by mySeq, so killing the sequence
    // alone could leave it running.
    eng::DOKill(GetNode());
}

void ManTarget::DoNewSequence()
{
    StopMoving();
    if (leftTransform == nullptr || rightTransform == nullptr)
    {
        return;
    }
    // The floor keeps the division for firstLeg away from zero.
    const float pace = std::max(GetEngine().random.Range(speed.x, speed.y), 0.01f);
    const float right = LocalX(rightTransform);
    const float left = LocalX(leftTransform);
    eng::Node& node = GetNode();
    // A distance of 3 at pace 1.5 gives 2 seconds.
    const float firstLeg = std::fabs(right - node.localPosition.x) / pace;
    mySeq = GetEngine().tweens.NewSequence();
    mySeq.SetTarget(&node).SetLink(&node);
    mySeq.Append(eng::DOLocalMoveX(node, right, firstLeg).SetEase(eng::Ease::Linear));
    mySeq.AppendCallback(
        [this, left, pace]
        {
            // Being speed based, this tween takes `pace` as units per second, not as a duration.
            eng::DOLocalMoveX(GetNode(), left, pace)
                .SetSpeedBased()
                .SetEase(eng::Ease::Linear)
                .SetLoops(-1, eng::LoopType::Yoyo);
        });
}

void ManTarget::OnEndTournamentEvent()
{
    if (leftTransform != nullptr)
    {
        GetNode().localPosition.x = LocalX(leftTransform);
        const eng::Node* parent = GetNode().Parent();
        const eng::Vec3 world = leftTransform->Position();
        GetNode().localPosition.z = parent != nullptr ? parent->InverseTransformPoint(world).z : world.z;
    }
    PopUpManTarget::OnEndTournamentEvent();
}

} // namespace game
