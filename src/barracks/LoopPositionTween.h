#pragma once
// Moves its object to a local end position when created, looping forever (or once).

#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/Tween.h"

namespace game
{

class LoopPositionTween : public eng::Component
{
public:
    bool loop = true;
    eng::LoopType loopType = eng::LoopType::Restart;
    float tweenDuration = 1.0f;
    eng::Vec3 tweenEndPos;

protected:
    void Start() override;
};

} // namespace game
