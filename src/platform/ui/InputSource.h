#pragma once
// A source of player input beside the window's own (SdlInput): a script, a recording being
// replayed, a bot. Once a frame, before the engine runs that frame, the source queues what happens
// in it through the same engine.pointer and engine.input queues the window feeds, so what a
// source does a player could do too. Sources run only on the main thread.

#include <string>

namespace eng
{

class Engine;

class InputSource
{
public:
    virtual ~InputSource() = default;

    // Queues the input of the frame about to run. `engine.time` still holds the previous frame.
    virtual void BeforeFrame(Engine& engine) = 0;
    // True once the source has nothing more to send.
    virtual bool Finished() const = 0;
    // Non-empty once the source has failed (an element it was told to press is not there): the
    // run stops and reports it.
    virtual const std::string& Error() const = 0;
};

} // namespace eng
