/*
 * Turns the engine's queued pointer and key events into script lines. Subscriptions made in the
 * constructor feed OnPointer, which keeps a press under its pointer id until the release yields
 * one line; key presses go straight to the list. Write sorts the lines by time and saves them, and
 * the destructor calls it if nobody has. The engine is held by reference and must stay alive while
 * events arrive.
 */
#include "app/InputRecorder.h"

#include "app/ScreenReader.h"
#include "platform/Engine.h"
#include "platform/Storage.h"

#include <algorithm>

namespace app
{

InputRecorder::InputRecorder(eng::Engine& recorded, std::string file) : engine(recorded), path(std::move(file))
{
    pointerSubscription =
        engine.pointer.onQueued.Subscribe([this](eng::PointerInput::Kind kind, int pointerId, eng::Vec2 screen)
                                          { OnPointer(static_cast<int>(kind), pointerId, screen); });
    keySubscription = engine.input.onQueued.Subscribe(
        [this](eng::Key key, bool pressed)
        {
            if (pressed)
            {
                ScriptLine line;
                line.t = engine.time.unscaledTime;
                line.action = ScriptLine::Action::Key;
                line.key = key;
                lines.push_back(line);
            }
        });
}

InputRecorder::~InputRecorder()
{
    if (!written)
    {
        Write(nullptr);
    }
}

void InputRecorder::OnPointer(int kind, int pointerId, eng::Vec2 screen)
{
    using Kind = eng::PointerInput::Kind;
    const double now = engine.time.unscaledTime;
    auto press = presses.find(pointerId);
    switch (static_cast<Kind>(kind))
    {
    case Kind::Down:
        // The button is looked up now, because by the release the screen may have changed.
        presses[pointerId] = Press{now, screen, NamedButtonAt(engine, screen)};
        break;
    case Kind::Move:
        if (press != presses.end() && (screen - press->second.at).Length() > engine.pointer.dragThreshold)
        {
            // Stays set, so a pointer that goes out and comes back to its start is still a drag.
            press->second.travelled = true;
        }
        break;
    case Kind::Up:
        if (press != presses.end())
        {
            ScriptLine line;
            const Press& p = press->second;
            // The release point is measured too, for a jump that no move reported.
            const bool travelled = p.travelled || (screen - p.at).Length() > engine.pointer.dragThreshold;
            line.from.point = ScreenToCanvas(engine, p.at);
            if (travelled)
            {
                line.action = ScriptLine::Action::Drag;
                // Pressed at 2.0 and released at 2.5 gives t 2.0 and over 0.5.
                line.t = p.t;
                line.over = now - p.t;
                line.to.point = ScreenToCanvas(engine, screen);
            }
            else
            {
                line.action = ScriptLine::Action::Tap;
                line.t = now;
                line.from.name = p.button;
            }
            lines.push_back(line);
            presses.erase(press);
        }
        break;
    case Kind::Leave:
        // A press that was cancelled did nothing a replay should do.
        if (press != presses.end())
        {
            presses.erase(press);
        }
        else if (pointerId < -1)
        {
            presses.clear();
        }
        break;
    }
}

bool InputRecorder::Write(std::string* error)
{
    // Set even if the write fails, so the destructor does not try again.
    written = true;
    // A drag is added at its release but carries its press time, so a tap made meanwhile can stand
    // before it with a later time. ParseScript refuses times that go back.
    std::vector<ScriptLine> sorted = lines;
    std::stable_sort(sorted.begin(), sorted.end(), [](const ScriptLine& a, const ScriptLine& b) { return a.t < b.t; });
    std::string text;
    for (const ScriptLine& line : sorted)
    {
        text += FormatScriptLine(line) + "\n";
    }
    if (!eng::AtomicWriteFile(path, text))
    {
        if (error != nullptr)
        {
            *error = "cannot write the recording " + path;
        }
        return false;
    }
    return true;
}

} // namespace app
