/*
 * Feeds hand-built SDL events to SdlInput and checks what the engine sees afterwards. The fixture
 * holds one engine, one input object and an output size; Send passes an event to Handle together
 * with these, while Button and Window build the events. Pointer and key results are read after
 * RunFrames, whereas focus changes and the minimised and quit flags are read straight after
 * Handle. The letterbox case bypasses Send because it also has to pass a canvas rectangle.
 */
#include "platform/sdl/SdlInput.h"

#include "platform/Engine.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{

// GoogleTest builds a fresh fixture for each TEST_F, so no press, finger or focus record carries
// over from one test to the next.
struct SdlInputTest : ::testing::Test
{
    eng::Engine engine;
    eng::SdlInput input;
    eng::Vec2 output{540.0f, 960.0f};
    std::vector<bool> focus;
    // The callback writes to focus through this. Members are destroyed in reverse order, so the
    // subscription goes before the list and the engine.
    eng::Subscription focusSubscription = engine.onApplicationFocus.Subscribe([this](bool f) { focus.push_back(f); });

    void Send(const SDL_Event& e, eng::Vec2 perPoint = {1.0f, 1.0f}) { input.Handle(e, engine, perPoint, output); }

    SDL_Event Button(Uint32 type, int x, int y, Uint32 which = 0)
    {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        return e;
    }

    SDL_Event Window(Uint8 what)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
};

// Window coordinates (y down, points) become screen pixels (y up), scaled on high-DPI screens.
TEST_F(SdlInputTest, TheMouseBecomesAPointerAtScreenPixels)
{
    // With 2 pixels to the point, x is 100 * 2 = 200. The y of 200 * 2 = 400 counts from the top,
    // so it becomes 960 - 400 = 560 from the bottom.
    Send(Button(SDL_MOUSEBUTTONDOWN, 100, 200), {2.0f, 2.0f});
    engine.RunFrames(1);
    const eng::PointerEventData* mouse = engine.pointer.Pointer(eng::SdlInput::MOUSE_POINTER);
    ASSERT_NE(mouse, nullptr);
    EXPECT_TRUE(mouse->pressed);
    EXPECT_EQ(mouse->position, (eng::Vec2{200.0f, 960.0f - 400.0f}));
}

// SDL repeats touches as mouse events; only the touch counts, so a tap is not taken twice.
TEST_F(SdlInputTest, TouchesAreNotDoubledAsTheMouse)
{
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 77;
    // Finger coordinates are fractions of the output: 0.5 * 540 = 270 across, and 0.25 * 960 = 240
    // down, which is 720 from the bottom.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    Send(finger);
    // The same spot again, 270 and 240, marked by SDL_TOUCH_MOUSEID as a mouse event that SDL made
    // from a touch.
    Send(Button(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_TOUCH_MOUSEID));
    engine.RunFrames(1);
    EXPECT_EQ(engine.pointer.Pointer(eng::SdlInput::MOUSE_POINTER), nullptr);
    // The first finger is found as pointer 0, not under SDL's finger id 77.
    const eng::PointerEventData* touch = engine.pointer.Pointer(0);
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch->position, (eng::Vec2{270.0f, 720.0f}));
}

// In a letterboxed window the screen is the canvas between the bars: positions count from its
// bottom-left, presses on the bars are dropped, and a press begun on the canvas is held to its edge.
TEST_F(SdlInputTest, ALetterboxedCanvasTakesThePointerAndTheBarsDropIt)
{
    output = {800.0f, 700.0f};
    // The canvas covers x 137 to 662 of the 800 pixel wide output and its full height, which
    // leaves bars of 137 and 138 pixels.
    const SDL_Rect canvas{137, 0, 525, 700};
    auto send = [&](const SDL_Event& e) { input.Handle(e, engine, {1.0f, 1.0f}, output, canvas); };
    auto mouse = [&] { return engine.pointer.Pointer(eng::SdlInput::MOUSE_POINTER); };

    send(Button(SDL_MOUSEBUTTONDOWN, 60, 300));
    send(Button(SDL_MOUSEBUTTONUP, 60, 300));
    engine.RunFrames(1);
    EXPECT_EQ(mouse(), nullptr) << "a click on the left bar reached the game";

    send(Button(SDL_MOUSEBUTTONDOWN, 400, 300));
    engine.RunFrames(1);
    ASSERT_NE(mouse(), nullptr);
    EXPECT_TRUE(mouse()->pressed);
    // 400 - 137 = 263 from the canvas's left edge, and 700 - 300 = 400 from its bottom.
    EXPECT_EQ(mouse()->position, (eng::Vec2{263.0f, 400.0f}));
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 790;
    motion.motion.y = 100;
    // 790 - 137 = 653 lies past the 525 pixel wide canvas, so x is held at 525; y is 700 - 100 =
    // 600.
    send(motion);
    engine.RunFrames(1);
    EXPECT_EQ(mouse()->position, (eng::Vec2{525.0f, 600.0f})) << "a drag onto the right bar stays on the edge";
    // This release is on the bar too, but it ends a press begun on the canvas. Dropping it would
    // leave the pointer pressed.
    send(Button(SDL_MOUSEBUTTONUP, 790, 100));
    engine.RunFrames(1);
    EXPECT_FALSE(mouse()->pressed);
    EXPECT_EQ(mouse()->position, (eng::Vec2{525.0f, 600.0f}));

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 5;
    // The fraction is of the whole output, bars included: 0.95 * 800 = 760, beyond the canvas's
    // end at 662.
    finger.tfinger.x = 0.95f; // on the right bar
    finger.tfinger.y = 0.5f;
    send(finger);
    finger.type = SDL_FINGERUP;
    send(finger);
    engine.RunFrames(1);
    EXPECT_EQ(engine.pointer.Pointer(0), nullptr) << "a touch on the right bar reached the game";
    finger.type = SDL_FINGERDOWN;
    // 0.5 * 800 = 400, less the 137 pixel bar, gives 263; 0.5 * 700 = 350 is the same from top or
    // bottom.
    finger.tfinger.x = 0.5f;
    send(finger);
    engine.RunFrames(1);
    ASSERT_NE(engine.pointer.Pointer(0), nullptr);
    EXPECT_EQ(engine.pointer.Pointer(0)->position, (eng::Vec2{263.0f, 350.0f}));
}

// Losing focus and minimising are one focus loss; coming back is one regain; closing asks to quit.
TEST_F(SdlInputTest, WindowEventsBecomeFocusChangesAndQuit)
{
    Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    Send(Window(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(input.Minimized());
    Send(Window(SDL_WINDOWEVENT_RESTORED));
    Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(input.Minimized());
    // Four events leave two entries: minimising after the focus loss adds no second false, and
    // restore and focus gain together add one true.
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
    EXPECT_FALSE(input.QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Send(quit);
    EXPECT_TRUE(input.QuitRequested());
}

TEST_F(SdlInputTest, KeysMapToTheEngineKeys)
{
    // The pairs sample both ends of the letters, digits and function keys. Caps Lock shows that a
    // key without an engine counterpart gives None.
    const std::pair<SDL_Keycode, eng::Key> cases[] = {
        {SDLK_a, eng::Key::A},           {SDLK_z, eng::Key::Z},           {SDLK_0, eng::Key::Alpha0},
        {SDLK_9, eng::Key::Alpha9},      {SDLK_F1, eng::Key::F1},         {SDLK_F12, eng::Key::F12},
        {SDLK_KP_9, eng::Key::Keypad9},  {SDLK_ESCAPE, eng::Key::Escape}, {SDLK_PAGEDOWN, eng::Key::PageDown},
        {SDLK_CAPSLOCK, eng::Key::None},
    };
    for (const auto& [sdl, key] : cases)
    {
        EXPECT_EQ(eng::SdlInput::KeyFor(sdl), key) << sdl;
    }
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.keysym.sym = SDLK_l;
    Send(down);
    down.key.repeat = 1; // held keys repeat; the engine sees one press
    Send(down);
    engine.RunFrames(1);
    EXPECT_TRUE(engine.input.GetKeyDown(eng::Key::L));
    EXPECT_TRUE(engine.input.GetKey(eng::Key::L));
}

} // namespace
