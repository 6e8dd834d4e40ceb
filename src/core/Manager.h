#pragma once
// The manager convention: a manager is a component of which one instance exists per scene. The
// first one added to a node takes the class-wide slot; a second one destroys its own
// node at once and does nothing else. Destroying the manager clears the slot, so a test that builds
// and tears down a scene leaves nothing behind.
//
// Callers reach a manager the scene always has through Get(), and one that may be missing (a test
// scene built without it, a scene being torn down) through TryGet().

#include "platform/Node.h"

#include <cassert>

namespace game
{

template <typename T> class Manager : public eng::Component
{
public:
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    // The scene's manager, which must exist.
    static T& Get()
    {
        assert(instance != nullptr && "a manager the scene must have is missing");
        return *instance;
    }
    // The scene's manager, or null where there is none.
    static T* TryGet() { return instance; }

    // False for a duplicate, whose node is on its way out.
    bool OwnsInstance() const { return owner == this; }

protected:
    Manager() = default;
    ~Manager() override
    {
        // Compared as the base part: the derived part is gone by now, so no cast to it is made.
        if (owner == this)
        {
            owner = nullptr;
            instance = nullptr;
        }
    }
    // The slot is taken once the manager is fully built: a cast to the derived class made in the
    // base constructor would point at an object that does not exist yet.
    void OnAttach() override
    {
        if (owner == nullptr)
        {
            owner = this;
            instance = static_cast<T*>(this);
        }
    }
    void Awake() override
    {
        if (!OwnsInstance())
        {
            GetNode().Destroy();
        }
    }

private:
    static inline T* instance = nullptr;
    static inline const Manager* owner = nullptr;
};

} // namespace game
