/*
 * Collects key changes in a queue and turns them into held, down and up flags once per frame, when
 * the engine runs the callback registered by the constructor. That callback captures this object,
 * which must therefore outlive its use.
 */
#include "platform/ui/Input.h"

#include "platform/Engine.h"

#include <algorithm>

namespace eng
{

Input::Input(Engine& engine)
{
    engine.inputPhase.push_back([this] { Update(); });
}

void Input::QueueReleaseAll()
{
    // Starts at 1 to skip Key::None; Update ignores releases of keys that are not held.
    for (std::size_t i = 1; i < COUNT; ++i)
    {
        queue.push_back({static_cast<Key>(i), false});
    }
}

bool Input::AnyKey() const
{
    return std::find(held.begin(), held.end(), true) != held.end();
}

bool Input::AnyKeyDown() const
{
    return std::find(down.begin(), down.end(), true) != down.end();
}

void Input::Update()
{
    down.fill(false);
    up.fill(false);
    std::vector<Change> batch;
    batch.swap(queue);
    for (const Change& change : batch)
    {
        if (!Valid(change.key))
        {
            continue;
        }
        std::size_t i = Index(change.key);
        // A repeated press of a held key changes nothing, so it raises no second Down.
        if (change.pressed && !held[i])
        {
            held[i] = true;
            down[i] = true;
        }
        else if (!change.pressed && held[i])
        {
            held[i] = false;
            up[i] = true;
        }
    }
}

} // namespace eng
