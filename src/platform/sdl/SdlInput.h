#pragma once
// SDL events to the engine: the left mouse button and touches become pointer events at screen
// pixels (origin bottom-left, high-DPI aware), keys become the engine's keys, and the window's
// focus, minimising and the app's background events become the engine's focus and pause events.
// Touches that SDL also reports as a mouse are taken once, as touches. In a letterboxed window the
// screen is the canvas: positions count from its bottom-left, a press on the bars beside it is
// dropped (it hits nothing), and a press that began on the canvas follows the pointer clamped to
// the canvas's edge until it is released.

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

    // `pixelsPerPoint`: output pixels per window coordinate on each axis; `outputSize` in pixels;
    // `canvas`: the part of the output (pixels, origin top-left) that is the engine's screen.
    void Handle(const SDL_Event& event, Engine& engine, Vec2 pixelsPerPoint, Vec2 outputSize, SDL_Rect canvas);
    // The whole output is the screen.
    void Handle(const SDL_Event& event, Engine& engine, Vec2 pixelsPerPoint, Vec2 outputSize);

    bool QuitRequested() const { return quit; }
    bool Minimized() const { return minimized; }
    bool Focused() const { return focused; }

    static Key KeyFor(SDL_Keycode key);

private:
    void HandleWindow(const SDL_WindowEvent& event, Engine& engine);
    void SetFocus(Engine& engine, bool value);
    int FingerPointer(SDL_FingerID finger, bool release);
    // Output pixels (y down) to screen pixels of the canvas (y up), pulled onto the canvas when
    // `clamp` is set.
    static Vec2 ToScreen(Vec2 output, const SDL_Rect& canvas, bool clamp);
    static bool OnCanvas(Vec2 output, const SDL_Rect& canvas);
    void MouseMotion(Engine& engine, Vec2 output, const SDL_Rect& canvas);

    std::map<SDL_FingerID, int> fingers; // fingers pressed on the canvas
    bool mousePressed = false;           // the left button went down on the canvas
    bool mouseOffCanvas = false;         // the mouse hovers over a bar (its leave is sent)
    bool quit = false;
    bool minimized = false;
    bool focused = true;
};

} // namespace eng
