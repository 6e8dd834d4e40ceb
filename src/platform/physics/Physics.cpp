#include "platform/physics/Physics.h"

#include "platform/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactHandlers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace eng
{

namespace
{

constexpr float BOUND_SLACK = 1e-3f; // keeps the bound test on the generous side of rounding

float MaxAbs(Vec3 v)
{
    return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}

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
    // Room for a busy range's bodies from the start, so that no step of steady play allocates.
    bodyParts.reserve(64);
}

void Physics::Refigure(Entry& e) const
{
    const Collider::WorldFigures& f = e.collider->Figures();
    e.centre = f.centre;
    e.radius = f.boundingRadius;
    // Far more than the rounding of any shape test at these sizes and distances.
    const float slack = BOUND_SLACK + 1e-4f * (f.boundingRadius + MaxAbs(f.centre));
    e.reach = f.extent + Vec3{slack, slack, slack};
    e.pass = boundsLive ? pass : 0;
}

bool Physics::AcceptsEntry(const Entry& e, int layerMask) const
{
    // Every collider listed is in the world; the node is read directly.
    return InMask(e.node->layer, layerMask) && (queriesHitTriggers || !e.collider->isTrigger);
}

inline Physics::Span Physics::SpanOf(const Ray& ray, float length, float grow)
{
    // Each point of the ray up to `length` lies between its ends, coordinate by coordinate (the
    // rounding of origin + direction * t grows with t). An axis the ray does not move along keeps
    // the origin's coordinate, also for an endless ray.
    auto end = [&](float o, float d) { return d == 0.0f ? o : o + d * length; };
    const Vec3 e{end(ray.origin.x, ray.direction.x), end(ray.origin.y, ray.direction.y),
                 end(ray.origin.z, ray.direction.z)};
    const Vec3 g{grow, grow, grow};
    return {Vec3{std::min(ray.origin.x, e.x), std::min(ray.origin.y, e.y), std::min(ray.origin.z, e.z)} - g,
            Vec3{std::max(ray.origin.x, e.x), std::max(ray.origin.y, e.y), std::max(ray.origin.z, e.z)} + g};
}

inline bool Physics::RayMayReach(const Entry& e, const Ray& ray, float maxDistance, float grow, const Span& span)
{
    // The world boxes first (written so that a NaN rejects nothing), then the bounding sphere.
    const Vec3 lo = e.centre - e.reach;
    const Vec3 hi = e.centre + e.reach;
    if (span.lo.x > hi.x || span.lo.y > hi.y || span.lo.z > hi.z || span.hi.x < lo.x || span.hi.y < lo.y ||
        span.hi.z < lo.z)
    {
        return false;
    }
    const float along = Clamp(Dot(e.centre - ray.origin, ray.direction), 0.0f, maxDistance);
    const float reach = e.radius + grow + BOUND_SLACK + e.radius * 1e-4f;
    return (ray.GetPoint(along) - e.centre).SqrMagnitude() <= reach * reach;
}

inline bool Physics::BoxesMeet(const Entry& x, const Entry& y)
{
    const Vec3 d = x.centre - y.centre;
    const Vec3 r = x.reach + y.reach;
    return !(std::fabs(d.x) > r.x || std::fabs(d.y) > r.y || std::fabs(d.z) > r.z);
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
    const Span span = SpanOf(ray, maxDistance, 0.0f);
    std::optional<RaycastHit> best;
    RaycastHit hit;
    for (Entry& e : entries)
    {
        const Collider* c = e.collider;
        if (c == nullptr || !AcceptsEntry(e, layerMask) || !RayMayReach(Fresh(e), ray, maxDistance, 0.0f, span) ||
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
    const Span span = SpanOf(ray, maxDistance, 0.0f);
    RaycastHit hit;
    for (Entry& e : entries)
    {
        const Collider* c = e.collider;
        if (c != nullptr && AcceptsEntry(e, layerMask) && RayMayReach(Fresh(e), ray, maxDistance, 0.0f, span) &&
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
    // A box grown by the radius on every side (BoxCollider::SphereCast) reaches up to the square
    // root of three radii past its corners: twice the radius holds it.
    const Span span = SpanOf(ray, maxDistance, 2.0f * std::fabs(radius));
    std::optional<RaycastHit> best;
    RaycastHit hit;
    for (Entry& e : entries)
    {
        const Collider* c = e.collider;
        if (c == nullptr || !AcceptsEntry(e, layerMask) || !RayMayReach(Fresh(e), ray, maxDistance, radius, span) ||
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
    for (Entry& e : entries)
    {
        Collider* c = e.collider;
        if (c == nullptr || !AcceptsEntry(e, layerMask))
        {
            continue;
        }
        const Entry& b = Fresh(e);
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
        std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return e.collider != nullptr; }));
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
    collider.slot = entries.size();
    Entry& e = entries.emplace_back();
    e.collider = &collider;
    e.node = &collider.GetNode();
    e.sphere = collider.GetShape() == Collider::Shape::Sphere;
}

void Physics::Remove(Collider& collider)
{
    if (!collider.inWorld)
    {
        return;
    }
    collider.inWorld = false;
    const std::size_t at = collider.slot;
    if (at >= entries.size() || entries[at].collider != &collider)
    {
        return;
    }
    if (stepDepth > 0)
    {
        entries[at].collider = nullptr; // a step is walking the list
        needsCompact = true;
    }
    else
    {
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(at));
        Reindex(at);
    }
}

void Physics::Reindex(std::size_t from)
{
    for (std::size_t j = from; j < entries.size(); ++j)
    {
        entries[j].collider->slot = j;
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
    std::erase_if(entries, [](const Entry& e) { return e.collider == nullptr; });
    Reindex(0);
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
    NewPass(); // for the ray casts of the per-step game code
    boundsLive = true;
    onFixedUpdate.Raise(seconds);
    NewPass(); // that code moves its projectiles

    contacts.clear();
    GatherBodyParts();
    for (std::size_t k = 0; k < bodyParts.size();)
    {
        std::size_t end = k + 1;
        while (end < bodyParts.size() && bodyParts[end].body == bodyParts[k].body)
        {
            ++end;
        }
        MoveBody(*bodyParts[k].body, bodyParts[k].collider != nullptr ? k : end, end, seconds);
        k = end;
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

void Physics::NewPass()
{
    ++pass;
}

void Physics::SyncTransforms()
{
    if (boundsLive)
    {
        NewPass();
    }
}

void Physics::GatherBodyParts()
{
    bodyParts.clear();
    for (Rigidbody* body : bodies)
    {
        if (body == nullptr || !body->inWorld)
        {
            continue;
        }
        const std::size_t first = bodyParts.size();
        for (const auto& component : body->GetNode().Components())
        {
            auto* c = Node::CastComponent<Collider>(component.get());
            if (c != nullptr && c->inWorld)
            {
                bodyParts.push_back({body, c});
            }
        }
        if (bodyParts.size() == first)
        {
            bodyParts.push_back({body, nullptr}); // moves all the same
        }
    }
}

void Physics::MoveBody(Rigidbody& body, std::size_t firstPart, std::size_t endPart, float seconds)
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
    // The body's colliders take their new place in the bounds when next asked for.
    auto moved = [&]
    {
        for (std::size_t k = firstPart; k < endPart; ++k)
        {
            entries[bodyParts[k].collider->slot].pass = 0;
        }
    };
    if (travel > 1e-7f)
    {
        Vec3 dir = move / travel;
        sweepHits.clear();
        for (std::size_t k = firstPart; k < endPart; ++k)
        {
            SweepCollider(*bodyParts[k].collider, dir, travel);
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
        moved();
    }
    float spin = body.angularVelocity.Magnitude();
    if (spin > 1e-7f)
    {
        node.SetRotation(Quat::AngleAxis(spin * seconds * RAD2DEG, body.angularVelocity) * node.Rotation());
        moved();
    }
    body.lastPosition = node.Position();
    body.hasLastPosition = true;
}

void Physics::SweepCollider(const Collider& mover, Vec3 direction, float travel)
{
    const Node::ReadOnlyTransforms reading;
    const Collider::WorldFigures& figures = mover.Figures();
    const Ray ray{figures.centre, direction};
    const float radius = figures.innerRadius;
    const float reach = figures.boundingRadius + BOUND_SLACK;
    // The mover's shape where it starts lies within its bounding radius of its centre, and the
    // sphere it sweeps meets a box grown by that sphere's radius (within the square root of three
    // radii past the box's corners): twice the bounding radius round the path holds both.
    const Span span = SpanOf(ray, travel, 2.0f * figures.boundingRadius);
    const bool moverIsSphere = mover.GetShape() == Collider::Shape::Sphere;
    const Node& own = mover.GetNode();
    const int layer = own.layer;
    RaycastHit hit;
    for (Entry& e : entries)
    {
        const Collider* other = e.collider;
        // Bounds not worked out yet in this pass are worked out only for colliders it may meet.
        if (other == nullptr || e.node == &own || (!Current(e) && !LayersCollide(layer, e.node->layer)))
        {
            continue;
        }
        // Skip colliders farther from the swept path than both bounds together, the world boxes
        // first (read from the list alone). Two boxes skip only by their spheres: their touch test
        // may find a touch a little past where they end (it leaves out the axes of nearly parallel
        // edges).
        const Entry& ob = Fresh(e);
        if ((moverIsSphere || ob.sphere) &&
            (span.lo.x > ob.centre.x + ob.reach.x || span.lo.y > ob.centre.y + ob.reach.y ||
             span.lo.z > ob.centre.z + ob.reach.z || span.hi.x < ob.centre.x - ob.reach.x ||
             span.hi.y < ob.centre.y - ob.reach.y || span.hi.z < ob.centre.z - ob.reach.z))
        {
            continue;
        }
        if (!LayersCollide(layer, e.node->layer))
        {
            continue;
        }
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
    for (const BodyPart& part : bodyParts)
    {
        const Collider* mine = part.collider;
        if (mine == nullptr)
        {
            continue;
        }
        const Node& node = mine->GetNode();
        const int layer = node.layer;
        const bool mineIsSphere = mine->GetShape() == Collider::Shape::Sphere;
        const Entry& mb = Fresh(entries[mine->slot]);
        for (Entry& e : entries)
        {
            const Collider* other = e.collider;
            if (other == nullptr || e.node == &node || (!Current(e) && !LayersCollide(layer, e.node->layer)))
            {
                continue;
            }
            // As in the sweep: the world boxes first, and two boxes skip only by their spheres.
            const Entry& ob = Fresh(e);
            if ((mineIsSphere || ob.sphere) && !BoxesMeet(mb, ob))
            {
                continue;
            }
            if (!LayersCollide(layer, e.node->layer))
            {
                continue;
            }
            const float gap = mb.radius + ob.radius + BOUND_SLACK;
            ShapeContact touch;
            if ((mb.centre - ob.centre).SqrMagnitude() <= gap * gap && mine->Overlaps(*other, touch))
            {
                contacts.push_back(MakeContact(*mine, *other, touch));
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
