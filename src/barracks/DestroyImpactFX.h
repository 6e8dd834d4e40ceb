#pragma once
// A bullet impact that goes back to the impact pool `deathtimer` seconds after each showing.

#include "barracks/PooledEffect.h"

namespace game
{

class DestroyImpactFX : public PooledEffect
{
public:
    DestroyImpactFX() { ReceiveUpdates(); }

protected:
    void Update() override;
};

} // namespace game
