#pragma once
// Small parts of the marketing staging scene: the switch that hides a prop when its clip is over
// (shot three shows the props again), and the markers of the staged soldiers and their spots.

#include "platform/Node.h"

namespace game
{

class TurnOffMarketingAnimator : public eng::Component
{
public:
    void TurnOff() { GetNode().SetActive(false); }
};

// Marks a staged soldier's record in the scene; no behaviour.
class MarketingSoldier : public eng::Component
{
};

// Marks a staged soldier's spot in the scene; no behaviour.
class MarketingSoldierSpot : public eng::Component
{
};

} // namespace game
