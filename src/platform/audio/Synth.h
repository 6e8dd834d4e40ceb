#pragma once
// A small synthesiser that renders the game's sounds in code: oscillators, envelopes, pitch
// sweeps, one-pole filters, chords, arpeggios, a step sequencer and an echo. Rendering is
// deterministic: the same calls with the same seed give the same samples.
//
//     Synth synth(48000);
//     synth.Begin(0.4f);
//     synth.Arpeggio({.wave = Wave::Square, .duration = 0.08f, .frequency = Synth::Note("C5")}, {0, 4, 7, 12}, 0.07f);
//     AudioClip clip = synth.Finish("Coin");
//
// A clip begun with `loop` folds whatever rings past its end back onto its start, so it repeats
// without a seam.

#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng
{

enum class Wave : std::uint8_t
{
    Sine,
    Square,
    Triangle,
    Saw,
    Noise,
};

// Seconds for the stages, a 0..1 level for sustain. Release follows the end of the gate. With no
// sustain the envelope is percussive: it rings out its decay whatever the gate.
struct Envelope
{
    float attack = 0.005f;
    float decay = 0.08f;
    float sustain = 0.6f;
    float release = 0.08f;
};

// One note. Frequencies in Hz, times in seconds from the start of the clip.
struct Tone
{
    Wave wave = Wave::Sine;
    float start = 0.0f;
    float duration = 0.1f; // the gate: how long the note is held (and swept) before its release
    float frequency = 440.0f;
    float sweepTo = 0.0f; // frequency reached at the end of the gate (exponential); 0: none
    float volume = 0.5f;
    Envelope envelope;
    float duty = 0.5f;     // high part of a square's cycle
    float lowpass = 0.0f;  // cutoff; 0: off
    float highpass = 0.0f; // cutoff; 0: off
    float vibratoHz = 0.0f;
    float vibratoDepth = 0.0f; // semitones
    float detune = 0.0f;       // cents; > 0 adds a second, detuned oscillator for width
    float pan = 0.0f;          // -1 left .. 1 right (stereo clips)
    float drive = 0.0f;        // soft saturation before the filters; 0: clean. Gives a low tone
                               // overtones a small speaker can play
};

class Synth
{
public:
    explicit Synth(int sampleRate = 48000, std::uint64_t seed = 1);

    // Frequency of a note name such as "A4", "C#5" or "Eb3"; 0 when it is not one.
    static float Note(std::string_view name);
    // `frequency` moved by `semitones`.
    static float Transpose(float frequency, float semitones);

    // Starts a fresh clip of `seconds`.
    void Begin(float seconds, bool stereo = false, bool loop = false);
    void Add(const Tone& tone);
    // The tone at each of `semitones` above its frequency, all at once.
    void Chord(Tone tone, const std::vector<int>& semitones);
    // The tone at each of `semitones` in turn, `step` seconds apart.
    void Arpeggio(Tone tone, const std::vector<int>& semitones, float step);
    // Steps of `stepSeconds` from `start`, one per whitespace-separated token of `pattern`:
    // a note ("C5"), a chord ("C4+E4+G4"), a rest (".") or a hold ("-", which lengthens the note
    // before it by one step). Each note takes `instrument`'s settings. Returns the time after the
    // last step; unknown tokens are rests.
    float Sequence(const Tone& instrument, std::string_view pattern, float stepSeconds, float start);
    // A feedback delay over everything added so far.
    void Echo(float delaySeconds, float feedback, float mix);
    // The finished clip, scaled so its loudest sample is `peak` (a silent clip stays silent).
    AudioClip Finish(std::string name, float peak = 0.8f);

private:
    float NextNoise();
    void RenderVoice(const Tone& tone, float cents);

    int sampleRate;
    std::uint32_t noiseState;
    int channels = 1;
    bool looping = false;
    std::size_t lengthFrames = 0;
    std::vector<float> buffer; // frames × channels, longer than the clip by the tail
};

} // namespace eng
