#pragma once
// Recycles every object the game creates and drops often: grid soldiers, 3D soldier models, gift and
// free boxes, special targets, bullets, muzzle flashes, impacts, floating income texts and two tap
// effects. Spawning reuses the first free member of the kind's list that fits and otherwise builds a
// new object from the kind's template; returning hides the object, parks it under a pool parent and
// adds it to the list unless it is there already. Nothing pooled is ever destroyed by the pools.
//
// Ownership: a listed object belongs to the pools; a spawned one belongs to its user until it comes
// back. Except for 3D soldier models, members stay in their list while in use.
// The templates and the per-level template lists are designer data, read by the rest of the game.

#include "barracks/NodePool.h"
#include "barracks/PooledEffect.h"
#include "barracks/PooledProjectile.h"
#include "barracks/Prefab.h"
#include "core/Manager.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Routine.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace game
{

class ObjectPoolManager : public Manager<ObjectPoolManager>
{
public:
    // How long the tournament shoot button's tap effect shows before it goes back, seconds.
    static constexpr float TOURNAMENT_TAP_VFX_DURATION = 0.5f;

    ObjectPoolManager() = default;

    // Parking parents (designer-set); a missing one parks under the scene root.
    eng::Node* bulletParentTransform = nullptr;
    eng::Node* bulletParentImpactPool = nullptr;
    eng::Node* bulletParentMuzzlePool = nullptr;
    eng::Node* parent3DPoolTransform = nullptr;     // 3D models, special targets, special tap effects
    eng::Node* parentUIPoolTransform = nullptr;     // grid soldiers, boxes
    eng::Node* parentIncomePoolTransform = nullptr; // income texts

    std::vector<LevelPool<eng::Node>> soldier3DPoolList;
    std::vector<LevelPool<eng::Node>> soldierUIPoolList;
    NodePool<eng::Node> giftBoxPoolList;
    NodePool<eng::Node> freeBoxPoolList;
    NodePool<eng::Node> specialTargetList;
    NodePool<PooledEffect> muzzlePool;
    NodePool<PooledEffect> bulletImpactPool;
    NodePool<PooledProjectile> bulletExplosionPool;
    NodePool<eng::Node> incomeTextPool;
    NodePool<eng::Node> tournamentTapVFXPool;
    NodePool<eng::Node> specialCoinVFXPool;

    // Templates (designer-set).
    Prefab giftPrefab;
    Prefab freeBoxPrefab;
    Prefab specialTargetPrefab;
    Prefab incomeTextPrefab;
    Prefab tournamentTapVFXPrefab;
    Prefab tapSpecialCoinVFXPrefab;
    std::vector<Prefab> soldier3DPrefabs;    // 3D soldier model per level index
    std::vector<Prefab> soldierPrefabs;      // grid soldier per level index; its length fixes the highest level
    std::vector<std::string> soldierSprites; // soldier picture per level index

    // Start-up step: a list per level, and one 3D model of every level built and parked, ready.
    void Initialize();

    // Grid soldiers. A reused one is detached and switched on; a new one is built under `parent`
    // (null: the scene root). Null for a level without a template.
    eng::Node* SpawnSoldierUI(int level, eng::Node* parent);
    void PoolSoldierUI(int level, eng::Node& soldier);

    // 3D soldier models; a reused one leaves its list until it is returned.
    eng::Node* Spawn3DSoldier(int level);
    void Pool3DSoldier(int level, eng::Node& model);

    eng::Node* SpawnGiftBox(eng::Node* parent);
    void PoolGiftBox(eng::Node& box);
    eng::Node* SpawnFreeBox(int level, eng::Node* parent);
    void PoolFreeBox(eng::Node& box);

    eng::Node* SpawnSpecialTarget(eng::Vec3 position, bool isUI);
    void PoolSpecialTarget(eng::Node& target);

    // Bullets of `level`. `bulletPrefab` and `impactPrefab` are the firing soldier's templates and
    // must outlive the bullet. `deathTimer` is accepted for the callers' sake and not used.
    PooledProjectile* SpawnSoldierBullet(int level, int damage, const Prefab& bulletPrefab, const Prefab& impactPrefab,
                                         float deathTimer);
    // Parks the bullet after `delay` seconds of game time (at the earliest the next frame). When
    // several returns are asked for, the earliest wins; handing the bullet out again cancels it.
    void PoolSoldierBullet(PooledProjectile& projectile, float delay);

    PooledEffect* SpawnMuzzleFX(int level, const eng::Node& spawnPos, const Prefab& muzzleFXPrefab);
    void PoolMuzzleFX(PooledEffect& muzzle);
    PooledEffect* SpawnImpactFX(int level, eng::Vec3 position, const Prefab& impactPrefab, eng::Quat rotation);
    void PoolImpactFX(PooledEffect& impact);

    // Floating gold over a payout or a tap. Shows nothing, and returns null, while a tournament runs.
    eng::Node* SpawnIncomeText(const std::string& text, eng::Vec3 position, float scale);
    void PoolIncomeText(eng::Node& incomeText);

    // The tournament shoot button's tap effect; it goes back by itself after
    // TOURNAMENT_TAP_VFX_DURATION seconds.
    eng::Node* SpawnTournamentTapVFX(eng::Vec3 position, eng::Node& parent);
    eng::Node* SpawnTapSpecialTargetVFX(eng::Node& parent);
    void PoolTapSpecialTargetVFX(eng::Node& vfx);

    // Whether the daily tournament is being played. The event scheduler owns that state and answers
    // through `tournamentQuery`; with no answer installed no tournament runs.
    bool IsTournamentOn() const { return tournamentQuery ? tournamentQuery() : false; }
    std::function<bool()> tournamentQuery;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    // A timed return waiting for its moment. One routine serves them all, so the steady stream of
    // shots starts no routine, and allocates nothing, of its own.
    struct PendingReturn
    {
        eng::Node* node = nullptr;
        PooledProjectile* bullet = nullptr; // null: the tournament tap effect
        double due = 0.0;                   // game time from which it is parked
        std::uint64_t askedOnFrame = 0;     // never parked on the frame it was asked for
    };

    eng::Node& Root() const;
    eng::Node* Instantiate(const Prefab& prefab, eng::Node* parent, const char* what);
    void Detach(eng::Node& node);
    void Park(eng::Node& node, eng::Node* parent);
    void StopTweens(eng::Node& node);
    void ResetBulletMotion(PooledProjectile& projectile);
    static LevelPool<eng::Node>* LevelList(std::vector<LevelPool<eng::Node>>& lists, int level);

    void ParkBullet(PooledProjectile& projectile);
    void AskReturn(eng::Node& node, PooledProjectile* bullet, float delay);
    eng::Routine TimedReturns();
    void RunDueReturns();
    PendingReturn* FindPending(const eng::Node& node);
    void CancelPending(const eng::Node& node);
    void OnNodeDestroyed(eng::Node* node);

    std::vector<PendingReturn> pendingReturns; // in the order they were asked for
    eng::RoutineHandle timedReturns;
    eng::Subscription destroyedHandler;
    bool initialized = false;
};

} // namespace game
