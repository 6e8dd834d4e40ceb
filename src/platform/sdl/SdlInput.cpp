#include "platform/sdl/SdlInput.h"

#include "platform/Engine.h"

namespace eng
{

namespace
{
struct KeyPair
{
    SDL_Keycode sdl;
    Key key;
};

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
        minimized = true;
        SetFocus(engine, false);
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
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

void SdlInput::Handle(const SDL_Event& event, Engine& engine, Vec2 pixelsPerPoint, Vec2 outputSize)
{
    auto mouseAt = [&](int x, int y) {
        return Vec2{static_cast<float>(x) * pixelsPerPoint.x, outputSize.y - static_cast<float>(y) * pixelsPerPoint.y};
    };
    auto fingerAt = [&](const SDL_TouchFingerEvent& f) {
        return Vec2{f.x * outputSize.x, (1.0f - f.y) * outputSize.y};
    };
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
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
        {
            Vec2 p = mouseAt(event.button.x, event.button.y);
            if (event.type == SDL_MOUSEBUTTONDOWN)
            {
                engine.pointer.QueueDown(MOUSE_POINTER, p);
            }
            else
            {
                engine.pointer.QueueUp(MOUSE_POINTER, p);
            }
        }
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID)
        {
            engine.pointer.QueueMove(MOUSE_POINTER, mouseAt(event.motion.x, event.motion.y));
        }
        break;
    case SDL_FINGERDOWN:
        engine.pointer.QueueDown(FingerPointer(event.tfinger.fingerId, false), fingerAt(event.tfinger));
        break;
    case SDL_FINGERMOTION:
        engine.pointer.QueueMove(FingerPointer(event.tfinger.fingerId, false), fingerAt(event.tfinger));
        break;
    case SDL_FINGERUP:
        engine.pointer.QueueUp(FingerPointer(event.tfinger.fingerId, true), fingerAt(event.tfinger));
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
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
