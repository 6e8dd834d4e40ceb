#pragma once
// Records real play as an input script (InputScript.h): every press that comes back up where it
// went down is a tap, at its release (when the game took it), named after the button it landed on
// when that name finds that button, else at its canvas point; a press that travelled is a drag
// from its start to its release. Keys are recorded as they go down. It listens to what the
// window queues into the engine, so a recording replays through the same path.

#include "app/InputScript.h"
#include "platform/Event.h"

#include <map>
#include <string>
#include <vector>

namespace eng
{
class Engine;
}

namespace app
{

class InputRecorder
{
public:
    InputRecorder(eng::Engine& engine, std::string path);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    const std::vector<ScriptLine>& Lines() const { return lines; }
    // Writes the file (also done when the recorder goes); false with `error` when it cannot.
    bool Write(std::string* error);

private:
    struct Press
    {
        double t;
        eng::Vec2 at;       // screen pixels
        std::string button; // the named button it landed on, if any
        bool travelled = false;
    };
    void OnPointer(int kind, int pointerId, eng::Vec2 screen);

    eng::Engine& engine;
    std::string path;
    std::map<int, Press> presses;
    std::vector<ScriptLine> lines;
    eng::Subscription pointerSubscription;
    eng::Subscription keySubscription;
    bool written = false;
};

} // namespace app
