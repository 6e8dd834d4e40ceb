/*
 * Saves the window as a numbered PNG each time game time reaches the next due moment. Open makes
 * the folder before the first frame, then AfterFrame handles the F9 switch and any picture that is
 * due.
 */
#include "app/FrameCapture.h"

#include "app/WindowSession.h"
#include "platform/Storage.h"

#include <cmath>
#include <cstdio>

namespace app
{

bool FrameCapture::Open(std::string* error)
{
    std::string why;
    if (!eng::EnsureDirectory(dir, &why))
    {
        *error = "cannot use the capture folder " + dir + " (" + why + ")";
        return false;
    }
    return true;
}

std::string FrameCapture::FramePath(std::uint64_t number) const
{
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06llu.png", static_cast<unsigned long long>(number));
    return dir + "/" + name;
}

bool FrameCapture::AfterFrame(WindowSession& session, std::FILE* out, std::string* error)
{
    const eng::Engine& engine = session.GetGame().engine;
    if (engine.input.GetKeyDown(eng::Key::F9))
    {
        paused = !paused;
        std::fprintf(out, "rangemerge: capture %s after %llu frames\n", paused ? "paused" : "resumed",
                     static_cast<unsigned long long>(written));
    }
    const double now = engine.time.time;
    // The 1e-9 keeps a time that rounding left a hair short of nextAt from waiting another frame.
    if (paused || now + 1e-9 < nextAt)
    {
        return true;
    }
    if (!session.Screenshot(FramePath(written + 1), error))
    {
        return false;
    }
    // Counted after the write, so a failure leaves no gap in the numbers. With every 0.5, nextAt
    // 1.0 and now 2.2, the next is 2.5.
    ++written;
    // One picture a frame at most; a long frame skips the pictures it covered.
    nextAt += every * (std::floor((now - nextAt) / every) + 1.0);
    return true;
}

} // namespace app
