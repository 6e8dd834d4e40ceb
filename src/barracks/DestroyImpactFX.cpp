#include "barracks/DestroyImpactFX.h"

#include "barracks/ObjectPoolManager.h"
#include "platform/Engine.h"

namespace game
{

void DestroyImpactFX::Update()
{
    timer += GetEngine().time.deltaTime;
    if (timer < deathtimer)
    {
        return;
    }
    // Restarted here, so the next showing counts from its own start.
    timer = 0.0f;
    if (auto* pools = ObjectPoolManager::TryGet())
    {
        pools->PoolImpactFX(*this);
    }
}

} // namespace game
