#pragma once
// Band-limited reading of a clip between its frames, for a voice whose clip rate or pitch differs
// from the output rate: a Kaiser-windowed sinc, widened when the clip is read faster than it was
// recorded so that nothing above the output's Nyquist frequency folds back down as a false tone.
// The kernel is tabulated once; a voice reads no more than about 20 clip frames per output frame
// (at 48 kHz into 44.1 kHz, or a shot pitched up a few per cent).

#include "platform/audio/AudioClip.h"

namespace eng
{

class Resampler
{
public:
    // Zero crossings of the kernel on each side, at the clip's own rate.
    static constexpr int ZEROS = 8;

    // The kernel scale for reading `step` clip frames per output frame: at most 1, smaller when
    // reading faster so that the cut-off follows the output's Nyquist frequency.
    static float Scale(double step);
    // Frame `position` of `clip`, channel by channel into `out` (up to 2). Frames before the start
    // or past the end are silence, or wrap round when `loop` is set.
    static void Read(const AudioClip& clip, double position, float scale, bool loop, float* out);
};

} // namespace eng
