#pragma once
// A muzzle flash that goes back to the muzzle pool `deathtimer` seconds after each showing.

#include "barracks/PooledEffect.h"

namespace game
{

class DestroyMuzzleFX : public PooledEffect
{
public:
    DestroyMuzzleFX() { ReceiveUpdates(); }

protected:
    void Update() override;
};

} // namespace game
