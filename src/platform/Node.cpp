/*
 * Drives the component life cycle, the node tree and the cached world transforms. Changes of
 * enabled or active state end in Activate or Deactivate, whose flags keep the callbacks from
 * repeating. Destroying only queues the node or component on the engine, so the object itself
 * outlives the call. World positions are pulled rather than pushed: writing a local field notifies
 * nobody, and the next World call finds the change by comparing it with what the cache was built
 * from.
 */
#include "platform/Node.h"

#include "platform/Engine.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace eng
{

// ---- Component -------------------------------------------------------------------------------

Component::~Component() = default;

// Needs the node pointer that Attach sets, so it cannot be used in a component's constructor.
Engine& Component::GetEngine() const
{
    return attachedNode->GetEngine();
}

bool Component::IsActiveAndEnabled() const
{
    return enabled && !destroyed && attachedNode->ActiveInHierarchy();
}

void Component::SetEnabled(bool value)
{
    if (enabled == value)
    {
        return;
    }
    // Stored before the call because Activate tests it. On an inactive node just the flag changes,
    // and OnEnable follows when the node becomes active.
    enabled = value;
    if (value)
    {
        attachedNode->Activate(*this);
    }
    else
    {
        attachedNode->Deactivate(*this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine)
{
    if (destroyed || !attachedNode->ActiveInHierarchy())
    {
        // As in game engines: a routine cannot start on an inactive object.
        return {};
    }
    // Passing this component as owner is what lets StopOwnedBy end the routine later.
    return GetEngine().routines.Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle)
{
    GetEngine().routines.Stop(handle);
}

void Component::StopAllRoutines()
{
    GetEngine().routines.StopOwnedBy(this);
}

// ---- Node ------------------------------------------------------------------------------------

Node::Node(Engine& hostEngine, std::string nodeName) : name(std::move(nodeName)), engine(hostEngine) {}

Node::~Node()
{
    // Children go first, so their components unregister while this node still exists. No OnDisable
    // or OnDestroy is called here; that is the work of NotifyDestroy.
    children.clear();
    for (auto& c : components)
    {
        engine.Unregister(*c);
    }
}

Node& Node::CreateChild(std::string childName)
{
    auto child = std::make_unique<Node>(engine, std::move(childName));
    child->parent = this;
    // Copied directly without callbacks, since a new node has no components yet. The returned
    // reference survives growth of the vector because nodes live on the heap.
    child->activeInHierarchy = activeInHierarchy;
    children.push_back(std::move(child));
    return *children.back();
}

void Node::SetParent(Node& newParent, bool worldPositionStays)
{
    assert(parent != nullptr && "the root has no parent to change");
    assert(!newParent.IsChildOf(*this) && &newParent != this);
    if (&newParent == parent)
    {
        SetAsLastSibling();
        return;
    }
    // The world pose must be read before the links change, as it depends on the old parent.
    Vec3 world = Position();
    Quat worldRotation = Rotation();
    auto& siblings = parent->children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
    // Ownership is taken out before the erase, which would otherwise delete this node.
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    parent = &newParent;
    worldCache.parent = nullptr; // worked out afresh under the new parent
    hierarchyStamp.fetch_add(1, std::memory_order_relaxed);
    newParent.children.push_back(std::move(self));
    // Otherwise the local values are kept and the node moves with its new parent. Scale is not
    // compensated in either case.
    if (worldPositionStays)
    {
        SetPosition(world);
        SetRotation(worldRotation);
    }
    // Comes after the pose is restored, so OnEnable and OnDisable see the final position.
    RefreshActive(newParent.activeInHierarchy);
    if (!activeInHierarchy)
    {
        engine.routines.StopInactive();
    }
}

int Node::SiblingIndex() const
{
    if (parent == nullptr)
    {
        return 0;
    }
    const auto& siblings = parent->children;
    for (std::size_t i = 0; i < siblings.size(); ++i)
    {
        if (siblings[i].get() == this)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Node::SetSiblingIndex(int index)
{
    if (parent == nullptr)
    {
        return;
    }
    auto& siblings = parent->children;
    int from = SiblingIndex();
    // An index beyond either end means that end.
    int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from == to)
    {
        return;
    }
    std::unique_ptr<Node> self = std::move(siblings[static_cast<std::size_t>(from)]);
    siblings.erase(siblings.begin() + from);
    // After the erase, `to` is already the final index: moving A to 2 in A B C D leaves B C D, and
    // inserting there gives B C A D.
    siblings.insert(siblings.begin() + to, std::move(self));
}

// Follows the first child with a matching name and does not go back: if two children share a name,
// the second one's subtree is not searched. Inactive nodes are found too.
Node* Node::Find(const std::string& path) const
{
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (const auto& child : children)
    {
        if (child->name == head)
        {
            return slash == std::string::npos ? child.get() : child->Find(path.substr(slash + 1));
        }
    }
    return nullptr;
}

// A node does not count as its own child, which is why SetParent checks for that separately.
bool Node::IsChildOf(const Node& ancestor) const
{
    for (const Node* p = parent; p != nullptr; p = p->parent)
    {
        if (p == &ancestor)
        {
            return true;
        }
    }
    return false;
}

void Node::SetActive(bool value)
{
    if (activeSelf == value)
    {
        return;
    }
    activeSelf = value;
    // Below an inactive parent only the node's own flag changes; the effective state stays off.
    RefreshActive(parent == nullptr || parent->activeInHierarchy);
    if (!value)
    {
        engine.routines.StopInactive();
    }
}

void Node::RefreshActive(bool parentActive)
{
    bool now = parentActive && activeSelf;
    // If the effective state is unchanged, nothing below can have changed either, so the walk
    // stops. A child switched off itself stays off when its parent is switched on, and its subtree
    // is skipped.
    if (now == activeInHierarchy)
    {
        return;
    }
    activeInHierarchy = now;
    // Components of this node first, then the subtree (as the hierarchy is walked when drawn).
    for (std::size_t i = 0; i < components.size(); ++i)
    {
        // Indexing tolerates a callback that adds components and so reallocates the vector. The
        // reference stays good because the component itself does not move.
        Component& c = *components[i];
        if (now)
        {
            Activate(c);
        }
        else
        {
            Deactivate(c);
        }
    }
    for (std::size_t i = 0; i < children.size(); ++i)
    {
        children[i]->RefreshActive(now);
    }
}

void Node::Activate(Component& c)
{
    if (c.destroyed || !activeInHierarchy)
    {
        return;
    }
    // Awake runs even on a disabled component, as long as its node is active. The flag is set
    // before the call, so a nested Activate cannot run it twice.
    if (!c.awoken)
    {
        c.awoken = true;
        c.Awake();
    }
    // Tested after Awake, which may itself have changed `enabled` or already made the component
    // live.
    if (c.enabled && !c.isLive)
    {
        c.isLive = true;
        c.OnEnable();
        if (!c.started)
        {
            engine.pendingStart.push_back(&c);
        }
    }
}

// A component that never became live gets no OnDisable.
void Node::Deactivate(Component& c)
{
    if (c.isLive)
    {
        c.isLive = false;
        c.OnDisable();
    }
}

void Node::Attach(std::unique_ptr<Component> component)
{
    Component& c = *component;
    // The order matters: OnAttach can already use the node, and the component is owned and
    // registered before Awake or OnEnable can run.
    c.attachedNode = this;
    components.push_back(std::move(component));
    c.OnAttach();
    engine.Register(c);
    Activate(c);
}

void Node::DestroyComponent(Component& component)
{
    if (component.destroyed)
    {
        return;
    }
    // OnDisable runs while the component still counts as present. Once `destroyed` is set,
    // GetComponent skips it and StartRoutine refuses, even from within OnDestroy.
    Deactivate(component);
    component.destroyed = true;
    engine.routines.StopOwnedBy(&component);
    component.OnDestroy();
    engine.Unregister(component);
    engine.pendingComponentDestroy.push_back(&component);
}

void Node::Destroy()
{
    // Repeated calls queue the node once, and the root cannot be destroyed.
    if (destroyPending || parent == nullptr)
    {
        return;
    }
    destroyPending = true;
    engine.pendingDestroy.push_back(this);
}

// Works from the leaves up, so a child's components are told before its parent's. Components
// already destroyed singly are skipped, and the event is raised once this node's own callbacks are
// done.
void Node::NotifyDestroy()
{
    for (auto& child : children)
    {
        child->NotifyDestroy();
    }
    for (auto& c : components)
    {
        if (!c->destroyed)
        {
            Deactivate(*c);
            c->destroyed = true;
            engine.routines.StopOwnedBy(c.get());
            c->OnDestroy();
            engine.Unregister(*c);
        }
    }
    engine.onNodeDestroyed.Raise(this);
}

// ---- Transform -------------------------------------------------------------------------------

Vec3 Node::TransformPoint(Vec3 p) const
{
    // Scale, then rotation, then translation, repeated at each ancestor. Walking the chain keeps
    // the skew that a rotated child gets under an unevenly scaled parent.
    Vec3 scaled{p.x * localScale.x, p.y * localScale.y, p.z * localScale.z};
    Vec3 inParent = localRotation * scaled + localPosition;
    return parent != nullptr ? parent->TransformPoint(inParent) : inParent;
}

// Undoes the steps of TransformPoint in reverse, starting from the outermost ancestor.
Vec3 Node::InverseTransformPoint(Vec3 world) const
{
    Vec3 inParent = parent != nullptr ? parent->InverseTransformPoint(world) : world;
    Vec3 unrotated = localRotation.Inverse() * (inParent - localPosition);
    // An axis scaled to zero has lost its coordinate, so dividing by 1 just avoids infinities.
    auto safe = [](float v) { return v != 0.0f ? v : 1.0f; };
    return {unrotated.x / safe(localScale.x), unrotated.y / safe(localScale.y), unrotated.z / safe(localScale.z)};
}

Node::ReadOnlyTransforms::ReadOnlyTransforms() : outermost(readOnlyScope == 0)
{
    if (outermost)
    {
        // Nested scopes share the outermost number. Each new outermost scope on a thread takes a
        // fresh one, so its earlier checks no longer match.
        readOnlyScope = ++readOnlyScopes;
    }
}

Node::ReadOnlyTransforms::~ReadOnlyTransforms()
{
    if (outermost)
    {
        readOnlyScope = 0;
    }
}

namespace
{

// Whether two transform values are the same to the bit, a 32-bit word at a time, folded into one
// test so a check of the three costs a handful of loads instead of byte compares.
template <class Value> inline std::uint32_t BitsDiffer(const Value& a, const Value& b)
{
    // Comparing bits means 0.0 and -0.0 differ, while an unchanged NaN counts as equal and does
    // not force a refresh at each look-up.
    static_assert(sizeof(Value) % 4 == 0 && sizeof(Value) <= 16);
    constexpr std::size_t WORDS = sizeof(Value) / 4;
    std::uint32_t wa[WORDS];
    std::uint32_t wb[WORDS];
    std::memcpy(wa, &a, sizeof(Value));
    std::memcpy(wb, &b, sizeof(Value));
    std::uint32_t differ = 0;
    for (std::size_t i = 0; i < WORDS; ++i)
    {
        differ |= wa[i] ^ wb[i];
    }
    return differ;
}

} // namespace

const Node::WorldTransform& Node::World() const
{
    // Called a few hundred times a frame, mostly on transforms that have not moved: the check is
    // kept lean and the working out is out of line.
    WorldTransform& cache = worldCache;
    const std::uint64_t scope = readOnlyScope;
    if (scope != 0 && cache.checkedIn == scope)
    {
        return cache; // checked (and so worked out) once in this read-only scope
    }
    cache.checkedIn = scope;
    // Recursion brings the ancestors up to date first. If a grandparent moved, its stamp rises,
    // the parent sees that and takes a new stamp, and this node then finds its parentStamp out of
    // date.
    const WorldTransform* up = parent != nullptr ? &parent->World() : nullptr;
    const std::uint64_t parentStamp = up != nullptr ? up->stamp : 0;
    if (cache.stamp != 0 && cache.parent == parent && cache.parentStamp == parentStamp &&
        (BitsDiffer(cache.localPosition, localPosition) | BitsDiffer(cache.localRotation, localRotation) |
         BitsDiffer(cache.localScale, localScale)) == 0)
    {
        return cache;
    }
    return Refresh(up);
}

const Node::WorldTransform& Node::Refresh(const WorldTransform* up) const
{
    WorldTransform& cache = worldCache;
    cache.localPosition = localPosition;
    cache.localRotation = localRotation;
    cache.localScale = localScale;
    cache.parent = parent;
    cache.parentStamp = up != nullptr ? up->stamp : 0;
    // Raised only here, so the first result has stamp 1 and 0 keeps meaning never worked out.
    ++cache.stamp;
    if (up == nullptr)
    {
        cache.position = localPosition;
        cache.rotation = localRotation;
        cache.lossyScale = localScale;
        return cache;
    }
    // Goes through the full chain because the parent's position, rotation and lossyScale alone
    // cannot express skew. The scale below is a plain product per axis: 2 under 3 gives 6,
    // whatever the rotation between them.
    cache.position = parent->TransformPoint(localPosition);
    cache.rotation = up->rotation * localRotation;
    cache.lossyScale = {up->lossyScale.x * localScale.x, up->lossyScale.y * localScale.y,
                        up->lossyScale.z * localScale.z};
    return cache;
}

void Node::SetPosition(Vec3 world)
{
    localPosition = parent != nullptr ? parent->InverseTransformPoint(world) : world;
}

void Node::SetRotation(Quat world)
{
    // Solves parent * local = world for the local rotation.
    localRotation = parent != nullptr ? parent->Rotation().Inverse() * world : world;
}

void Node::LookAt(Vec3 worldPoint)
{
    // A point at the node's own position gives a zero direction, for which LookRotation returns
    // the identity.
    SetRotation(Quat::LookRotation(worldPoint - Position()));
}

} // namespace eng
