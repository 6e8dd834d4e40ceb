#pragma once
// A free box: a gift box holding a soldier of a known level (the gallery's free soldier, restored
// boxes). Tapping it opens exactly that level.

#include "barracks/GiftBox.h"
#include "barracks/PoolHooks.h"

namespace game
{

class FreeBox : public GiftBox, public PooledFreeBox
{
public:
    int freeBoxLevel = 0; // level index of the soldier inside

    void SetFreeBoxLevel(int level) override { freeBoxLevel = level; }
    void OnPointerClick(eng::PointerEventData& eventData) override;
};

} // namespace game
