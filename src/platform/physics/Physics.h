#pragma once
// The physics world of one Engine (engine.physics): the colliders and bodies that are active and
// enabled, ray casts against them, and the fixed steps that move bodies and raise contact callbacks
// (ContactHandlers.h). Each step, in this order:
//   onFixedUpdate(step) → dynamic bodies integrate gravity and velocity and sweep to their new place
//   (stopping at the first solid collider) → kinematic bodies have their velocity measured → every
//   body's colliders are tested against every collider → enter and exit callbacks, ordered by the
//   colliders' join order.
// Pairs of layers may be told not to meet (IgnoreLayerCollision): bodies of those layers then pass
// through each other without a contact. Ray casts choose their layers by mask.
// Each collider's world bounds (a bounding sphere and a world box) are kept for a pass of the step:
// worked out when first asked for after the step starts, again after the per-step game code, and
// again for a body the step moves, so that the tests of a ray, a sweep or a contact skip the
// colliders they cannot reach before working out any shape. The colliders themselves keep their
// world figures until their node's world stamp changes. Outside a step a query works the bounds
// out as it goes. Per-step code that moves a collider other than its own projectiles and casts at
// it in the same step calls SyncTransforms() in between.
// Everything iterates lists in the order colliders and bodies joined, so equal inputs give equal
// results; the step reuses its buffers and allocates nothing once warm.

#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Ray.h"
#include "platform/physics/Shapes.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace eng
{

class Collider;
class Engine;
class Node;
class Rigidbody;

constexpr int ALL_LAYERS = ~0; // a layer mask bit is 1 << node.layer

struct RaycastHit
{
    Collider* collider = nullptr;
    Node* node = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vec3 point;
    Vec3 normal = Vec3::Up();
    float distance = 0.0f;
};

class Physics
{
public:
    static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

    explicit Physics(Engine& engine);
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    Vec3 gravity = {0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true; // ray and sphere casts report trigger colliders

    // Raised at the start of every physics step with the step length, before bodies move: the place
    // for per-step game code (a projectile's own ray cast from its previous position).
    Event<float> onFixedUpdate;

    // The nearest collider the ray meets within maxDistance on the layers of `layerMask`. A zero
    // direction hits nothing; colliders the ray starts inside are not hit.
    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance = INFINITE_DISTANCE,
                                      int layerMask = ALL_LAYERS) const;
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = INFINITE_DISTANCE,
                                      int layerMask = ALL_LAYERS) const;
    // Every collider the ray meets, nearest first (equal distances in join order).
    std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = INFINITE_DISTANCE,
                                       int layerMask = ALL_LAYERS) const;
    // The same into a buffer the caller keeps; returns the number of hits.
    std::size_t RaycastAll(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& out,
                           float maxDistance = INFINITE_DISTANCE, int layerMask = ALL_LAYERS) const;
    // A sphere of `radius` moved from `origin` along `direction`: the first collider it touches.
    std::optional<RaycastHit> SphereCast(Vec3 origin, float radius, Vec3 direction,
                                         float maxDistance = INFINITE_DISTANCE, int layerMask = ALL_LAYERS) const;
    // Colliders touching the sphere, in join order, appended to `out`; returns how many were added.
    std::size_t OverlapSphere(Vec3 centre, float radius, std::vector<Collider*>& out, int layerMask = ALL_LAYERS) const;

    // Whether bodies on these two layers meet: touch, block each other, raise contacts.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool LayersCollide(int layerA, int layerB) const;

    // Brings the step's bounds up to where the colliders are now (a no-op outside a step).
    void SyncTransforms();

    // One physics step; the engine calls this from its fixed phase.
    void Step(float seconds);

    std::size_t ColliderCount() const;
    std::size_t BodyCount() const;

    // Membership, kept by the components themselves.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    // The collider is being destroyed: no contact may name it any more.
    void Forget(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);

private:
    struct Contact
    {
        Collider* a = nullptr; // the collider that joined first
        Collider* b = nullptr;
        Vec3 point;
        Vec3 normal;   // from b towards a
        Vec3 relative; // a's velocity minus b's when they met
        bool trigger = false;
        std::uint64_t key = 0;
        std::uint32_t order = 0; // position found, to keep the first of duplicate pairs
    };

    // A collider of the world with its bounds: the world bounding sphere and the world box round
    // the same centre (grown by a little slack for rounding), kept flat so that the contact and
    // query passes reject far colliders without reaching into them. The bounds of a step are worked
    // out when first asked for in each of its passes (see `pass`); outside a step, each time.
    struct Entry
    {
        Collider* collider = nullptr; // null: left the world during this step
        const Node* node = nullptr;
        bool sphere = false; // the collider's shape, which never changes
        Vec3 centre;
        float radius = 0.0f;
        Vec3 reach;             // half size of the world box round `centre`, slack included
        std::uint64_t pass = 0; // the bounds pass the figures above were worked out in; 0: none
    };
    // The world box a ray (or a sphere moved along it) passes through between 0 and its length.
    struct Span
    {
        Vec3 lo;
        Vec3 hi;
    };
    // One collider of one body, for this step's sweeps and contact pass.
    struct BodyPart
    {
        Rigidbody* body = nullptr;
        Collider* collider = nullptr;
    };

    struct SweepHit
    {
        float distance = 0.0f;
        bool solid = false;
        Contact contact;
    };

    // The entry with its bounds up to date for the current pass.
    bool Current(const Entry& e) const { return boundsLive && e.pass == pass; }
    const Entry& Fresh(Entry& e) const
    {
        if (!Current(e))
        {
            Refigure(e);
        }
        return e;
    }
    void Refigure(Entry& e) const;
    // Whether a query on the layers of `layerMask` considers the entry's collider.
    bool AcceptsEntry(const Entry& e, int layerMask) const;
    static Span SpanOf(const Ray& ray, float length, float grow);
    // Whether `e` may meet the ray (a sphere of radius `grow` moved along it); false only when it
    // surely cannot.
    static bool RayMayReach(const Entry& e, const Ray& ray, float maxDistance, float grow, const Span& span);
    static bool BoxesMeet(const Entry& x, const Entry& y);
    void NewPass();
    void GatherBodyParts();
    void MoveBody(Rigidbody& body, std::size_t firstPart, std::size_t endPart, float seconds);
    void SweepCollider(const Collider& mover, Vec3 direction, float travel);
    void CollectOverlaps();
    void Reindex(std::size_t from);
    Contact MakeContact(const Collider& x, const Collider& y, const ShapeContact& touch) const;
    void DeliverContacts();
    void Deliver(const Contact& c, bool enter);
    void DeliverTo(Collider& receiver, Collider& other, const Contact& c, bool receiverIsA, bool enter);
    void Compact();

    Engine& engine;
    // Join order; null colliders are removed after a step. Mutable: a query brings the bounds it
    // reads up to date.
    mutable std::vector<Entry> entries;
    std::vector<Rigidbody*> bodies;
    std::vector<BodyPart> bodyParts;     // this step's, in body order and each node's component order
    std::vector<Contact> contacts;       // this step's
    std::vector<Contact> lastContacts;   // the previous step's, sorted by key
    std::vector<SweepHit> sweepHits;     // one body's sweep
    std::uint64_t pass = 0;              // bumped as a step starts, after its per-step code, on sync
    bool boundsLive = false;             // inside a step: bounds of the current pass are kept
    std::uint32_t layerIgnores[32] = {}; // bit b of layerIgnores[a]: layers a and b do not meet
    std::uint64_t nextSerial = 1;
    int stepDepth = 0;
    bool needsCompact = false;
};

} // namespace eng
