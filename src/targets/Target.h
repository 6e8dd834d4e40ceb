#pragma once
// Base of everything the range's soldiers shoot at. A hit lowers its health; at zero it falls, the
// soldiers aiming at it look for another target, and after its respawn interval it comes back
// where it was created. Tournaments put every range target down and bring them back afterwards.
// The target registers itself with the target manager when it is created.

#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/Routine.h"
#include "platform/physics/ContactHandlers.h"

#include <string>
#include <vector>

namespace eng
{
class Animator;
class Collider;
class Rigidbody;
} // namespace eng

namespace game
{

class Soldier;

class Target : public eng::Component, public eng::ICollisionHandler
{
public:
    static constexpr float DEFAULT_RESPAWN_INTERVAL = 10.0f;

    bool isTargetted = false;                // some soldier took it since it was last cleared
    bool isAlive = true;                     // mirrors the collider's enabled flag
    eng::Rigidbody* myRB = nullptr;          // soldiers lead their shots by its velocity
    eng::Animator* targetAnimator = nullptr; // may be absent
    int health = 1;
    float respawnInterval = DEFAULT_RESPAWN_INTERVAL;
    std::vector<Soldier*> soldiersTaggeting;
    eng::Collider* myCollider = nullptr;
    // Where it comes back to, in its parent's space: the range scrolls by moving its root.
    eng::Vec3 originPos;
    std::string lastAnimationParameter;
    eng::RoutineHandle respawnRoutine;

    int Health() const { return health; }
    // Ignored on a dead target (health below 1); a value of 0 or less kills it.
    void SetHealth(int value);

    // A bullet hitting the target applies its damage.
    void OnCollisionEnter(const eng::Collision& collision) override;
    // A hit by a projectile carrying `damage`; ignored while a marketing capture runs.
    virtual void OnProjectileHit(int damage);
    virtual void BecomeTargetOf(Soldier* soldier);
    virtual void DisableMe();
    virtual void EnableMe();
    virtual void OnTournamentEvent();
    virtual void OnEndTournamentEvent();
    virtual void TriggerAnimation(const std::string& animParameter);
    virtual void PostTourRespawn();

    void ClearBeingTargetted();
    // Alive or not: the collider follows; going down sends the aiming soldiers elsewhere and
    // leaves the alive list.
    void SetTargetState(bool state);

protected:
    // Registration: health, origin, the manager's lists, collider and body, the spawn trigger.
    void Awake() override;
    // A target leaving the scene leaves the manager's lists with it.
    void OnDestroy() override;
    virtual void Die();
    virtual void Respawn();
    virtual eng::Routine RespawnTask();

    // Joins the alive list (if absent) and the exists list and the list of the environment in use.
    void Register();
    void FindPhysicsParts();
    // Health 1, alive, back at the origin, the respawn event and the spawn trigger.
    void Revive();
    void StopTweens();

private:
    static constexpr std::size_t AIMING_ROOM = 9; // a soldier on every spot
};

} // namespace game
