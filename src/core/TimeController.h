#pragma once
// Development tool: changes the game speed from the keyboard. A slows down, S speeds up, D resets.

#include "platform/Engine.h"

namespace game
{

class TimeController : public eng::Component
{
public:
    float difference = 0.01f; // time-scale change per frame while a key is held

    TimeController() { ReceiveUpdates(); }

protected:
    void Update() override
    {
        eng::Engine& engine = GetEngine();
        float& scale = engine.time.timeScale;
        if (engine.input.GetKey(eng::Key::A))
        {
            scale = std::max(0.0f, scale - difference);
        }
        if (engine.input.GetKey(eng::Key::S))
        {
            scale += difference;
        }
        if (engine.input.GetKey(eng::Key::D))
        {
            scale = 1.0f;
        }
    }
};

} // namespace game
