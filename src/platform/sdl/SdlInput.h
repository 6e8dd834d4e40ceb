#pragma once
// SDL events to the engine: the left mouse button and touches become pointer events at screen
// pixels (origin bottom-left, high-DPI aware), keys become the engine's keys, and the window's
// focus, minimising and the app's background events become the engine's focus and pause events.
// Touches that SDL also reports as a mouse are taken once, as touches.

#include "platform/Math.h"
#include "platform/ui/Input.h"

#include <SDL.h>
#include <map>

namespace eng
{

class Engine;

class SdlInput
{
public:
    static constexpr int MOUSE_POINTER = -1;

    // `pixelsPerPoint`: output pixels per window coordinate on each axis; `outputSize` in pixels.
    void Handle(const SDL_Event& event, Engine& engine, Vec2 pixelsPerPoint, Vec2 outputSize);

    bool QuitRequested() const { return quit; }
    bool Minimized() const { return minimized; }
    bool Focused() const { return focused; }

    static Key KeyFor(SDL_Keycode key);

private:
    void HandleWindow(const SDL_WindowEvent& event, Engine& engine);
    void SetFocus(Engine& engine, bool value);
    int FingerPointer(SDL_FingerID finger, bool release);

    std::map<SDL_FingerID, int> fingers;
    bool quit = false;
    bool minimized = false;
    bool focused = true;
};

} // namespace eng
