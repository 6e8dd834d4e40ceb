#pragma once
// Scene nodes and their components. A node has a name, a tag, a layer, an active flag, a parent
// and ordered children, a 3D transform, and components that give it behaviour. The Engine owns
// the root; every node owns its children and its components.

#include "platform/Math.h"
#include "platform/Routine.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace eng
{

class Engine;
class Node;

// Behaviour attached to a node. Life cycle, as game engines have it:
//   Awake      once, when the node is first active in the hierarchy (at once if it already is);
//   OnEnable   each time it becomes enabled with its node active in the hierarchy;
//   Start      once, at the start of the first frame in which it is enabled and active;
//   Update     every frame while enabled and active, only for components that ask for it;
//   OnDisable  each time it stops being enabled and active;
//   OnDestroy  once, when it or its node is destroyed (after OnDisable).
class Component
{
public:
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Node& GetNode() const { return *attachedNode; }
    Engine& GetEngine() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;

    // Routines owned by this component; they end when its node is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

protected:
    Component() = default;
    // Once, when the fully built component is added to its node, before anything else runs on it.
    virtual void OnAttach() {}
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Subclasses that need Update() every frame call this in their constructor.
    void ReceiveUpdates() { wantsUpdate = true; }

private:
    friend class Node;
    friend class Engine;
    Node* attachedNode = nullptr;
    bool enabled = true;
    bool wantsUpdate = false;
    bool awoken = false;
    bool started = false;
    bool isLive = false; // OnEnable ran and OnDisable has not since
    bool destroyed = false;
};

class Node
{
public:
    Node(Engine& engine, std::string name);
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    Engine& GetEngine() const { return engine; }

    std::string name;
    std::string tag;
    int layer = 0; // 0..31; a layer mask bit is 1 << layer

    // Hierarchy. Children are kept in draw order.
    Node* Parent() const { return parent; }
    const std::vector<std::unique_ptr<Node>>& Children() const { return children; }
    std::size_t ChildCount() const { return children.size(); }
    Node& Child(std::size_t i) const { return *children[i]; }
    Node& CreateChild(std::string childName);
    // Moves this node under `newParent` (last). Keeps the world position when asked.
    void SetParent(Node& newParent, bool worldPositionStays = false);
    // Changes whenever any node anywhere changes parent: lets a cache of depths know it is stale.
    static std::uint64_t HierarchyStamp() { return hierarchyStamp.load(std::memory_order_relaxed); }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(parent ? parent->children.size() : 0) - 1); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // Child by name, or by a path of names separated by '/'; null when absent.
    Node* Find(const std::string& path) const;
    bool IsChildOf(const Node& ancestor) const;

    // Active flags.
    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool value);

    // Transform.
    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale = Vec3::One();
    // World position, rotation and scale are kept between calls (see WorldTransform below).
    Vec3 Position() const { return World().position; }
    void SetPosition(Vec3 world);
    Quat Rotation() const { return World().rotation; }
    void SetRotation(Quat world);
    Vec3 LossyScale() const { return World().lossyScale; }
    // Changes whenever the world transform above does (never 0): lets a figure worked out from the
    // world transform be kept until it does.
    std::uint64_t WorldStamp() const { return World().stamp; }

    // While one of these lives (on this thread), no transform is written: a look-up that has
    // checked a node's world transform once keeps it for the rest of the scope instead of checking
    // the parent chain again. The physics holds one over its queries and its bounds pass, which
    // only read. The figures are the same either way; only the checking is saved.
    class ReadOnlyTransforms
    {
    public:
        ReadOnlyTransforms();
        ~ReadOnlyTransforms();
        ReadOnlyTransforms(const ReadOnlyTransforms&) = delete;
        ReadOnlyTransforms& operator=(const ReadOnlyTransforms&) = delete;

    private:
        bool outermost;
    };
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }
    void LookAt(Vec3 worldPoint);

    // Components.
    template <typename T, typename... Args> T& AddComponent(Args&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    template <typename T> T* GetComponent() const
    {
        for (const auto& c : components)
        {
            if (auto* t = CastComponent<T>(c.get()); t != nullptr && !c->destroyed)
            {
                return t;
            }
        }
        return nullptr;
    }
    // dynamic_cast<T*>, with its answer remembered for each component type: libstdc++ compares type
    // names with strcmp at every step of a cast, which made the look-ups of a busy frame its dearest
    // part. Whether a type derives from T, and where the T lies inside it, never change, so the
    // answer is the same.
    template <typename T> static T* CastComponent(Component* c)
    {
        struct Known
        {
            const std::type_info* type;
            std::ptrdiff_t offset; // from the Component to the T inside it
            bool isT;
        };
        thread_local std::vector<Known> known;
        const std::type_info* type = &typeid(*c);
        for (const Known& k : known)
        {
            if (k.type == type)
            {
                return k.isT ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + k.offset) : nullptr;
            }
        }
        T* t = dynamic_cast<T*>(c);
        const std::ptrdiff_t offset = t != nullptr ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0;
        known.push_back({type, offset, t != nullptr});
        return t;
    }
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !activeInHierarchy)
        {
            return nullptr;
        }
        if (T* t = GetComponent<T>())
        {
            return t;
        }
        for (const auto& child : children)
        {
            if (T* t = child->GetComponentInChildren<T>(includeInactive))
            {
                return t;
            }
        }
        return nullptr;
    }
    template <typename T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const
    {
        if (!includeInactive && !activeInHierarchy)
        {
            return;
        }
        for (const auto& c : components)
        {
            if (auto* t = CastComponent<T>(c.get()); t != nullptr && !c->destroyed)
            {
                out.push_back(t);
            }
        }
        for (const auto& child : children)
        {
            child->GetComponentsInChildren(out, includeInactive);
        }
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
    // Removes the component at the end of the frame.
    void DestroyComponent(Component& component);

    // Destroys this node and its subtree at the end of the frame.
    void Destroy();
    bool IsDestroyed() const { return destroyPending; }

private:
    friend class Engine;
    friend class Component;
    void Attach(std::unique_ptr<Component> component);
    void RefreshActive(bool parentActive);
    void Activate(Component& c);
    void Deactivate(Component& c);
    void NotifyDestroy();

    // The world transform as last worked out, with what it was worked out from: this node's local
    // position, rotation and scale and its parent's stamp. A look-up first brings the parent's up
    // to date, then keeps this one if none of those changed, so a node moved in any way at all
    // (its fields written, a tween, the physics, a new parent, any ancestor moved) is worked out
    // afresh, and nothing else is. Each fresh result takes a new stamp, which tells the children.
    // The figures are the ones the parent chain gives step by step, to the last bit.
    struct WorldTransform
    {
        Vec3 localPosition;
        Quat localRotation;
        Vec3 localScale;
        const Node* parent = nullptr;
        std::uint64_t parentStamp = 0;
        std::uint64_t stamp = 0;     // 0: never worked out
        std::uint64_t checkedIn = 0; // the read-only scope it was last checked in
        Vec3 position;
        Quat rotation;
        Vec3 lossyScale;
    };
    const WorldTransform& World() const;
    // Works this node's world transform out afresh from its parent's (`up`, null at the root).
    [[gnu::noinline, gnu::cold]] const WorldTransform& Refresh(const WorldTransform* up) const;

    static inline std::atomic<std::uint64_t> hierarchyStamp{1};
    static inline thread_local std::uint64_t readOnlyScope = 0; // 0: none open
    static inline thread_local std::uint64_t readOnlyScopes = 0;
    Engine& engine;
    Node* parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;
    std::vector<std::unique_ptr<Component>> components;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool destroyPending = false;
    mutable WorldTransform worldCache;
};

} // namespace eng
