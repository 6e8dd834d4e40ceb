#pragma once
// A target sliding back and forth between where it was created and an end point, through its
// deaths and returns alike.

#include "targets/Target.h"

namespace game
{

class MovingTarget : public Target
{
public:
    eng::Vec3 endPos; // in its parent's space
    float speed = 1.0f;
    eng::Vec3 originalPos;

protected:
    void Awake() override;
    void OnEnable() override {}
    void Die() override;
};

} // namespace game
