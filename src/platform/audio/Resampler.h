#pragma once
// Band-limited reading of a clip between its frames, for a voice whose clip rate or pitch differs
// from the output rate: a Kaiser-windowed sinc, widened when the clip is read faster than it was
// recorded so that nothing above the output's Nyquist frequency folds back down as a false tone.
//
// The kernels are tabulated once, as polyphase tables for a few reading speeds (a voice takes the
// table of the next speed up, whose cut-off is a touch lower than it needs); reading a frame is two
// short dot products, about 22 taps at 48 kHz and 28 at 48 kHz into 44.1 kHz.

#include "platform/audio/AudioClip.h"

#include <vector>

namespace eng
{

class Resampler
{
public:
    // Zero crossings of the kernel on each side, at the clip's own rate.
    static constexpr int ZEROS = 8;
    // Fractional positions tabulated per frame; positions between are interpolated.
    static constexpr int PHASES = 256;

    struct Table
    {
        double maxStep = 1.0; // the fastest reading this table serves
        int half = 0;         // taps on each side of the position
        // (PHASES + 1) rows of 2 × half weights, each row summing to 1.
        std::vector<float> weights;
    };

    // The table for reading `step` clip frames per output frame. Builds every table on the first
    // call (the mixer makes that call when it is created, never on the audio thread).
    static const Table& For(double step);
    // Frame `position` of `clip`, channel by channel into `out` (up to 2). Frames before the start
    // or past the end are silence, or wrap round when `loop` is set.
    static void Read(const Table& table, const AudioClip& clip, double position, bool loop, float* out);
};

} // namespace eng
