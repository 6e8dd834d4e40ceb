#pragma once
// A decoration beside the pop-up figures: it slides to an end mark and back for ever, each way at
// a time drawn once from a range.

#include "platform/Math.h"
#include "platform/Node.h"

namespace game
{

class ManTargetAnimation : public eng::Component
{
public:
    eng::Node* endTransform = nullptr;
    eng::Vec2 speed{1.0f, 2.0f}; // shortest and longest time one way

protected:
    void Awake() override;
};

} // namespace game
