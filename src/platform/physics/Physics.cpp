#include "platform/physics/Physics.h"

#include "platform/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactHandlers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <algorithm>

namespace eng
{

namespace
{

constexpr float BOUND_SLACK = 1e-3f; // keeps the bound test on the generous side of rounding

bool InMask(int layer, int layerMask)
{
    if (layer < 0 || layer > 31)
    {
        return false;
    }
    return ((static_cast<unsigned>(layerMask) >> static_cast<unsigned>(layer)) & 1u) != 0;
}

bool Nearer(const RaycastHit& x, const RaycastHit& y)
{
    if (x.distance != y.distance)
    {
        return x.distance < y.distance;
    }
    return x.collider->Serial() < y.collider->Serial();
}

} // namespace

Physics::Physics(Engine& hostEngine) : engine(hostEngine)
{
    engine.fixedPhase.push_back([this](float seconds) { Step(seconds); });
}

bool Physics::Accepts(const Collider& c, int layerMask) const
{
    return c.inWorld && InMask(c.Layer(), layerMask) && (queriesHitTriggers || !c.isTrigger);
}

bool Physics::RayMayReach(const Collider& c, const Ray& ray, float maxDistance, float grow) const
{
    const Bound b = BoundOf(c);
    const float along = Clamp(Dot(b.centre - ray.origin, ray.direction), 0.0f, maxDistance);
    const float reach = b.radius + grow + BOUND_SLACK + b.radius * 1e-4f;
    return (ray.GetPoint(along) - b.centre).SqrMagnitude() <= reach * reach;
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore)
{
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31)
    {
        return;
    }
    const std::uint32_t bitA = 1u << static_cast<unsigned>(layerA);
    const std::uint32_t bitB = 1u << static_cast<unsigned>(layerB);
    if (ignore)
    {
        layerIgnores[layerA] |= bitB;
        layerIgnores[layerB] |= bitA;
    }
    else
    {
        layerIgnores[layerA] &= ~bitB;
        layerIgnores[layerB] &= ~bitA;
    }
}

bool Physics::LayersCollide(int layerA, int layerB) const
{
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31)
    {
        return true;
    }
    return ((layerIgnores[layerA] >> static_cast<unsigned>(layerB)) & 1u) == 0;
}

std::optional<RaycastHit> Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask) const
{
    const Node::ReadOnlyTransforms reading;
    Vec3 dir = direction.Normalized();
    if (dir.SqrMagnitude() == 0.0f)
    {
        return std::nullopt;
    }
    Ray ray{origin, dir};
    std::optional<RaycastHit> best;
    RaycastHit hit;
    for (const Collider* c : colliders)
    {
        if (c == nullptr || !Accepts(*c, layerMask) || !RayMayReach(*c, ray, maxDistance, 0.0f) ||
            !c->Raycast(ray, maxDistance, hit))
        {
            continue;
        }
        if (!best || Nearer(hit, *best))
        {
            best = hit;
        }
    }
    return best;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) const
{
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask) const
{
    std::vector<RaycastHit> hits;
    RaycastAll(origin, direction, hits, maxDistance, layerMask);
    return hits;
}

std::size_t Physics::RaycastAll(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& out, float maxDistance,
                                int layerMask) const
{
    const Node::ReadOnlyTransforms reading;
    out.clear();
    Vec3 dir = direction.Normalized();
    if (dir.SqrMagnitude() == 0.0f)
    {
        return 0;
    }
    Ray ray{origin, dir};
    RaycastHit hit;
    for (const Collider* c : colliders)
    {
        if (c != nullptr && Accepts(*c, layerMask) && RayMayReach(*c, ray, maxDistance, 0.0f) &&
            c->Raycast(ray, maxDistance, hit))
        {
            out.push_back(hit);
        }
    }
    std::sort(out.begin(), out.end(), Nearer);
    return out.size();
}

std::optional<RaycastHit> Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                              int layerMask) const
{
    const Node::ReadOnlyTransforms reading;
    Vec3 dir = direction.Normalized();
    if (dir.SqrMagnitude() == 0.0f)
    {
        return std::nullopt;
    }
    Ray ray{origin, dir};
    std::optional<RaycastHit> best;
    RaycastHit hit;
    for (const Collider* c : colliders)
    {
        if (c == nullptr || !Accepts(*c, layerMask) || !RayMayReach(*c, ray, maxDistance, radius) ||
            !c->SphereCast(ray, radius, maxDistance, hit))
        {
            continue;
        }
        if (!best || Nearer(hit, *best))
        {
            best = hit;
        }
    }
    return best;
}

std::size_t Physics::OverlapSphere(Vec3 centre, float radius, std::vector<Collider*>& out, int layerMask) const
{
    const Node::ReadOnlyTransforms reading;
    const WorldSphere query{centre, radius};
    std::size_t added = 0;
    for (Collider* c : colliders)
    {
        if (c == nullptr || !Accepts(*c, layerMask))
        {
            continue;
        }
        const Bound b = BoundOf(*c);
        const float reach = b.radius + radius + BOUND_SLACK + b.radius * 1e-4f;
        if ((b.centre - centre).SqrMagnitude() > reach * reach)
        {
            continue;
        }
        ShapeContact touch;
        bool hit = c->GetShape() == Collider::Shape::Sphere
                       ? OverlapSphereSphere(query, static_cast<const SphereCollider*>(c)->World(), touch)
                       : OverlapSphereObb(query, static_cast<const BoxCollider*>(c)->World(), touch);
        if (hit)
        {
            out.push_back(c);
            ++added;
        }
    }
    return added;
}

std::size_t Physics::ColliderCount() const
{
    return static_cast<std::size_t>(
        std::count_if(colliders.begin(), colliders.end(), [](const Collider* c) { return c != nullptr; }));
}

std::size_t Physics::BodyCount() const
{
    return static_cast<std::size_t>(
        std::count_if(bodies.begin(), bodies.end(), [](const Rigidbody* b) { return b != nullptr; }));
}

void Physics::Add(Collider& collider)
{
    if (collider.inWorld)
    {
        return;
    }
    collider.inWorld = true;
    collider.serial = nextSerial++;
    collider.boundStamp = 0; // not in this step's bound cache
    colliders.push_back(&collider);
}

void Physics::Remove(Collider& collider)
{
    if (!collider.inWorld)
    {
        return;
    }
    collider.inWorld = false;
    collider.boundStamp = 0;
    auto it = std::find(colliders.begin(), colliders.end(), &collider);
    if (it == colliders.end())
    {
        return;
    }
    if (stepDepth > 0)
    {
        *it = nullptr; // a step is walking the list
        needsCompact = true;
    }
    else
    {
        colliders.erase(it);
    }
}

void Physics::Forget(Collider& collider)
{
    Remove(collider);
    for (auto* list : {&contacts, &lastContacts})
    {
        for (Contact& c : *list)
        {
            if (c.a == &collider || c.b == &collider)
            {
                c.a = nullptr;
                c.b = nullptr;
            }
        }
    }
}

void Physics::Add(Rigidbody& body)
{
    if (body.inWorld)
    {
        return;
    }
    body.inWorld = true;
    bodies.push_back(&body);
}

void Physics::Remove(Rigidbody& body)
{
    if (!body.inWorld)
    {
        return;
    }
    body.inWorld = false;
    auto it = std::find(bodies.begin(), bodies.end(), &body);
    if (it == bodies.end())
    {
        return;
    }
    if (stepDepth > 0)
    {
        *it = nullptr;
        needsCompact = true;
    }
    else
    {
        bodies.erase(it);
    }
}

void Physics::Compact()
{
    std::erase(colliders, nullptr);
    std::erase(bodies, nullptr);
    needsCompact = false;
}

void Physics::Step(float seconds)
{
    if (seconds <= 0.0f)
    {
        return;
    }
    ++stepDepth;
    RefreshBounds(); // for the ray casts of the per-step game code
    boundsLive = true;
    onFixedUpdate.Raise(seconds);
    RefreshBounds(); // that code moves its projectiles

    contacts.clear();
    for (std::size_t i = 0; i < bodies.size(); ++i)
    {
        if (bodies[i] != nullptr && bodies[i]->inWorld)
        {
            MoveBody(*bodies[i], seconds);
        }
    }
    CollectOverlaps();
    std::sort(contacts.begin(), contacts.end(),
              [](const Contact& x, const Contact& y) { return x.key != y.key ? x.key < y.key : x.order < y.order; });
    contacts.erase(std::unique(contacts.begin(), contacts.end(),
                               [](const Contact& x, const Contact& y) { return x.key == y.key; }),
                   contacts.end());
    DeliverContacts();
    std::swap(contacts, lastContacts);
    if (--stepDepth == 0)
    {
        boundsLive = false;
        if (needsCompact)
        {
            Compact();
        }
    }
}

} // namespace eng

namespace eng
{

Physics::Contact Physics::MakeContact(const Collider& x, const Collider& y, const ShapeContact& touch) const
{
    Contact c;
    const bool xFirst = x.serial < y.serial;
    c.a = const_cast<Collider*>(xFirst ? &x : &y);
    c.b = const_cast<Collider*>(xFirst ? &y : &x);
    c.point = touch.point;
    c.normal = xFirst ? touch.normal : -touch.normal;
    c.trigger = x.isTrigger || y.isTrigger;
    const Rigidbody* ra = c.a->AttachedRigidbody();
    const Rigidbody* rb = c.b->AttachedRigidbody();
    c.relative = (ra != nullptr ? ra->velocity : Vec3{}) - (rb != nullptr ? rb->velocity : Vec3{});
    c.key = (c.a->serial << 32) | (c.b->serial & 0xffffffffu);
    c.order = static_cast<std::uint32_t>(contacts.size());
    return c;
}

void Physics::RefreshBounds()
{
    const Node::ReadOnlyTransforms reading;
    ++boundStamp;
    bounds.resize(colliders.size());
    for (std::size_t j = 0; j < colliders.size(); ++j)
    {
        Collider* c = colliders[j];
        // One out of the world keeps an old stamp: should it join during the step, its bounds are
        // worked out when asked for.
        if (c != nullptr && c->inWorld)
        {
            bounds[j] = {c->WorldCenter(), c->BoundingRadius()};
            c->boundSlot = j;
            c->boundStamp = boundStamp;
        }
    }
}

void Physics::SyncTransforms()
{
    if (boundsLive)
    {
        RefreshBounds();
    }
}

void Physics::RefreshBounds(const Node& node)
{
    const Node::ReadOnlyTransforms reading;
    for (const auto& component : node.Components())
    {
        auto* c = Node::CastComponent<Collider>(component.get());
        if (c != nullptr && c->boundStamp == boundStamp)
        {
            bounds[c->boundSlot] = {c->WorldCenter(), c->BoundingRadius()};
        }
    }
}

Physics::Bound Physics::BoundOf(const Collider& c) const
{
    if (boundsLive && c.boundStamp == boundStamp && c.boundSlot < bounds.size())
    {
        return bounds[c.boundSlot];
    }
    return {c.WorldCenter(), c.BoundingRadius()}; // joined during this step
}

void Physics::MoveBody(Rigidbody& body, float seconds)
{
    Node& node = body.GetNode();
    if (body.isKinematic)
    {
        const Vec3 p = node.Position();
        const double now = engine.time.time;
        if (!body.hasLastPosition)
        {
            body.velocity = {};
        }
        else if (now > body.lastSampleTime)
        {
            body.velocity = (p - body.lastPosition) / static_cast<float>(now - body.lastSampleTime);
        }
        else if (!(p == body.lastPosition))
        {
            body.velocity = (p - body.lastPosition) / seconds; // moved between steps run outside the frame loop
        }
        // Otherwise a second step in the same frame: nothing moved, the last figure stands.
        body.lastPosition = p;
        body.lastSampleTime = now;
        body.hasLastPosition = true;
        return;
    }
    if (body.useGravity)
    {
        body.velocity += gravity * seconds;
    }
    Vec3 move = body.velocity * seconds;
    float travel = move.Magnitude();
    if (travel > 1e-7f)
    {
        Vec3 dir = move / travel;
        sweepHits.clear();
        for (const auto& component : node.Components())
        {
            auto* c = Node::CastComponent<Collider>(component.get());
            if (c != nullptr && c->inWorld)
            {
                SweepCollider(*c, dir, travel);
            }
        }
        // The nearest solid hit stops the body; triggers count up to where it stopped.
        const SweepHit* stop = nullptr;
        for (const SweepHit& h : sweepHits)
        {
            if (h.solid && (stop == nullptr || h.distance < stop->distance))
            {
                stop = &h;
            }
        }
        float allowed = stop != nullptr ? stop->distance : travel;
        for (const SweepHit& h : sweepHits)
        {
            if (&h == stop || (!h.solid && h.distance <= allowed))
            {
                contacts.push_back(h.contact);
                contacts.back().order = static_cast<std::uint32_t>(contacts.size() - 1);
            }
        }
        if (stop != nullptr)
        {
            // The sweep normal points from the obstacle towards the mover; drop the velocity into it.
            const Contact& c = stop->contact;
            bool moverIsA = c.a != nullptr && &c.a->GetNode() == &node;
            Vec3 n = moverIsA ? c.normal : -c.normal;
            float into = Dot(body.velocity, n);
            if (into < 0.0f)
            {
                body.velocity -= n * into;
            }
        }
        node.SetPosition(node.Position() + dir * allowed);
        RefreshBounds(node);
    }
    float spin = body.angularVelocity.Magnitude();
    if (spin > 1e-7f)
    {
        node.SetRotation(Quat::AngleAxis(spin * seconds * RAD2DEG, body.angularVelocity) * node.Rotation());
        RefreshBounds(node);
    }
    body.lastPosition = node.Position();
    body.hasLastPosition = true;
}

void Physics::SweepCollider(const Collider& mover, Vec3 direction, float travel)
{
    const Ray ray{mover.WorldCenter(), direction};
    const float radius = mover.InnerRadius();
    const float reach = mover.BoundingRadius() + BOUND_SLACK;
    const Node& own = mover.GetNode();
    RaycastHit hit;
    for (std::size_t i = 0; i < colliders.size(); ++i)
    {
        const Collider* other = colliders[i];
        if (other == nullptr || !other->inWorld || &other->GetNode() == &own ||
            !LayersCollide(mover.Layer(), other->Layer()))
        {
            continue;
        }
        // Skip colliders farther from the swept path than both bounds together.
        Bound ob = BoundOf(*other);
        float along = Clamp(Dot(ob.centre - ray.origin, direction), 0.0f, travel);
        float gap = reach + ob.radius;
        if ((ray.GetPoint(along) - ob.centre).SqrMagnitude() > gap * gap)
        {
            continue;
        }
        const bool solid = !mover.isTrigger && !other->isTrigger;
        ShapeContact touch;
        if (mover.Overlaps(*other, touch))
        {
            // Already touching: a solid obstacle blocks at once when moving into it, so a resting
            // body does not sink through the floor; moving away is free.
            if (solid && Dot(direction, touch.normal) < 0.0f)
            {
                sweepHits.push_back({0.0f, true, MakeContact(mover, *other, touch)});
            }
            continue;
        }
        bool got = radius > 0.0f ? other->SphereCast(ray, radius, travel, hit) : other->Raycast(ray, travel, hit);
        if (got)
        {
            touch.point = hit.point;
            touch.normal = hit.normal;
            sweepHits.push_back({hit.distance, solid, MakeContact(mover, *other, touch)});
        }
    }
}

void Physics::CollectOverlaps()
{
    const Node::ReadOnlyTransforms reading;
    for (std::size_t i = 0; i < bodies.size(); ++i)
    {
        if (bodies[i] == nullptr || !bodies[i]->inWorld)
        {
            continue;
        }
        const Node& node = bodies[i]->GetNode();
        for (const auto& component : node.Components())
        {
            auto* mine = Node::CastComponent<Collider>(component.get());
            if (mine == nullptr || !mine->inWorld)
            {
                continue;
            }
            const Bound mb = BoundOf(*mine);
            for (std::size_t j = 0; j < colliders.size(); ++j)
            {
                const Collider* other = colliders[j];
                if (other == nullptr || !other->inWorld || &other->GetNode() == &node ||
                    !LayersCollide(mine->Layer(), other->Layer()))
                {
                    continue;
                }
                const Bound ob = BoundOf(*other);
                const float gap = mb.radius + ob.radius + BOUND_SLACK;
                ShapeContact touch;
                if ((mb.centre - ob.centre).SqrMagnitude() <= gap * gap && mine->Overlaps(*other, touch))
                {
                    contacts.push_back(MakeContact(*mine, *other, touch));
                }
            }
        }
    }
}

void Physics::DeliverContacts()
{
    // Both lists are sorted by key: new keys enter, vanished keys exit.
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < contacts.size() || j < lastContacts.size())
    {
        if (j >= lastContacts.size() || (i < contacts.size() && contacts[i].key < lastContacts[j].key))
        {
            Deliver(contacts[i++], true);
        }
        else if (i >= contacts.size() || lastContacts[j].key < contacts[i].key)
        {
            Deliver(lastContacts[j++], false);
        }
        else
        {
            ++i;
            ++j;
        }
    }
}

void Physics::Deliver(const Contact& c, bool enter)
{
    if (c.a == nullptr || c.b == nullptr)
    {
        return;
    }
    // A collider that left the world ends its contacts silently; one that leaves during this step's
    // callbacks still lets the other side hear of the contact that happened.
    if (!enter && (!c.a->inWorld || !c.b->inWorld))
    {
        return;
    }
    DeliverTo(*c.a, *c.b, c, true, enter);
    if (c.a != nullptr && c.b != nullptr)
    {
        DeliverTo(*c.b, *c.a, c, false, enter);
    }
}

void Physics::DeliverTo(Collider& receiver, Collider& other, const Contact& c, bool receiverIsA, bool enter)
{
    // A handler may destroy either side; Forget clears the contact, which ends the delivery.
    Node& node = receiver.GetNode();
    for (std::size_t k = 0; k < node.Components().size(); ++k)
    {
        if (c.a == nullptr || c.b == nullptr)
        {
            return;
        }
        Component* comp = node.Components()[k].get();
        if (!comp->IsActiveAndEnabled())
        {
            continue;
        }
        if (c.trigger)
        {
            if (auto* h = Node::CastComponent<ITriggerHandler>(comp))
            {
                enter ? h->OnTriggerEnter(other) : h->OnTriggerExit(other);
            }
            continue;
        }
        if (auto* h = Node::CastComponent<ICollisionHandler>(comp))
        {
            Collision col;
            col.collider = &other;
            col.node = &other.GetNode();
            col.rigidbody = other.AttachedRigidbody();
            col.point = c.point;
            col.normal = receiverIsA ? c.normal : -c.normal;
            col.relativeVelocity = receiverIsA ? c.relative : -c.relative;
            enter ? h->OnCollisionEnter(col) : h->OnCollisionExit(col);
        }
    }
}

} // namespace eng
