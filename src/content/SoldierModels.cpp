/*
 * Turns a level index into a prefab that builds one armed, animated soldier model under a parent
 * node. The level picks the gun kind, and the gun kind picks the accuracy and speed formulas, the
 * firing component and the animator controller, so these agree with each other. The table of names
 * and numbers is built once and shared, while the controllers are loaded separately and passed in.
 * The prefabs capture what they need by value, so they can run long after the call that made them.
 */
#include "content/SoldierModels.h"

#include "barracks/DestroyImpactFX.h"
#include "barracks/DestroyMuzzleFX.h"
#include "barracks/ExplodingProjectile.h"
#include "barracks/SoldierAnimation.h"
#include "barracks/SoldierGrenadeLauncherAnimation.h"
#include "barracks/SoldierShotgunAnimation.h"
#include "core/Const.h"
#include "core/GameLog.h"
#include "platform/Animator.h"
#include "platform/AnimatorController.h"
#include "platform/ModelRenderer.h"
#include "platform/Node.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <iterator>

namespace content
{

namespace
{

// Where the muzzle sits on a model, in its own space: chest high and ahead of the body, clear of
// the spot's collider.
constexpr eng::Vec3 MUZZLE_POINT = {0.15f, 1.2f, 0.75f};
constexpr float BULLET_RADIUS = 0.05f;
constexpr float MUZZLE_FLASH_TIME = 0.1f;
constexpr float IMPACT_TIME = 0.5f;

// Shotguns and grenade launchers stand between the rifles; every other level carries a rifle.
GunKind GunOf(int level)
{
    // The pattern repeats every six levels: indices 3, 9, 15, 21 and 27 give shotguns, and 5, 11,
    // 17, 23 and 29 give launchers. GUN_NAMES is written against these indices, so a change here
    // means moving names too.
    if (level % 6 == 3)
    {
        return GunKind::Shotgun;
    }
    if (level % 6 == 5)
    {
        return GunKind::GrenadeLauncher;
    }
    return GunKind::Standard;
}

// The designer's names of the soldier types and their guns, by level index (the gun names follow
// the gun each level carries).
constexpr const char* SOLDIER_NAMES[] = {
    "Rookie",  "Cadet",    "Private",      "Marksman",   "Corporal",   "Grenadier", "Sergeant", "Scout",
    "Ranger",  "Breacher", "Sharpshooter", "Demolisher", "Lieutenant", "Commando",  "Sniper",   "Bombardier",
    "Captain", "Vanguard", "Deadeye",      "Sapper",     "Major",      "Raider",    "Hawkeye",  "Artillerist",
    "Colonel", "Warden",   "Gunslinger",   "Thunderer",  "General",    "Legend"};
constexpr const char* GUN_NAMES[] = {
    "Training Carbine",  "Service Rifle",  "Scoped Rifle", "Pump Shotgun",      "Burst Rifle",     "Pop Launcher",
    "Battle Rifle",      "Recon Carbine",  "Ranger Rifle", "Breaching Shotgun", "Marksman Rifle",  "Drum Launcher",
    "Officer's Carbine", "Commando Rifle", "Long Rifle",   "Double Barrel",     "Captain's Rifle", "Twin Launcher",
    "Deadeye Rifle",     "Sapper Carbine", "Heavy Rifle",  "Raider Scattergun", "Hawk Rifle",      "Siege Launcher",
    "Colonel's Rifle",   "Warden Carbine", "Golden Rifle", "Thunder Shotgun",   "General's Rifle", "Legend Launcher"};
// Both arrays take their length from their entries, so a new level count without matching names
// stops the build here instead of letting BuildTable index past the end.
static_assert(std::size(SOLDIER_NAMES) == game::Const::MAX_SOLDIER_LEVEL);
static_assert(std::size(GUN_NAMES) == game::Const::MAX_SOLDIER_LEVEL);

std::vector<SoldierModelData> BuildTable()
{
    std::vector<SoldierModelData> table;
    for (int level = 0; level < game::Const::MAX_SOLDIER_LEVEL; ++level)
    {
        // Runs from 0 at the first level to exactly 1 at the last, hence the minus one. The first
        // shotgun, index 3 of 30, gets 3/29, about 0.10, and so an accuracy of about 0.53 and a
        // speed of about 10.4.
        const float rise = static_cast<float>(level) / static_cast<float>(game::Const::MAX_SOLDIER_LEVEL - 1);
        SoldierModelData row;
        row.gun = GunOf(level);
        row.soldierName = SOLDIER_NAMES[level];
        row.gunName = GUN_NAMES[level];
        // Better soldiers scatter less and shoot faster bullets; pellets are slower and wider.
        row.gunAccuracy = row.gun == GunKind::Shotgun ? 0.5f + 0.3f * rise : 0.8f + 0.2f * rise;
        row.projectileSpeed = row.gun == GunKind::Shotgun ? 10.0f + 4.0f * rise : 12.0f + 12.0f * rise;
        table.push_back(row);
    }
    return table;
}

// A failed load is logged and yields null rather than stopping anything; SoldierModelPrefab then
// skips SetController and still builds the model.
std::shared_ptr<const eng::AnimatorController> LoadController(const eng::Resources& resources, const char* name)
{
    std::string error;
    auto controller = eng::AnimatorController::Load(resources, name, error);
    if (controller == nullptr)
    {
        game::LogError(std::string("Soldier models without animations: ") + error);
    }
    return controller;
}

game::Prefab BulletPrefab(int level, bool grenade)
{
    const std::string look = grenade ? "projectile/grenade" : "projectile/bullet";
    return [level, look, grenade](eng::Node& parent) -> eng::Node&
    {
        eng::Node& node = parent.CreateChild("Bullet" + std::to_string(level + 1));
        node.AddComponent<eng::ModelRenderer>(look);
        node.AddComponent<eng::SphereCollider>(BULLET_RADIUS).isTrigger = true;
        node.AddComponent<eng::Rigidbody>().useGravity = false;
        auto& bullet = node.AddComponent<game::ExplodingProjectile>();
        bullet.LookRotation = !grenade;
        return node;
    };
}

// Fits any component with a deathtimer member, so the muzzle flash and the impact share one
// builder.
template <typename Effect> game::Prefab EffectPrefab(const std::string& name, const std::string& look, float seconds)
{
    return [name, look, seconds](eng::Node& parent) -> eng::Node&
    {
        eng::Node& node = parent.CreateChild(name);
        node.AddComponent<eng::ModelRenderer>(look);
        node.AddComponent<Effect>().deathtimer = seconds;
        return node;
    };
}

game::SoldierAnimation& AddGun(eng::Node& model, GunKind gun)
{
    switch (gun)
    {
    case GunKind::GrenadeLauncher:
        return model.AddComponent<game::SoldierGrenadeLauncherAnimation>();
    case GunKind::Shotgun:
        return model.AddComponent<game::SoldierShotgunAnimation>();
    case GunKind::Standard:
        break;
    }
    return model.AddComponent<game::SoldierAnimation>();
}

// Returns a reference into `all`, which must outlive it; the pointer referred to may be null if
// that controller failed to load.
const std::shared_ptr<const eng::AnimatorController>& ControllerOf(const SoldierControllers& all, GunKind gun)
{
    switch (gun)
    {
    case GunKind::GrenadeLauncher:
        return all.grenadeLauncher;
    case GunKind::Shotgun:
        return all.shotgun;
    case GunKind::Standard:
        break;
    }
    return all.standard;
}

} // namespace

const std::vector<SoldierModelData>& SoldierModelTable()
{
    static const std::vector<SoldierModelData> table = BuildTable();
    return table;
}

SoldierControllers LoadSoldierControllers(const eng::Resources& resources)
{
    // The values go by position and must follow the field order of SoldierControllers. All three
    // have the same type, so a swap would compile and give guns the wrong clips.
    return {LoadController(resources, "Soldier"), LoadController(resources, "SoldierGrenadeLauncher"),
            LoadController(resources, "SoldierShotgun")};
}

game::Prefab SoldierModelPrefab(int level, const SoldierControllers& controllers)
{
    // at() throws std::out_of_range for a level past the table, and for a negative one, which the
    // cast turns into a huge index. This happens when the prefab is made, not when it is run.
    const SoldierModelData& row = SoldierModelTable().at(static_cast<std::size_t>(level));
    const std::shared_ptr<const eng::AnimatorController> controller = ControllerOf(controllers, row.gun);
    const std::string shown = std::to_string(level + 1);
    // The row and the shared pointer are copied into the closure, so the caller may drop its
    // SoldierControllers and the clips stay loaded as long as the prefab exists.
    return [row, controller, shown, level](eng::Node& parent) -> eng::Node&
    {
        eng::Node& model = parent.CreateChild("Soldier3D" + shown);
        model.AddComponent<eng::ModelRenderer>("soldier/" + shown);
        auto& animator = model.AddComponent<eng::Animator>();
        if (controller != nullptr)
        {
            animator.SetController(controller);
        }
        // A child of the model, so the offset is relative to it. The gun keeps a bare pointer to
        // this node, which therefore has to live as long as the gun component.
        eng::Node& muzzle = model.CreateChild("Muzzle");
        muzzle.localPosition = MUZZLE_POINT;
        game::SoldierAnimation& gun = AddGun(model, row.gun);
        gun.soldierName = row.soldierName;
        gun.gunName = row.gunName;
        gun.gunAccuracy = row.gunAccuracy;
        gun.projectileSpeed = row.projectileSpeed;
        gun.projectileStartPos = &muzzle;
        gun.soldierProjectileVFX = BulletPrefab(level, row.gun == GunKind::GrenadeLauncher);
        gun.soldierMuzzleVFX = EffectPrefab<game::DestroyMuzzleFX>("Muzzle" + shown, "fx/muzzle", MUZZLE_FLASH_TIME);
        gun.onContactVFX = EffectPrefab<game::DestroyImpactFX>("Impact" + shown, "fx/impact", IMPACT_TIME);
        return model;
    };
}

} // namespace content
