#pragma once
// The 3D soldier models of every level: the look, the animator with the clips of the model's gun,
// the firing component (standard gun, grenade launcher or shotgun) with its muzzle point, and the
// bullet, muzzle-flash and impact templates of the level.

#include "barracks/Prefab.h"

#include <memory>
#include <string>
#include <vector>

namespace eng
{
struct AnimatorController;
class Resources;
} // namespace eng

namespace content
{

enum class GunKind
{
    Standard,
    GrenadeLauncher,
    Shotgun,
};

struct SoldierModelData
{
    std::string soldierName;
    std::string gunName;
    GunKind gun = GunKind::Standard;
    float gunAccuracy = 1.0f;
    float projectileSpeed = 10.0f;
};

// The designer's table, one row per level index.
const std::vector<SoldierModelData>& SoldierModelTable();

// The animator controllers of the three guns ("Animators/Soldier", "Animators/SoldierGrenadeLauncher",
// "Animators/SoldierShotgun"). A missing or damaged one is logged and leaves its models unanimated.
struct SoldierControllers
{
    std::shared_ptr<const eng::AnimatorController> standard;
    std::shared_ptr<const eng::AnimatorController> grenadeLauncher;
    std::shared_ptr<const eng::AnimatorController> shotgun;
};
SoldierControllers LoadSoldierControllers(const eng::Resources& resources);

// The template of the 3D model of `level` (index).
game::Prefab SoldierModelPrefab(int level, const SoldierControllers& controllers);

} // namespace content
