/*
 * Carries a bullet from being switched on to its hit, its timed explosion or the end of its
 * grenade arc. OnEnable starts a fresh flight and enters the bullet in a shared list; OnDisable
 * undoes this, so reuse from the pool depends on the node being switched off and on. A ray over
 * each physics step and the trigger callback both lead to OnHit, which deals damage, shows the
 * impact and decides what becomes of the bullet. Ordinary bullets and grenades go back to the
 * pool, while missiles and timed explosions destroy their node.
 */
#include "barracks/ExplodingProjectile.h"

#include "barracks/ObjectPoolManager.h"
#include "core/Const.h"
#include "core/Util.h"
#include "platform/Engine.h"
#include "platform/NodeTweens.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "targets/Target.h"

#include <algorithm>
#include <cmath>

namespace game
{

namespace
{
std::vector<ExplodingProjectile*> returning; // reused, so a tournament start allocates nothing

// The rotation that turns `from` onto `to` by the shortest way.
eng::Quat FromToRotation(eng::Vec3 from, eng::Vec3 to)
{
    const eng::Vec3 a = from.Normalized();
    const eng::Vec3 b = to.Normalized();
    // Rounding can push the dot product of two unit vectors just past 1, where acos would return
    // NaN.
    const float cosine = eng::Clamp(eng::Dot(a, b), -1.0f, 1.0f);
    eng::Vec3 axis = eng::Cross(a, b);
    // Parallel vectors have a cross product near zero and so give no usable axis. The same
    // direction needs no turn; for the opposite one, the helper axis is chosen so that it is not
    // nearly parallel to the vector.
    if (axis.SqrMagnitude() < 1e-10f)
    {
        if (cosine > 0.0f)
        {
            return eng::Quat::Identity();
        }
        // Opposite: any axis square to `from` will do.
        axis = std::fabs(a.x) < 0.9f ? eng::Cross(a, eng::Vec3::Right()) : eng::Cross(a, eng::Vec3::Up());
    }
    return eng::Quat::AngleAxis(std::acos(cosine) * eng::RAD2DEG, axis);
}
} // namespace

void ExplodingProjectile::Awake()
{
    ReceiveUpdates();
    // Bullets crossing each other's paths fly on: the physics never tests one against another.
    GetNode().layer = Const::PROJECTILE_LAYER;
    GetEngine().physics.IgnoreLayerCollision(Const::PROJECTILE_LAYER, Const::PROJECTILE_LAYER);
    thisRigidbody = GetNode().GetComponent<eng::Rigidbody>();
    thisCollider = GetNode().GetComponent<eng::Collider>();
}

void ExplodingProjectile::Start()
{
    // Taken again here so that a move made between enabling and Start is not swept as travel.
    previousPosition = GetNode().Position();
}

void ExplodingProjectile::OnEnable()
{
    // A bullet handed out again starts a fresh flight.
    timer = 0.0f;
    arcDone = false;
    spent = false;
    previousPosition = GetNode().Position();
    // Subscribed only while the bullet is enabled, so bullets waiting in the pool cast no rays.
    fixedHandler = GetEngine().physics.onFixedUpdate.Subscribe([this](float seconds) { FixedStep(seconds); });
    InFlight().push_back(this);
}

void ExplodingProjectile::OnDisable()
{
    fixedHandler.Reset();
    std::vector<ExplodingProjectile*>& flying = InFlight();
    // The list holds raw pointers, so a bullet has to leave it whenever it is switched off.
    flying.erase(std::remove(flying.begin(), flying.end(), this), flying.end());
    // An arc still running would go on moving the node after it went back to the pool.
    eng::DOKill(GetNode());
    grenadeLaucher = false;
    if (thisRigidbody != nullptr)
    {
        thisRigidbody->velocity = eng::Vec3::Zero();
        thisRigidbody->angularVelocity = eng::Vec3::Zero();
        // LaunchGrenade makes the body kinematic; undone here so that the next flight is moved by
        // physics again.
        thisRigidbody->isKinematic = false;
    }
}

void ExplodingProjectile::Update()
{
    timer += GetEngine().time.deltaTime;
    if (explodeOnTimer && timer >= explosionTimer)
    {
        Explode();
    }
}

void ExplodingProjectile::FixedStep(float)
{
    // A missile that has hit stays active while it lingers and must not hit a second time.
    if (spent)
    {
        return;
    }
    eng::Node& node = GetNode();
    // A body almost at rest has no direction to face, so the last rotation is kept.
    if (LookRotation && timer >= LOOK_ROTATION_DELAY && thisRigidbody != nullptr &&
        thisRigidbody->velocity.SqrMagnitude() > 1e-8f)
    {
        node.SetRotation(eng::Quat::LookRotation(thisRigidbody->velocity));
    }
    eng::RaycastHit hit;
    if (CastOverLastStep(hit))
    {
        OnHit(hit.collider, hit.point, hit.normal);
        // An ordinary bullet is back in the pool by now and its flight is over; a timed one goes
        // on from the hit point.
        if (!node.ActiveSelf())
        {
            return;
        }
    }
    previousPosition = node.Position();
}

bool ExplodingProjectile::CastOverLastStep(eng::RaycastHit& hit)
{
    const eng::Vec3 position = GetNode().Position();
    const eng::Vec3 travel = position - previousPosition;
    const float distance = travel.Magnitude();
    if (distance < 1e-6f)
    {
        return false;
    }
    // The ray covers the whole way since the last step, so fast bullets cannot skip thin
    // colliders: at 100 units a second and 0.02 seconds a step, a bullet moves 2 units at once.
    // The radius is added so that the bullet's front counts, and the mask leaves out the
    // projectile layer.
    GetEngine().physics.RaycastAll(previousPosition, travel, hits, distance + Radius(),
                                   ~(1 << Const::PROJECTILE_LAYER));
    for (const eng::RaycastHit& h : hits)
    {
        // Bullets crossing each other's paths fly on.
        if (h.node != nullptr && h.node->GetComponent<PooledProjectile>() == nullptr)
        {
            hit = h;
            return true;
        }
    }
    return false;
}

void ExplodingProjectile::OnTriggerEnter(eng::Collider& other)
{
    // The ray may already have dealt with this hit; the active test keeps a bullet that was
    // returned from doing damage twice.
    if (spent || !GetNode().ActiveSelf() || other.GetNode().GetComponent<PooledProjectile>() != nullptr)
    {
        return;
    }
    // The surface point: where the way from the last step meets the collider; a bullet that
    // started inside it bursts where it is.
    const eng::Vec3 position = GetNode().Position();
    const eng::Vec3 travel = position - previousPosition;
    eng::RaycastHit surface;
    const float distance = travel.Magnitude();
    // The distance test also guards the division that turns the travel into a unit direction.
    if (distance > 1e-6f &&
        other.Raycast(eng::Ray{previousPosition, travel * (1.0f / distance)}, distance + Radius(), surface))
    {
        OnHit(&other, surface.point, surface.normal);
        return;
    }
    // With no surface found, the normal points back along the travel, or up when there was none.
    OnHit(&other, position, distance > 1e-6f ? travel * (-1.0f / distance) : eng::Vec3::Up());
}

void ExplodingProjectile::OnHit(eng::Collider* collider, eng::Vec3 point, eng::Vec3 normal)
{
    if (collider != nullptr)
    {
        // Colliders without a Target take no damage but still show the impact and stop an ordinary
        // bullet.
        if (auto* target = collider->GetNode().GetComponent<Target>())
        {
            DoDamage(*target);
        }
    }
    GetNode().SetPosition(point);
    SpawnImpact(point, FromToRotation(eng::Vec3::Forward(), normal));
    // A hit does not end a bullet with a timer; Update does that when the time is up.
    if (explodeOnTimer)
    {
        return;
    }
    if (Missile)
    {
        // The node stays active during the linger, so this flag and the disabled collider are what
        // rule out further hits.
        spent = true;
        if (thisCollider != nullptr)
        {
            thisCollider->SetEnabled(false);
        }
        if (particleKillGroup != nullptr)
        {
            particleKillGroup->SetActive(false);
        }
        if (thisRigidbody != nullptr)
        {
            thisRigidbody->velocity = eng::Vec3::Zero();
            thisRigidbody->isKinematic = true;
        }
        StartRoutine(MissileLinger());
        return;
    }
    ReturnToPool();
}

eng::Routine ExplodingProjectile::MissileLinger()
{
    co_await eng::WaitSeconds(MISSILE_LINGER);
    GetNode().Destroy();
}

void ExplodingProjectile::Explode()
{
    if (explosionPrefab)
    {
        // Placed under the root and not under the bullet, which is destroyed just below.
        eng::Node& made = explosionPrefab(GetEngine().Root());
        made.SetPosition(GetNode().Position());
    }
    GetNode().Destroy();
}

void ExplodingProjectile::SpawnImpact(eng::Vec3 position, eng::Quat rotation) const
{
    // The prefab is a pointer to a callable that may itself be empty, so both are tested.
    if (auto* pools = ObjectPoolManager::TryGet(); pools != nullptr && impactPrefab != nullptr && *impactPrefab)
    {
        pools->SpawnImpactFX(level, position, *impactPrefab, rotation);
    }
}

float ExplodingProjectile::Radius() const
{
    // Asked every physics step: the collider's own kind, not a dynamic_cast.
    if (thisCollider != nullptr && thisCollider->GetShape() == eng::Collider::Shape::Sphere)
    {
        // The shape was checked above, which is what makes this static_cast valid.
        const auto* sphere = static_cast<const eng::SphereCollider*>(thisCollider);
        const eng::Vec3 s = GetNode().LossyScale();
        // The largest axis scale counts, whatever its sign: a radius of 0.1 at scale (1, -3, 2)
        // gives 0.3.
        return sphere->radius * std::fmax(std::fabs(s.x), std::fmax(std::fabs(s.y), std::fabs(s.z)));
    }
    // Other shapes add no reach, so their casts cover the travel alone.
    return 0.0f;
}

void ExplodingProjectile::DoDamage(Target& target) const
{
    // In this mode hits still show their impact, but targets lose nothing.
    if (Util::MarketingCaptureMode())
    {
        return;
    }
    // Through the target's own hit handler, so kinds that take hits their own way still do.
    target.OnProjectileHit(damageValue);
}

void ExplodingProjectile::ReturnToPool()
{
    eng::Node& node = GetNode();
    // An inactive bullet has already been returned; stopping here keeps it from entering the pool
    // twice.
    if (!node.ActiveSelf())
    {
        return;
    }
    // Switched off before pooling, so that OnDisable has reset the bullet by the time the pool
    // receives it.
    node.SetActive(false);
    if (auto* pools = ObjectPoolManager::TryGet())
    {
        pools->PoolSoldierBullet(*this, 0.0f);
    }
}

std::vector<ExplodingProjectile*>& ExplodingProjectile::InFlight()
{
    static std::vector<ExplodingProjectile*> flying;
    return flying;
}

void ExplodingProjectile::ReturnEveryBulletInFlight(ObjectPoolManager& pools)
{
    // Returning switches a bullet off, which takes it out of the list: work on a copy. The engine
    // check keeps other engines' bullets (tests build several) out of it.
    std::vector<ExplodingProjectile*>& flying = InFlight();
    returning.assign(flying.begin(), flying.end());
    for (ExplodingProjectile* bullet : returning)
    {
        if (&bullet->GetEngine() == &pools.GetEngine())
        {
            bullet->ReturnToPool();
        }
    }
    // Clearing drops the pointers but keeps the memory for the next call.
    returning.clear();
}

void ExplodingProjectile::LaunchGrenade(eng::Vec3 position)
{
    grenadeLaucher = true;
    if (thisRigidbody != nullptr)
    {
        thisRigidbody->velocity = eng::Vec3::Zero();
        // The tween moves the grenade, so physics must not push it at the same time.
        thisRigidbody->isKinematic = true;
    }
    StartRoutine(GrenadeFlight(position));
}

eng::Routine ExplodingProjectile::GrenadeFlight(eng::Vec3 position)
{
    co_await eng::WaitSeconds(GetEngine().time.deltaTime);
    // Cleared before the tween starts, so the wait below ends only when this arc completes.
    arcDone = false;
    eng::DOJump(GetNode(), position, 0.6f, 1, 1.0f).SetEase(eng::Ease::Linear).OnComplete([this] { arcDone = true; });
    co_await eng::WaitUntil([this] { return arcDone; });
    co_await eng::WaitSeconds(0.1f);
    EndGrenadeLaucher(position);
}

void ExplodingProjectile::EndGrenadeLaucher(eng::Vec3 position)
{
    SpawnImpact(position, eng::Quat::Identity());
    grenadeLaucher = false;
    // Does nothing if a hit on the way has already sent the grenade back.
    ReturnToPool();
}

} // namespace game
