#pragma once
// Frames of a window run written to a folder as numbered PNGs (frame-000001.png, ...) every so
// many seconds of game time, at the window's size, so that a video tool can cut footage from them
// (`ffmpeg -framerate 30 -i frame-%06d.png shot.mp4`). F9 pauses and resumes the capture.

#include <cstdint>
#include <cstdio>
#include <string>

namespace app
{

class WindowSession;

class FrameCapture
{
public:
    FrameCapture(std::string folder, double everySeconds) : dir(std::move(folder)), every(everySeconds) {}

    // Makes the folder; false with `error` when it cannot be made.
    bool Open(std::string* error);
    // After each frame: the F9 switch (reported to `out`), and the picture when one is due. False
    // with `error` when a picture could not be written.
    bool AfterFrame(WindowSession& session, std::FILE* out, std::string* error);
    // The file name of picture `number` (from 1).
    std::string FramePath(std::uint64_t number) const;
    std::uint64_t Written() const { return written; }
    bool Paused() const { return paused; }

private:
    std::string dir;
    double every;
    double nextAt = 0.0; // game time of the next picture
    std::uint64_t written = 0;
    bool paused = false;
};

} // namespace app
