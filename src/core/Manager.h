#pragma once
// The manager convention: a manager is a component of which one instance exists per scene. The
// first one created takes the class-wide `instance` slot; a second one destroys its own node at
// once and does nothing else. Destroying the manager clears the slot, so a test that builds and
// tears down a scene leaves nothing behind.

#include "platform/Node.h"

namespace game
{

template <typename T>
class Manager : public eng::Component
{
public:
    static inline T* instance = nullptr;

    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    // False for a duplicate, whose node is on its way out.
    bool OwnsInstance() const { return instance == static_cast<const T*>(this); }

protected:
    Manager()
    {
        if (instance == nullptr)
        {
            instance = static_cast<T*>(this);
        }
    }
    ~Manager() override
    {
        if (instance == static_cast<T*>(this))
        {
            instance = nullptr;
        }
    }
    void Awake() override
    {
        if (!OwnsInstance())
        {
            GetNode().Destroy();
        }
    }
};

} // namespace game
