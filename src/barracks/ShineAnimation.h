#pragma once
// A shine sweeping across a button: every second it slides to its end point, then starts over.

#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/Tween.h"

namespace eng
{
class RectTransform;
}

namespace game
{

class ShineAnimation : public eng::Component
{
public:
    eng::RectTransform* shineOBJ = nullptr;
    eng::Node* endPos = nullptr; // its local position is where the sweep ends
    eng::Sequence seq;
    eng::Vec2 originalMaskPos;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace game
