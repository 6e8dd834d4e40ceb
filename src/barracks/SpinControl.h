#pragma once
// Turns a model about its vertical axis as the finger drags across the element: 10 degrees per
// drag event toward the side the finger moves to.

#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/ui/EventHandlers.h"

namespace game
{

class SpinControl : public eng::Component, public eng::IDragHandler
{
public:
    static constexpr float DEGREES_PER_EVENT = 10.0f;

    eng::Node* objectControlling = nullptr;
    eng::Vec2 prevPos{0.0f, 0.0f};

    void OnDrag(eng::PointerEventData& eventData) override;
};

} // namespace game
