#pragma once
// The designer's audio set-up: the audio manager's object, its four players and their settings,
// and which synthesised clip sits in which slot.

namespace eng
{
class Node;
}

namespace game
{
class AudioManager;
}

namespace content
{

class SoundBank;

// Creates the audio manager under `root`, playing through the scene's audio output (a silent one
// is made when the scene has none). Returns null when an audio manager exists already.
game::AudioManager* BuildAudioManager(eng::Node& root, const SoundBank& bank);

} // namespace content
