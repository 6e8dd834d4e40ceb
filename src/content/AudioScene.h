#pragma once
// The designer's audio set-up: the audio manager's object, its four players and their settings,
// and which synthesised clip sits in which slot.

namespace eng
{
class AudioOutput;
class Node;
} // namespace eng

namespace game
{
class AudioManager;
}

namespace content
{

class SoundBank;

// Creates the audio manager under `root`, its players mixing into `output` (none: into a mixer of
// their own that nothing hears). The clip slots stay empty when `output` is not heard (a headless
// or muted run), so such a run renders no sound. Returns null when an audio manager exists already.
game::AudioManager* BuildAudioManager(eng::Node& root, const SoundBank& bank, eng::AudioOutput* output);

} // namespace content
