#pragma once
// Draws the eye to a marker: a punch of its scale, then a second's rest, over and over.

#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/Tween.h"

namespace game
{

class AlertAnimation : public eng::Component
{
public:
    eng::Sequence seq;
    eng::Vec3 punchStrength{0.5f, 0.5f, 0.5f};

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace game
