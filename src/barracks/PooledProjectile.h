#pragma once
// The part of a bullet the pools read and reset. The bullet component derives from it. Each soldier
// level has its own bullet template, so a pooled bullet is only reused for the level that fired it.

#include "barracks/Prefab.h"
#include "platform/Node.h"

namespace game
{

class PooledProjectile : public eng::Component
{
public:
    int level = 0;                        // soldier level index that fired it
    const Prefab* impactPrefab = nullptr; // the designer's impact template of that soldier; not owned
    int damageValue = 0;

    int DamageValue() const { return damageValue; }
    void SetDamageValue(int value) { damageValue = value; }
};

} // namespace game
