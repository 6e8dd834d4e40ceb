#pragma once
// Frame time as the game reads it. Only the frame loop (Engine) writes it.

#include <cstdint>

namespace eng
{

struct Time
{
    float deltaTime = 0.0f;              // scaled seconds since the previous frame
    float unscaledDeltaTime = 0.0f;      // real seconds since the previous frame
    float timeScale = 1.0f;              // factor from real to game time; 0 pauses game time
    double time = 0.0;                   // scaled seconds since start, at the start of this frame
    double unscaledTime = 0.0;           // real seconds since start
    std::uint64_t frameCount = 0;        // frames run so far, this one included
    float fixedDeltaTime = 1.0f / 50.0f; // physics step, in scaled seconds
};

} // namespace eng
