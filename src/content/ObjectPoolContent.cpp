#include "content/ObjectPoolContent.h"

#include "barracks/ObjectPoolManager.h"
#include "core/Const.h"
#include "platform/Node.h"

#include <string>

namespace content
{

namespace
{

// A template that builds a plain node named `name` under the parent it is given. The game's own
// components join these templates as they are built.
game::Prefab Plain(std::string name)
{
    return [name = std::move(name)](eng::Node& parent) -> eng::Node& { return parent.CreateChild(name); };
}

void BuildSoldierTemplates(game::ObjectPoolManager& pools)
{
    for (int level = 0; level < game::Const::MAX_SOLDIER_LEVEL; ++level)
    {
        std::string shown = std::to_string(level + 1);
        pools.soldierPrefabs.push_back(Plain("Soldier" + shown));
        pools.soldier3DPrefabs.push_back(Plain("Soldier3D" + shown));
        pools.soldierSprites.push_back("soldier_" + shown);
    }
}

} // namespace

void BuildObjectPoolManager(eng::Node& root)
{
    eng::Node& node = root.CreateChild("ObjectPoolManager");
    auto& pools = node.AddComponent<game::ObjectPoolManager>();
    pools.bulletParentTransform = &node.CreateChild("BulletPool");
    pools.bulletParentImpactPool = &node.CreateChild("ImpactPool");
    pools.bulletParentMuzzlePool = &node.CreateChild("MuzzlePool");
    pools.parent3DPoolTransform = &node.CreateChild("Pool3D");
    pools.parentUIPoolTransform = &node.CreateChild("PoolUI");
    pools.parentIncomePoolTransform = &node.CreateChild("IncomePool");

    pools.giftPrefab = Plain("GiftBox");
    pools.freeBoxPrefab = Plain("FreeBox");
    pools.specialTargetPrefab = Plain("SpecialTarget");
    pools.incomeTextPrefab = Plain("IncomeText");
    pools.tournamentTapVFXPrefab = Plain("TournamentTapVFX");
    pools.tapSpecialCoinVFXPrefab = Plain("SpecialCoinTapVFX");
    BuildSoldierTemplates(pools);
}

} // namespace content
