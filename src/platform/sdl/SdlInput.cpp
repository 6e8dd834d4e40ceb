/*
 * Translates SDL events into the engine's queued pointer and key input, and into focus, pause and
 * quit state. Mouse and finger positions are first brought to output pixels, then tested against
 * the canvas and turned into canvas coordinates with y up. A press has to start on the canvas, but
 * once begun it is followed beyond the edge with its position clamped. Losing focus drops all held
 * input, so later motion or release events of those presses are ignored.
 */
#include "platform/sdl/SdlInput.h"

#include "platform/Engine.h"

#include <algorithm>

namespace eng
{

namespace
{
struct KeyPair
{
    SDL_Keycode sdl;
    Key key;
};

// Keys outside the contiguous letter, digit and function key ranges; the Android back button
// shares Escape with the keyboard.
constexpr KeyPair NAMED_KEYS[] = {
    {SDLK_UP, Key::UpArrow},        {SDLK_DOWN, Key::DownArrow},      {SDLK_LEFT, Key::LeftArrow},
    {SDLK_RIGHT, Key::RightArrow},  {SDLK_SPACE, Key::Space},         {SDLK_ESCAPE, Key::Escape},
    {SDLK_RETURN, Key::Return},     {SDLK_BACKSPACE, Key::Backspace}, {SDLK_TAB, Key::Tab},
    {SDLK_DELETE, Key::Delete},     {SDLK_LSHIFT, Key::LeftShift},    {SDLK_RSHIFT, Key::RightShift},
    {SDLK_LCTRL, Key::LeftControl}, {SDLK_RCTRL, Key::RightControl},  {SDLK_LALT, Key::LeftAlt},
    {SDLK_RALT, Key::RightAlt},     {SDLK_KP_9, Key::Keypad9},        {SDLK_PAGEUP, Key::PageUp},
    {SDLK_PAGEDOWN, Key::PageDown}, {SDLK_AC_BACK, Key::Escape},
};
} // namespace

Key SdlInput::KeyFor(SDL_Keycode key)
{
    if (key >= SDLK_a && key <= SDLK_z)
    {
        // Relies on Key listing its letters consecutively, as SDL does: SDLK_c is 2 past SDLK_a,
        // giving Key::A + 2. The digit and function key ranges below need the same.
        return static_cast<Key>(static_cast<int>(Key::A) + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9)
    {
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12)
    {
        return static_cast<Key>(static_cast<int>(Key::F1) + (key - SDLK_F1));
    }
    for (const KeyPair& pair : NAMED_KEYS)
    {
        if (pair.sdl == key)
        {
            return pair.key;
        }
    }
    return Key::None;
}

// Gives a finger a small pointer number that it keeps until released. With fingers 0 and 1 down,
// lifting the first frees 0, and the next finger to land gets 0 while the other stays 1. On
// release the number is still returned, so the caller can queue the up event with it.
int SdlInput::FingerPointer(SDL_FingerID finger, bool release)
{
    auto it = fingers.find(finger);
    int id = 0;
    if (it != fingers.end())
    {
        id = it->second;
    }
    else
    {
        // The lowest free number, so the first finger down is pointer 0 as on a phone.
        while (true)
        {
            bool used = false;
            for (const auto& [_, other] : fingers)
            {
                used = used || other == id;
            }
            if (!used)
            {
                break;
            }
            ++id;
        }
        fingers[finger] = id;
    }
    if (release)
    {
        fingers.erase(finger);
    }
    return id;
}

void SdlInput::SetFocus(Engine& engine, bool value)
{
    // Minimizing can report a focus loss as well, and going to the background may do so too; only
    // the first change queues the releases and tells the engine.
    if (value == focused)
    {
        return;
    }
    focused = value;
    if (!value)
    {
        // Releases would never arrive while the window is away.
        engine.pointer.QueueLeaveAll();
        engine.input.QueueReleaseAll();
        fingers.clear();
        mousePressed = false;
    }
    engine.SetFocus(value);
}

void SdlInput::HandleWindow(const SDL_WindowEvent& event, Engine& engine)
{
    switch (event.event)
    {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        SetFocus(engine, true);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        SetFocus(engine, false);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        // Set apart from focus, because SetFocus returns early if the focus was already lost.
        minimized = true;
        SetFocus(engine, false);
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        // Focus is not restored here; that waits for the focus gained event.
        minimized = false;
        break;
    case SDL_WINDOWEVENT_LEAVE:
        engine.pointer.QueueLeave(MOUSE_POINTER);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        quit = true;
        break;
    default:
        break;
    }
}

Vec2 SdlInput::ToScreen(Vec2 output, const SDL_Rect& canvas, bool clamp)
{
    // Measures up from the canvas's bottom edge: with a canvas at (100, 50) sized 800 x 600,
    // output (300, 150) becomes (200, 650 - 150) = (200, 500).
    Vec2 p{output.x - static_cast<float>(canvas.x), static_cast<float>(canvas.y + canvas.h) - output.y};
    if (clamp)
    {
        p.x = std::clamp(p.x, 0.0f, static_cast<float>(canvas.w));
        p.y = std::clamp(p.y, 0.0f, static_cast<float>(canvas.h));
    }
    return p;
}

bool SdlInput::OnCanvas(Vec2 output, const SDL_Rect& canvas)
{
    // Both edges count as inside, matching the 0 to w and 0 to h range that ToScreen clamps to.
    return output.x >= static_cast<float>(canvas.x) && output.x <= static_cast<float>(canvas.x + canvas.w) &&
           output.y >= static_cast<float>(canvas.y) && output.y <= static_cast<float>(canvas.y + canvas.h);
}

void SdlInput::MouseMotion(Engine& engine, Vec2 output, const SDL_Rect& canvas)
{
    // A drag keeps reporting moves at the nearest canvas edge instead of leaving, so it survives
    // straying outside.
    if (mousePressed)
    {
        engine.pointer.QueueMove(MOUSE_POINTER, ToScreen(output, canvas, true));
        return;
    }
    if (OnCanvas(output, canvas))
    {
        mouseOffCanvas = false;
        engine.pointer.QueueMove(MOUSE_POINTER, ToScreen(output, canvas, false));
    }
    else if (!mouseOffCanvas)
    {
        // The flag lets one leave through per exit, however many motion events follow outside the
        // canvas.
        mouseOffCanvas = true;
        engine.pointer.QueueLeave(MOUSE_POINTER);
    }
}

void SdlInput::Handle(const SDL_Event& event, Engine& engine, Vec2 pixelsPerPoint, Vec2 outputSize)
{
    Handle(event, engine, pixelsPerPoint, outputSize,
           SDL_Rect{0, 0, static_cast<int>(outputSize.x), static_cast<int>(outputSize.y)});
}

void SdlInput::Handle(const SDL_Event& event, Engine& engine, Vec2 pixelsPerPoint, Vec2 outputSize, SDL_Rect canvas)
{
    // Output pixels, y down.
    auto mouseAt = [&](int x, int y) {
        // SDL gives mouse positions in window points, which differ from output pixels on
        // high-density displays: at 2 pixels per point, x = 150 becomes 300.
        return Vec2{static_cast<float>(x) * pixelsPerPoint.x, static_cast<float>(y) * pixelsPerPoint.y};
    };
    // SDL gives finger positions as fractions of the window, so 0.5 on an output 1920 wide is 960.
    auto fingerAt = [&](const SDL_TouchFingerEvent& f) { return Vec2{f.x * outputSize.x, f.y * outputSize.y}; };
    switch (event.type)
    {
    case SDL_QUIT:
        quit = true;
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        engine.onApplicationPause.Raise(true);
        SetFocus(engine, false);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        engine.onApplicationPause.Raise(false);
        SetFocus(engine, true);
        break;
    case SDL_WINDOWEVENT:
        HandleWindow(event.window, engine);
        break;
    case SDL_MOUSEBUTTONDOWN:
        // SDL can also synthesize mouse events from touches; skipping them keeps one finger from
        // acting as two pointers.
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
        {
            const Vec2 p = mouseAt(event.button.x, event.button.y);
            if (OnCanvas(p, canvas))
            {
                mousePressed = true;
                engine.pointer.QueueDown(MOUSE_POINTER, ToScreen(p, canvas, false));
            }
        }
        break;
    case SDL_MOUSEBUTTONUP:
        // An up needs a down that was queued earlier: presses begun off the canvas, or dropped by
        // a focus loss, end silently.
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT && mousePressed)
        {
            mousePressed = false;
            engine.pointer.QueueUp(MOUSE_POINTER, ToScreen(mouseAt(event.button.x, event.button.y), canvas, true));
        }
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID)
        {
            MouseMotion(engine, mouseAt(event.motion.x, event.motion.y), canvas);
        }
        break;
    case SDL_FINGERDOWN:
        if (const Vec2 p = fingerAt(event.tfinger); OnCanvas(p, canvas))
        {
            engine.pointer.QueueDown(FingerPointer(event.tfinger.fingerId, false), ToScreen(p, canvas, false));
        }
        break;
    case SDL_FINGERMOTION:
        // Checked first because FingerPointer would otherwise hand a new number to a finger that
        // landed off the canvas or was forgotten on focus loss.
        if (fingers.count(event.tfinger.fingerId) != 0)
        {
            engine.pointer.QueueMove(FingerPointer(event.tfinger.fingerId, false),
                                     ToScreen(fingerAt(event.tfinger), canvas, true));
        }
        break;
    case SDL_FINGERUP:
        if (fingers.count(event.tfinger.fingerId) != 0)
        {
            // Passing true frees the number for the next finger.
            engine.pointer.QueueUp(FingerPointer(event.tfinger.fingerId, true),
                                   ToScreen(fingerAt(event.tfinger), canvas, true));
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Auto-repeat is skipped, so a held key queues a single down.
        if (event.key.repeat == 0)
        {
            Key key = KeyFor(event.key.keysym.sym);
            if (key != Key::None)
            {
                event.type == SDL_KEYDOWN ? engine.input.QueueKeyDown(key) : engine.input.QueueKeyUp(key);
            }
        }
        break;
    default:
        break;
    }
}

} // namespace eng
