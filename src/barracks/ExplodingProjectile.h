#pragma once
// A soldier's bullet (or grenade shell, or shotgun pellet). It flies on its rigid body and, every
// physics step, casts a ray over the way it came since the last step: on a hit it moves to the hit
// point, shows an impact of its level there, facing out of the surface, damages a target it met
// and goes back to its pool. Its collider is a trigger, so bullets fired together (a shotgun's
// pellets) do not stop each other; entering another collider ends the flight in the same way, in
// the step it happens. A grenade shell
// is moved along an arc by its launcher instead and ends with EndGrenadeLaucher.
//
// The ray is cast a bullet's radius past its centre: a blocked body stops touching the surface, so
// a centre-to-centre ray would fall short of it.

#include "barracks/PooledProjectile.h"
#include "barracks/Prefab.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "platform/physics/ContactHandlers.h"
#include "platform/physics/Physics.h"

#include <vector>

namespace eng
{
class Collider;
class Rigidbody;
} // namespace eng

namespace game
{

class ObjectPoolManager;
class Target;

class ExplodingProjectile : public PooledProjectile, public eng::ITriggerHandler
{
public:
    // How long a bullet flies before it starts to face its velocity, seconds.
    static constexpr float LOOK_ROTATION_DELAY = 0.05f;
    // How long a spent missile stays before it is destroyed, seconds.
    static constexpr float MISSILE_LINGER = 5.0f;

    Prefab explosionPrefab;
    float thrust = 0.0f;
    eng::Rigidbody* thisRigidbody = nullptr;
    eng::Node* particleKillGroup = nullptr;
    eng::Collider* thisCollider = nullptr;
    bool LookRotation = false;
    bool Missile = false;
    eng::Node* missileTarget = nullptr;
    float projectileSpeed = 0.0f;
    float projectileSpeedMultiplier = 1.0f;
    bool ignorePrevRotation = false;
    bool explodeOnTimer = false;
    float explosionTimer = 0.0f;
    bool grenadeLaucher = false;
    float timer = 0.0f;
    eng::Vec3 previousPosition;

    // The target's health drops by the bullet's damage (nothing while a marketing capture runs).
    void DoDamage(Target& target) const;
    // The end of a grenade's arc: an impact of its level at `position`, and back to the pool.
    void EndGrenadeLaucher(eng::Vec3 position);
    // Sends a grenade shell along a jump arc to `position` after one frame's time.
    void LaunchGrenade(eng::Vec3 position);
    // Meeting a collider ends the flight on its surface; a target there takes the damage. Other
    // bullets are flown through.
    void OnTriggerEnter(eng::Collider& other) override;
    // Back to its pool at once (switched off now, parked by the pool).
    void ReturnToPool();

    // Every bullet of the pools still in flight goes back to its pool at once: no bullet may
    // cross into or out of a tournament.
    static void ReturnEveryBulletInFlight(ObjectPoolManager& pools);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void FixedStep(float seconds);
    // The nearest collider on the way from the last step's place to this one that is no bullet.
    bool CastOverLastStep(eng::RaycastHit& hit);
    void OnHit(eng::Collider* collider, eng::Vec3 point, eng::Vec3 normal);
    void Explode();
    void SpawnImpact(eng::Vec3 position, eng::Quat rotation) const;
    float Radius() const;
    eng::Routine GrenadeFlight(eng::Vec3 position);
    eng::Routine MissileLinger();

    // Every bullet switched on, across the pools' lists (a bullet fresh from its template joins its
    // pool list only when it first comes back).
    static std::vector<ExplodingProjectile*>& InFlight();

    eng::Subscription fixedHandler;
    bool arcDone = false;
    bool spent = false; // a missile that hit: flies no more
    std::vector<eng::RaycastHit> hits;
};

} // namespace game
