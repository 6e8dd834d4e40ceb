#pragma once
// Input scripts: JSON lines of timed inputs, played through the engine's pointer and key queues.
//
//   {"t": 1.5, "tap": [540, 1700]}                     a press and release at a canvas point
//   {"t": 3.0, "tap": "BuySoldierButton"}              ... at the centre of an element (name or path)
//   {"t": 2.0, "drag": [[x0, y0], [x1, y1]], "over": 0.3}   press, move over 0.3 s, release
//   {"t": 4.0, "key": "F1"}                            a key pressed for one frame
//
// `t` is game seconds from the start of the run and never goes back; drag ends may be names too;
// "over" defaults to DEFAULT_DRAG_SECONDS. Points are canvas points (ScreenReader.h). Blank lines
// are skipped. An input is sent before the first frame that starts at or after its time.

#include "platform/Math.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputSource.h"

#include <optional>
#include <string>
#include <vector>

namespace app
{

constexpr double DEFAULT_DRAG_SECONDS = 0.25;

struct ScriptTarget
{
    std::string name; // an element's name or path; empty: `point`
    eng::Vec2 point;  // canvas point
};

struct ScriptLine
{
    enum class Action
    {
        Tap,
        Drag,
        Key,
    };
    int lineNumber = 0;
    double t = 0.0;
    Action action = Action::Tap;
    ScriptTarget from; // tap and drag
    ScriptTarget to;   // drag
    double over = 0.0; // drag, seconds
    eng::Key key = eng::Key::None;
};

// The whole script, or none with `error` naming the first bad line ("line 3: ...").
std::optional<std::vector<ScriptLine>> ParseScript(const std::string& text, std::string* error);
std::optional<std::vector<ScriptLine>> LoadScript(const std::string& path, std::string* error);
// One line of the format, as ParseScript reads it back.
std::string FormatScriptLine(const ScriptLine& line);
// When the last input has been sent (its time, plus its drag).
double ScriptEnd(const std::vector<ScriptLine>& lines);

// Key names as scripts write them: "A".."Z", "0".."9", "F1".."F12", "Space", "Escape", ...
eng::Key KeyByName(const std::string& name);
std::string KeyName(eng::Key key);

// Plays timed inputs (a script, or lines a bot adds as it goes) through the engine's queues.
class ScriptPlayer : public eng::InputSource
{
public:
    ScriptPlayer() = default;
    explicit ScriptPlayer(std::vector<ScriptLine> script) : lines(std::move(script)) {}

    // Adds an input after those already there (its time is not before the last one's). Lines
    // already sent are dropped first, so a bot's day of inputs does not pile up in memory.
    void Add(ScriptLine line)
    {
        if (next == lines.size())
        {
            lines.clear();
            next = 0;
        }
        lines.push_back(std::move(line));
    }
    // True while a drag or a key press is still under way, or inputs wait to be sent.
    bool Busy() const { return next < lines.size() || !drags.empty() || !keysUp.empty(); }

    void BeforeFrame(eng::Engine& engine) override;
    bool Finished() const override { return !Busy(); }
    const std::string& Error() const override { return error; }

private:
    struct Drag
    {
        int pointerId;
        eng::Vec2 from; // screen pixels
        eng::Vec2 to;
        double start;
        double end;
    };
    // `pressed`: the input presses there (a tap, a drag's start), so the element must not be covered.
    bool Resolve(const eng::Engine& engine, const ScriptLine& line, const ScriptTarget& target, eng::Vec2& screen,
                 bool pressed);
    int FreePointer() const;
    void Send(eng::Engine& engine, const ScriptLine& line, double now);

    std::vector<ScriptLine> lines;
    std::size_t next = 0;
    std::vector<Drag> drags;
    std::vector<eng::Key> keysUp; // released at the next frame
    std::string error;
};

} // namespace app
