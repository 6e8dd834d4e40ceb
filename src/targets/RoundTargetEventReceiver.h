#pragma once
// Receives the animation events of a round plate's clips. The plate needs nothing from them, so
// they end here instead of finding no receiver.

#include "platform/Node.h"

namespace game
{

class RoundTargetEventReceiver : public eng::Component
{
public:
    void TurnOff() {}
};

} // namespace game
