/*
 * Hands the node of the finished effect back to the pools, if they exist.
 */
#include "targets/SpecialTargetTapVFXPool.h"

#include "barracks/ObjectPoolManager.h"

namespace game
{

void SpecialTargetTapVFXPool::OnParticleSystemStopped()
{
    if (ObjectPoolManager* pools = ObjectPoolManager::TryGet())
    {
        pools->PoolTapSpecialTargetVFX(GetNode());
    }
}

} // namespace game
