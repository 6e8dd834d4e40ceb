#pragma once
// The interface element that follows a special target over the range and takes the player's taps
// on it ("SpecialTargetTapArea", so a script taps the figure as a player does).

#include "platform/Node.h"
#include "platform/ui/EventHandlers.h"

namespace game
{

class SpecialTarget;

class SpecialTargetTapArea : public eng::Component, public eng::IPointerClickHandler
{
public:
    SpecialTarget* target = nullptr;

    void OnPointerClick(eng::PointerEventData& eventData) override;
};

} // namespace game
