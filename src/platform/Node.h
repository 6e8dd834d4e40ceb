#pragma once
// Scene nodes and their components. A node has a name, a tag, a layer, an active flag, a parent
// and ordered children, a 3D transform, and components that give it behaviour. The Engine owns
// the root; every node owns its children and its components.

#include "platform/Math.h"
#include "platform/Routine.h"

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
    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Quat Rotation() const;
    void SetRotation(Quat world);
    Vec3 LossyScale() const;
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
    // dynamic_cast<T*>, with the types known not to be a T remembered: libstdc++ compares type names
    // with strcmp at every step of a failed cast, which made the look-ups of a busy frame (most of
    // them misses) its dearest part. Whether a type derives from T never changes, so the answer is
    // the same.
    template <typename T> static T* CastComponent(Component* c)
    {
        thread_local std::vector<const std::type_info*> notT;
        const std::type_info* type = &typeid(*c);
        for (const std::type_info* known : notT)
        {
            if (known == type)
            {
                return nullptr;
            }
        }
        T* t = dynamic_cast<T*>(c);
        if (t == nullptr)
        {
            notT.push_back(type);
        }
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

    Engine& engine;
    Node* parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;
    std::vector<std::unique_ptr<Component>> components;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool destroyPending = false;
};

} // namespace eng
