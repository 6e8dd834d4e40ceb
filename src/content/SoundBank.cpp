/*
 * Synthesises the game's music and sound effects in code and hands them out by name as shared
 * clips. Each recipe pairs a name and a family with a function that layers tones on one Synth
 * between Begin and Finish. Clips render strictly in list order, either ahead of time on a worker
 * thread or at first request, and are then scaled to their family's loudness, so volumes inside a
 * recipe mainly set the balance between its layers. A mutex guards the rendering, and an atomic
 * count of finished clips lets readers skip the lock.
 */
#include "content/SoundBank.h"

#include "platform/audio/Loudness.h"
#include "platform/audio/Synth.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>

namespace content
{

namespace
{
using eng::Envelope;
using eng::Synth;
using eng::Tone;
using eng::Wave;

Tone Voice(Wave wave, float frequency, float start, float duration, float volume, Envelope envelope)
{
    Tone t;
    t.wave = wave;
    t.frequency = frequency;
    t.start = start;
    t.duration = duration;
    t.volume = volume;
    t.envelope = envelope;
    return t;
}

// Short percussive envelope: instant attack, a decay of `decay` seconds to silence.
Envelope Hit(float decay)
{
    return {0.001f, decay, 0.0f, 0.02f};
}

// Drum hits on a grid: 'x' a full hit, 'o' a soft one, anything else nothing.
void Hits(Synth& synth, Tone tone, std::string_view grid, float step, float start)
{
    // The full volume is kept aside because tone.volume is overwritten at each hit; halving it in
    // place would make later hits ever quieter. With the grid "x...x..." and a step of 0.25 s,
    // hits land 0 and 1 s after `start`.
    const float volume = tone.volume;
    for (std::size_t i = 0; i < grid.size(); ++i)
    {
        if (grid[i] != 'x' && grid[i] != 'o')
        {
            continue;
        }
        tone.start = start + step * static_cast<float>(i);
        tone.volume = grid[i] == 'x' ? volume : volume * 0.5f;
        synth.Add(tone);
    }
}

Tone Kick()
{
    Tone t = Voice(Wave::Sine, 150.0f, 0.0f, 0.12f, 0.7f, Hit(0.16f));
    t.sweepTo = 45.0f;
    return t;
}

Tone Snare()
{
    Tone t = Voice(Wave::Noise, 12000.0f, 0.0f, 0.1f, 0.35f, Hit(0.12f));
    t.highpass = 1200.0f;
    t.lowpass = 8000.0f;
    return t;
}

Tone Hat()
{
    Tone t = Voice(Wave::Noise, 20000.0f, 0.0f, 0.03f, 0.12f, Hit(0.035f));
    t.highpass = 7000.0f;
    return t;
}

// A coin's bright two-note chime.
void Chime(Synth& s, float start, float first, float second, float volume)
{
    Tone t = Voice(Wave::Square, first, start, 0.05f, volume, {0.001f, 0.12f, 0.2f, 0.12f});
    t.duty = 0.25f;
    t.lowpass = 5000.0f;
    s.Add(t);
    t.frequency = second;
    t.start = start + 0.06f;
    t.duration = 0.12f;
    s.Add(t);
}

eng::AudioClip Income(Synth& s)
{
    // The second note starts at 0.06 s, holds for 0.12 s and releases over 0.12 s, which fills the
    // 0.3 s exactly; a longer chime needs a longer clip.
    s.Begin(0.3f);
    Chime(s, 0.0f, Synth::Note("B5"), Synth::Note("E6"), 0.4f);
    return s.Finish("Income", 0.55f);
}

eng::AudioClip DoubleCoin(Synth& s)
{
    s.Begin(0.7f);
    Chime(s, 0.0f, Synth::Note("B5"), Synth::Note("E6"), 0.4f);
    Chime(s, 0.16f, Synth::Note("E6"), Synth::Note("B6"), 0.4f);
    s.Echo(0.11f, 0.3f, 0.3f);
    return s.Finish("DoubleCoin");
}

eng::AudioClip Merge(Synth& s)
{
    s.Begin(0.45f);
    Tone whoosh = Voice(Wave::Noise, 9000.0f, 0.0f, 0.18f, 0.25f, {0.08f, 0.1f, 0.0f, 0.05f});
    whoosh.highpass = 2000.0f;
    s.Add(whoosh);
    Tone pop = Voice(Wave::Sine, 420.0f, 0.16f, 0.08f, 0.7f, {0.002f, 0.15f, 0.0f, 0.05f});
    pop.sweepTo = 980.0f;
    s.Add(pop);
    Tone sparkle = Voice(Wave::Triangle, Synth::Note("G6"), 0.2f, 0.05f, 0.25f, Hit(0.15f));
    s.Arpeggio(sparkle, {0, 5}, 0.06f);
    return s.Finish("Merge");
}

// Plays `steps` as a run of notes over C5, then a held major chord where the run ends. `length` is
// not derived from the steps, so a longer run needs a longer clip: for NewSoldier the run takes 4
// x 0.1 = 0.4 s, the chord holds 0.4 s and fades over 0.35 s, 1.15 s of the 1.3 s.
eng::AudioClip Fanfare(Synth& s, const char* name, float length, const std::vector<int>& steps, float step, bool big)
{
    s.Begin(length);
    Tone lead = Voice(Wave::Square, Synth::Note("C5"), 0.0f, step * 0.8f, 0.35f, {0.005f, 0.08f, 0.5f, 0.15f});
    lead.duty = 0.3f;
    lead.lowpass = 4000.0f;
    s.Arpeggio(lead, steps, step);
    const float end = step * static_cast<float>(steps.size());
    Tone chord = Voice(Wave::Saw, Synth::Note("C5"), end, big ? 0.7f : 0.4f, 0.18f, {0.02f, 0.2f, 0.6f, 0.35f});
    chord.lowpass = 2500.0f;
    chord.detune = 8.0f;
    s.Chord(chord, {0, 4, 7, 12});
    if (big)
    {
        Tone bass = Voice(Wave::Triangle, Synth::Note("C3"), end, 0.7f, 0.5f, {0.01f, 0.3f, 0.5f, 0.3f});
        s.Add(bass);
        // Eight slots of half a step span the first four steps of the run, however many follow. In
        // LevelUp, with steps of 0.09 s, the last hit falls at 7 x 0.045 = 0.315 s, ahead of the
        // chord at 0.54 s.
        Hits(s, Snare(), "x.x.xxxx", step / 2.0f, 0.0f);
    }
    s.Echo(0.15f, 0.25f, 0.25f);
    return s.Finish(name);
}

eng::AudioClip RangeDrop(Synth& s)
{
    s.Begin(0.35f);
    // The thud is driven so that its overtones carry it on a small speaker; the knock on top is
    // the boot on the boards.
    Tone thud = Voice(Wave::Sine, 190.0f, 0.0f, 0.12f, 0.9f, Hit(0.2f));
    thud.sweepTo = 70.0f;
    thud.drive = 5.0f;
    thud.lowpass = 2500.0f;
    s.Add(thud);
    Tone knock = Voice(Wave::Triangle, 620.0f, 0.0f, 0.03f, 0.7f, Hit(0.08f));
    knock.sweepTo = 380.0f;
    s.Add(knock);
    Tone dust = Voice(Wave::Noise, 6000.0f, 0.0f, 0.06f, 0.5f, Hit(0.15f));
    dust.lowpass = 2400.0f;
    dust.highpass = 300.0f;
    s.Add(dust);
    return s.Finish("RangeDrop");
}

eng::AudioClip OpenBox(Synth& s)
{
    s.Begin(0.7f);
    Tone pop = Voice(Wave::Noise, 8000.0f, 0.0f, 0.03f, 0.4f, Hit(0.05f));
    pop.lowpass = 3000.0f;
    s.Add(pop);
    Tone sparkle = Voice(Wave::Triangle, Synth::Note("E6"), 0.04f, 0.05f, 0.3f, Hit(0.2f));
    s.Arpeggio(sparkle, {0, 3, 7, 12, 15}, 0.05f);
    s.Echo(0.09f, 0.3f, 0.3f);
    return s.Finish("OpenBox");
}

eng::AudioClip Button(Synth& s, const char* name, float from, float to)
{
    s.Begin(0.08f);
    Tone tick = Voice(Wave::Triangle, from, 0.0f, 0.02f, 0.5f, Hit(0.045f));
    tick.sweepTo = to;
    s.Add(tick);
    return s.Finish(name, 0.5f);
}

eng::AudioClip AddSoldier(Synth& s)
{
    s.Begin(0.3f);
    Tone boop = Voice(Wave::Triangle, Synth::Note("G5"), 0.0f, 0.06f, 0.5f, {0.003f, 0.08f, 0.3f, 0.08f});
    s.Arpeggio(boop, {0, 5}, 0.08f);
    return s.Finish("AddSoldier", 0.6f);
}

eng::AudioClip SoldierFull(Synth& s)
{
    // "No room": two soft, falling notes, rounded and short, a shrug rather than an alarm.
    s.Begin(0.45f);
    Tone note = Voice(Wave::Triangle, Synth::Note("A4"), 0.0f, 0.08f, 0.45f, {0.008f, 0.12f, 0.0f, 0.05f});
    note.lowpass = 1800.0f;
    s.Add(note);
    // The second note reuses the first, so only the differences are set; its longer decay, 0.2 s
    // against 0.12 s, lets the phrase settle.
    note.start = 0.14f;
    note.frequency = Synth::Note("F4");
    note.envelope.decay = 0.2f;
    s.Add(note);
    return s.Finish("SoldierFull", 0.6f);
}

eng::AudioClip Beep(Synth& s, const char* name, float frequency, float length, bool chord)
{
    // The extra 0.1 s leaves room for the 0.08 s release after the held note, which would
    // otherwise be cut short.
    s.Begin(length + 0.1f);
    Tone beep = Voice(Wave::Sine, frequency, 0.0f, length, 0.5f, {0.003f, 0.05f, 0.7f, 0.08f});
    if (chord)
    {
        s.Chord(beep, {0, 7, 12});
    }
    else
    {
        s.Add(beep);
    }
    return s.Finish(name, 0.65f);
}

eng::AudioClip SpecialSpawn(Synth& s)
{
    s.Begin(0.6f);
    Tone whistle = Voice(Wave::Triangle, 600.0f, 0.0f, 0.45f, 0.5f, {0.03f, 0.1f, 0.8f, 0.1f});
    whistle.sweepTo = 1800.0f;
    whistle.vibratoHz = 9.0f;
    whistle.vibratoDepth = 0.4f;
    s.Add(whistle);
    return s.Finish("SpecialSpawn", 0.6f);
}

eng::AudioClip SpecialReward(Synth& s)
{
    s.Begin(1.1f);
    for (int i = 0; i < 6; ++i)
    {
        // The offsets come out as 0, 5, 10, 3, 8 and 1, a leaping line whose base stays within
        // twelve steps of G5 instead of climbing with every chime. The last chime starts at 0.45
        // s, leaving the rest of the 1.1 s for its ring and the echo.
        float base = Synth::Transpose(Synth::Note("G5"), static_cast<float>((i * 5) % 12));
        Chime(s, 0.09f * static_cast<float>(i), base, Synth::Transpose(base, 5.0f), 0.3f);
    }
    s.Echo(0.12f, 0.3f, 0.3f);
    return s.Finish("SpecialReward");
}

eng::AudioClip SpecialDie(Synth& s)
{
    s.Begin(0.6f);
    Tone burst = Voice(Wave::Noise, 9000.0f, 0.0f, 0.08f, 0.5f, Hit(0.25f));
    burst.lowpass = 4000.0f;
    s.Add(burst);
    Tone fall = Voice(Wave::Square, 900.0f, 0.02f, 0.35f, 0.3f, {0.002f, 0.3f, 0.2f, 0.1f});
    fall.sweepTo = 180.0f;
    fall.lowpass = 2500.0f;
    s.Add(fall);
    return s.Finish("SpecialDie");
}

eng::AudioClip SpecialHit(Synth& s)
{
    s.Begin(0.18f);
    Tone ping = Voice(Wave::Square, 1480.0f, 0.0f, 0.01f, 0.3f, Hit(0.12f));
    ping.duty = 0.2f;
    ping.lowpass = 6000.0f;
    s.Add(ping);
    Tone tick = Voice(Wave::Noise, 15000.0f, 0.0f, 0.01f, 0.3f, Hit(0.02f));
    tick.highpass = 3000.0f;
    s.Add(tick);
    return s.Finish("SpecialHit", 0.6f);
}

eng::AudioClip TournamentTarget(Synth& s)
{
    s.Begin(0.4f);
    Tone clang = Voice(Wave::Triangle, 700.0f, 0.0f, 0.01f, 0.5f, Hit(0.3f));
    s.Add(clang);
    clang.frequency = 1047.0f;
    clang.volume = 0.3f;
    s.Add(clang);
    Tone crack = Voice(Wave::Noise, 10000.0f, 0.0f, 0.02f, 0.4f, Hit(0.05f));
    s.Add(crack);
    return s.Finish("TournamentTarget");
}

eng::AudioClip CoinCounting(Synth& s)
{
    // Loops as long as the coins are counted: the blips keep an even pace across the seam.
    s.Begin(0.48f, false, true);
    // Four blips 0.12 s apart fill the 0.48 s given to Begin: the last starts at 0.36 s and the
    // first of the next pass follows 0.12 s later. A change of count or spacing needs a new length
    // too.
    const float notes[] = {Synth::Note("E6"), Synth::Note("G6"), Synth::Note("B6"), Synth::Note("G6")};
    for (int i = 0; i < 4; ++i)
    {
        Tone blip = Voice(Wave::Square, notes[i], 0.12f * static_cast<float>(i), 0.03f, 0.3f, Hit(0.08f));
        blip.duty = 0.25f;
        blip.lowpass = 5000.0f;
        s.Add(blip);
    }
    return s.Finish("CoinCounting", 0.6f);
}

eng::AudioClip Explosion(Synth& s)
{
    s.Begin(1.0f);
    Tone roar = Voice(Wave::Noise, 4000.0f, 0.0f, 0.15f, 0.7f, {0.002f, 0.6f, 0.0f, 0.2f});
    roar.lowpass = 1500.0f;
    s.Add(roar);
    // The boom is overdriven, as a real one overloads whatever plays it: its overtones are what a
    // phone speaker can give of it.
    Tone boom = Voice(Wave::Sine, 110.0f, 0.0f, 0.5f, 0.8f, {0.002f, 0.6f, 0.0f, 0.2f});
    boom.sweepTo = 35.0f;
    boom.drive = 5.0f;
    boom.lowpass = 1800.0f;
    s.Add(boom);
    Tone crack = Voice(Wave::Noise, 9000.0f, 0.0f, 0.02f, 0.6f, Hit(0.15f));
    crack.highpass = 500.0f;
    crack.lowpass = 5000.0f;
    s.Add(crack);
    return s.Finish("Explosion", 0.85f);
}

eng::AudioClip FullRange(Synth& s)
{
    s.Begin(0.9f);
    Tone rise = Voice(Wave::Saw, Synth::Note("C4"), 0.0f, 0.5f, 0.25f, {0.05f, 0.2f, 0.7f, 0.3f});
    rise.sweepTo = Synth::Note("C5");
    rise.lowpass = 2200.0f;
    rise.detune = 10.0f;
    s.Chord(rise, {0, 4, 7});
    return s.Finish("FullRange");
}

eng::AudioClip AdBoost(Synth& s)
{
    s.Begin(0.9f);
    Tone zap = Voice(Wave::Saw, Synth::Note("A4"), 0.0f, 0.05f, 0.3f, {0.002f, 0.06f, 0.4f, 0.08f});
    zap.lowpass = 3500.0f;
    s.Arpeggio(zap, {0, 4, 7, 12, 16, 19, 24}, 0.055f);
    s.Echo(0.1f, 0.3f, 0.3f);
    return s.Finish("AdBoost");
}

eng::AudioClip AwayMoney(Synth& s)
{
    s.Begin(1.2f);
    for (int i = 0; i < 8; ++i)
    {
        float base = Synth::Transpose(Synth::Note("C6"), static_cast<float>((i % 4) * 2));
        Chime(s, 0.07f * static_cast<float>(i), base, Synth::Transpose(base, 7.0f), 0.22f);
    }
    s.Echo(0.14f, 0.3f, 0.25f);
    return s.Finish("AwayMoney");
}

eng::AudioClip Delete(Synth& s)
{
    s.Begin(0.5f);
    Tone bwomp = Voice(Wave::Square, 420.0f, 0.0f, 0.3f, 0.4f, {0.005f, 0.1f, 0.6f, 0.1f});
    bwomp.sweepTo = 140.0f;
    bwomp.lowpass = 1600.0f;
    bwomp.sweepTo = 200.0f;
    s.Add(bwomp);
    return s.Finish("Delete", 0.65f);
}

eng::AudioClip SpawnBox(Synth& s)
{
    s.Begin(0.6f);
    // The noise swells for 0.2 s of its 0.25 s, like something approaching. The thud and the
    // rattle both start at 0.28 s, just after it, and have to move together to be heard as one
    // landing.
    Tone whoosh = Voice(Wave::Noise, 9000.0f, 0.0f, 0.25f, 0.3f, {0.2f, 0.05f, 0.0f, 0.05f});
    whoosh.highpass = 1500.0f;
    s.Add(whoosh);
    Tone land = Voice(Wave::Sine, 160.0f, 0.28f, 0.1f, 0.8f, Hit(0.2f));
    land.sweepTo = 75.0f;
    land.drive = 5.0f;
    land.lowpass = 2500.0f;
    s.Add(land);
    Tone rattle = Voice(Wave::Noise, 5000.0f, 0.28f, 0.04f, 0.7f, Hit(0.14f));
    rattle.highpass = 400.0f;
    rattle.lowpass = 3000.0f;
    s.Add(rattle);
    return s.Finish("SpawnBox");
}

// Gun shots: a crack of noise, a punch of mid-band noise and a pitched, driven thump; higher
// variants are bigger guns, deeper and longer, with more punch and more drive, so that what a
// phone speaker keeps of them (the overtones above its reach's floor) grows with them too.
eng::AudioClip Shot(Synth& s, int variant)
{
    // Goes from 0 for the smallest gun to 1 for the largest, so there must be at least two
    // variants or this divides by zero. The clip grows with it from 0.17 to 0.32 s.
    const float size = static_cast<float>(variant) / static_cast<float>(SoundBank::SHOT_VARIANTS - 1);
    const float ring = 0.06f + 0.15f * size;
    s.Begin(ring + 0.11f);
    Tone crack = Voice(Wave::Noise, 16000.0f - 9000.0f * size, 0.0f, 0.01f, 0.6f, Hit(0.04f + 0.12f * size));
    crack.highpass = 900.0f - 500.0f * size;
    crack.lowpass = 9000.0f - 5000.0f * size;
    s.Add(crack);
    // The square root brings the punch in early for the middle guns: the volume is 0.1 at size 0,
    // 0.6 at a quarter and 1.1 at full size, where a straight line would give only 0.35 at a
    // quarter.
    Tone punch = Voice(Wave::Noise, 6000.0f, 0.0f, 0.01f, 0.1f + std::sqrt(size), Hit(0.03f + 0.08f * size));
    punch.highpass = 350.0f;
    punch.lowpass = 1800.0f;
    s.Add(punch);
    // The thump falls to 0.45 of its starting pitch at each size: from 260 to 117 Hz on the
    // smallest gun and from 110 to about 50 Hz on the largest, while the drive goes from 1 to 8.
    Tone body = Voice(Wave::Sine, 260.0f - 150.0f * size, 0.0f, 0.5f * ring, 0.5f + 0.1f * size, Hit(ring));
    body.sweepTo = body.frequency * 0.45f;
    body.drive = 1.0f + 7.0f * size;
    body.lowpass = 3000.0f;
    s.Add(body);
    return s.Finish("Shot" + std::to_string(variant + 1), 0.7f);
}

// Bullet impacts: from a dull thunk on wood to a ringing ping on steel.
eng::AudioClip Impact(Synth& s, int variant)
{
    // 0 is the wood end and 1 the steel end: the ring rises from 500 to 1700 Hz, triples in volume
    // and lasts longer. As in Shot, at least two variants are needed.
    const float metal = static_cast<float>(variant) / static_cast<float>(SoundBank::IMPACT_VARIANTS - 1);
    s.Begin(0.25f);
    Tone thunk = Voice(Wave::Noise, 3000.0f + 6000.0f * metal, 0.0f, 0.01f, 0.5f, Hit(0.05f));
    thunk.lowpass = 2500.0f + 5000.0f * metal;
    s.Add(thunk);
    Tone ring =
        Voice(Wave::Triangle, 500.0f + 1200.0f * metal, 0.0f, 0.01f, 0.15f + 0.3f * metal, Hit(0.08f + 0.12f * metal));
    s.Add(ring);
    return s.Finish("Impact" + std::to_string(variant + 1), 0.6f);
}

// One bar per chord name; `make` gives the bar's tokens for a chord root such as "C".
template <typename Make> std::string Bars(const std::vector<std::string>& chords, Make make)
{
    std::string pattern;
    for (const std::string& chord : chords)
    {
        // The trailing space keeps the last token of one bar apart from the first of the next.
        pattern += make(chord) + " ";
    }
    return pattern;
}

eng::AudioClip GameTune(Synth& s)
{
    // 120 beats a minute, eight bars of C G Am F C G F G: bright, and the last bar leads home.
    const float beat = 0.5f;
    const float eighth = beat / 2.0f;
    // 32 beats of 0.5 s make 16 s. The bass, pad and lead patterns each hold 64 eighths to fill
    // exactly that, so a token added or dropped shifts the rest of its part and spoils the join of
    // the loop.
    s.Begin(32.0f * beat, true, true);
    const std::vector<std::string> roots = {"C", "G", "A", "F", "C", "G", "F", "G"};

    Tone bass = Voice(Wave::Triangle, 0.0f, 0.0f, eighth * 0.8f, 0.45f, {0.005f, 0.1f, 0.6f, 0.05f});
    bass.lowpass = 900.0f;
    s.Sequence(
        bass,
        Bars(roots, [](const std::string& r) { return r + "2 . " + r + "3 . " + r + "2 " + r + "2 " + r + "3 ."; }),
        eighth, 0.0f);

    // The chords are spelt in close positions between A3 and G4, so the pad moves little from bar
    // to bar. Any root other than C, G or A gets the F chord, so a new root needs its own branch.
    const auto triad = [](const std::string& r) -> std::string
    {
        if (r == "C")
        {
            return "C4+E4+G4";
        }
        if (r == "G")
        {
            return "B3+D4+G4";
        }
        if (r == "A")
        {
            return "A3+C4+E4";
        }
        return "A3+C4+F4";
    };
    Tone pad = Voice(Wave::Saw, 0.0f, 0.0f, 0.0f, 0.12f, {0.15f, 0.3f, 0.7f, 0.4f});
    pad.lowpass = 1300.0f;
    pad.detune = 9.0f;
    pad.pan = -0.3f;
    s.Sequence(pad, Bars(roots, [&](const std::string& r) { return triad(r) + " - - - - - - -"; }), eighth, 0.0f);

    Tone lead = Voice(Wave::Square, 0.0f, 0.0f, eighth * 0.85f, 0.26f, {0.005f, 0.1f, 0.6f, 0.1f});
    lead.duty = 0.25f;
    lead.lowpass = 3200.0f;
    lead.vibratoHz = 5.5f;
    lead.vibratoDepth = 0.08f;
    lead.pan = 0.25f;
    s.Sequence(lead,
               "E5 . G5 . C6 - B5 G5  D5 - G5 . B5 - A5 G5  A5 - E5 . C5 - E5 A5  G5 - F5 E5 F5 - . . "
               "E5 . G5 . C6 - D6 E6  D6 - B5 . G5 - A5 B5  C6 - A5 . F5 - A5 C6  B5 - D6 - G5 - . .",
               eighth, 0.0f);

    // A bar lasts 4 x 0.5 = 2 s, so bar index 3 starts at 6 s. The kick falls on beats one and
    // three and the snare on two and four; the hat alone changes in the last bar, as a small fill
    // before the repeat.
    for (int bar = 0; bar < 8; ++bar)
    {
        const float at = 4.0f * beat * static_cast<float>(bar);
        Hits(s, Kick(), "x...x...", eighth, at);
        Hits(s, Snare(), "..x...x.", eighth, at);
        Hits(s, Hat(), bar == 7 ? "oxoxoxxx" : "oxoxoxox", eighth, at);
    }
    s.Echo(3.0f * eighth / 2.0f, 0.25f, 0.18f);
    return s.Finish("GameTune", 0.8f);
}

eng::AudioClip TournamentTune(Synth& s)
{
    // 140 beats a minute in A minor, Am Am F G Am Am F E: a driving pulse against the clock.
    const float beat = 60.0f / 140.0f;
    const float eighth = beat / 2.0f;
    const float sixteenth = beat / 4.0f;
    // 32 beats of 60/140 s, about 13.7 s. The bass has eight eighths to a bar and the arpeggio
    // sixteen sixteenths; both come to four beats, which keeps the parts aligned.
    s.Begin(32.0f * beat, true, true);
    const std::vector<std::string> roots = {"A", "A", "F", "G", "A", "A", "F", "E"};

    Tone bass = Voice(Wave::Saw, 0.0f, 0.0f, eighth * 0.6f, 0.45f, {0.003f, 0.08f, 0.5f, 0.04f});
    bass.lowpass = 700.0f;
    s.Sequence(bass,
               Bars(roots, [](const std::string& r)
                    { return r + "2 " + r + "2 " + r + "3 " + r + "2 " + r + "2 " + r + "3 " + r + "2 " + r + "3"; }),
               eighth, 0.0f);

    const auto arp = [](const std::string& r) -> std::string
    {
        if (r == "A")
        {
            return "A4 C5 E5 C5 A4 C5 E5 A5 A4 C5 E5 C5 A4 C5 E5 C5";
        }
        if (r == "F")
        {
            return "F4 A4 C5 A4 F4 A4 C5 F5 F4 A4 C5 A4 F4 A4 C5 A4";
        }
        if (r == "G")
        {
            return "G4 B4 D5 B4 G4 B4 D5 G5 G4 B4 D5 B4 G4 B4 D5 B4";
        }
        // Serves every root but A, F and G, which here means the E of the final bar; its G#4 leads
        // back to the A of bar one when the tune repeats.
        return "E4 G#4 B4 G#4 E4 G#4 B4 E5 E4 G#4 B4 G#4 E4 G#4 B4 D5";
    };
    Tone pluck = Voice(Wave::Square, 0.0f, 0.0f, sixteenth * 0.5f, 0.16f, {0.002f, 0.08f, 0.2f, 0.05f});
    pluck.duty = 0.4f;
    pluck.lowpass = 2600.0f;
    pluck.pan = -0.35f;
    s.Sequence(pluck, Bars(roots, arp), sixteenth, 0.0f);

    Tone lead = Voice(Wave::Saw, 0.0f, 4.0f * 4.0f * beat, 0.0f, 0.16f, {0.02f, 0.2f, 0.7f, 0.15f});
    lead.lowpass = 2400.0f;
    lead.detune = 7.0f;
    lead.vibratoHz = 6.0f;
    lead.vibratoDepth = 0.12f;
    lead.pan = 0.3f;
    // Enters only for the second half: 32 eighths from beat 16, about 6.9 s in, over the chords A,
    // A, F and E, so each pass of the loop builds up.
    s.Sequence(lead, "E5 - - - D5 - C5 -  E5 - - - G5 - E5 -  F5 - - - E5 - C5 -  B4 - - - G#4 - B4 -", eighth,
               16.0f * beat);

    for (int bar = 0; bar < 8; ++bar)
    {
        const float at = 4.0f * beat * static_cast<float>(bar);
        Hits(s, Kick(), "x...x...x...x...", sixteenth, at);
        Hits(s, Snare(), bar == 7 ? "....x.......xoxx" : "....x.......x...", sixteenth, at);
        Hits(s, Hat(), "oxooxoxooxooxoxo", sixteenth, at);
    }
    Tone tom = Voice(Wave::Sine, 220.0f, 0.0f, 0.08f, 0.6f, Hit(0.18f));
    tom.sweepTo = 110.0f;
    // Beat 28 opens the last bar, 12 s in. The hits on slots 8, 10 and 12 lead into the snare
    // fill, which begins on slot 12.
    Hits(s, tom, "........x.x.x...", sixteenth, 28.0f * beat);
    s.Echo(eighth, 0.2f, 0.12f);
    return s.Finish("TournamentTune", 0.8f);
}
} // namespace

// The order of this list is the order of rendering: the first request for any clip also renders
// whatever above it is not ready, the two tunes at the top included. Because the noise runs on
// from clip to clip, inserting or moving an entry can change how later clips come out. Names have
// to be unique, as Find returns the first match.
std::vector<SoundBank::Recipe> SoundBank::Recipes()
{
    using F = SoundFamily;
    std::vector<Recipe> r;
    auto add = [&r](std::string name, SoundFamily family, std::function<eng::AudioClip(Synth&)> render, int variant = 0)
    {
        r.push_back(Recipe{std::move(name), family, variant, std::move(render)});
    };
    add("GameTune", F::Music, GameTune);
    add("TournamentTune", F::Music, TournamentTune);
    add("Income", F::Range, Income);
    add("Merge", F::Interface, Merge);
    add("NewSoldier", F::Reward, [](Synth& s) { return Fanfare(s, "NewSoldier", 1.3f, {0, 4, 7, 12}, 0.1f, false); });
    add("LevelUp", F::Reward, [](Synth& s) { return Fanfare(s, "LevelUp", 1.8f, {0, 4, 7, 12, 16, 19}, 0.09f, true); });
    add("Splash", F::Reward, [](Synth& s) { return Fanfare(s, "Splash", 1.6f, {0, 7, 12, 7, 12, 19}, 0.12f, true); });
    add("RangeDrop", F::Range, RangeDrop);
    add("OpenBox", F::Reward, OpenBox);
    add("Button", F::Interface, [](Synth& s) { return Button(s, "Button", 1300.0f, 1500.0f); });
    add("ButtonBack", F::Interface, [](Synth& s) { return Button(s, "ButtonBack", 1000.0f, 650.0f); });
    add("AddSoldier", F::Interface, AddSoldier);
    add("SoldierFull", F::Interface, SoldierFull);
    add("CountdownBeep", F::Interface, [](Synth& s) { return Beep(s, "CountdownBeep", 880.0f, 0.12f, false); });
    add("CountdownGo", F::Interface, [](Synth& s) { return Beep(s, "CountdownGo", 1320.0f, 0.4f, true); });
    add("SpecialSpawn", F::Range, SpecialSpawn);
    add("SpecialReward", F::Reward, SpecialReward);
    add("SpecialDie", F::Range, SpecialDie);
    add("SpecialHit", F::Range, SpecialHit);
    add("TournamentTarget", F::Range, TournamentTarget);
    add("CoinCounting", F::Reward, CoinCounting);
    add("TournamentWin", F::Reward,
        [](Synth& s) {
            return Fanfare(s, "TournamentWin", 2.2f, {0, 4, 7, 4, 7, 12, 16, 19}, 0.11f, true);
        });
    add("DoubleCoin", F::Reward, DoubleCoin);
    add("Explosion", F::Range, Explosion);
    add("FullRange", F::Reward, FullRange);
    add("AdBoost", F::Reward, AdBoost);
    add("AwayMoney", F::Reward, AwayMoney);
    add("Delete", F::Interface, Delete);
    add("SpawnBox", F::Range, SpawnBox);
    for (int i = 0; i < SHOT_VARIANTS; ++i)
    {
        // i is captured by value, since the recipe runs after the loop has ended. It is also
        // passed as the variant, which Normalised uses to set each gun's level; impacts share one
        // level and leave it at 0.
        add(
            "Shot" + std::to_string(i + 1), F::Shot, [i](Synth& s) { return Shot(s, i); }, i);
    }
    for (int i = 0; i < IMPACT_VARIANTS; ++i)
    {
        add("Impact" + std::to_string(i + 1), F::Impact, [i](Synth& s) { return Impact(s, i); });
    }
    return r;
}

SoundBank::SoundBank(int rate) : recipes(Recipes()), synth(std::make_unique<Synth>(rate, 1))
{
    // Full size from the start, so references handed out by Rendered stay valid while other slots
    // are being filled.
    clips.resize(recipes.size());
}

SoundBank::~SoundBank()
{
    // The worker reads this flag between clips, so the join waits out the clip in progress rather
    // than the whole list. The join has to happen before the members the worker uses are
    // destroyed.
    stopping.store(true);
    if (worker.joinable())
    {
        worker.join();
    }
}

void SoundBank::RenderInBackground()
{
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A browser build without threads has no worker: each clip renders when it is first asked for.
#else
    std::call_once(workerStarted,
                   [this]
                   {
                       // Started once, however often the method is called. Asking for one clip at
                       // a time releases the mutex in between, so a request from another thread
                       // can get in before the list is finished.
                       worker = std::thread(
                           [this]
                           {
                               for (std::size_t i = 0; i < recipes.size() && !stopping.load(); ++i)
                               {
                                   Rendered(i);
                               }
                           });
                   });
#endif
}

// Indices below the count are finished and are not written again, so they are read without the
// lock. Otherwise the calling thread renders up to `index` itself: with three clips done, asking
// for index 5 renders 3, 4 and 5. The index must be below the number of recipes, which is not
// checked here.
const eng::AudioClipPtr& SoundBank::Rendered(std::size_t index) const
{
    if (index < renderedCount.load(std::memory_order_acquire))
    {
        return clips[index];
    }
    // Another thread may have rendered this clip while this one waited; the loop reads the count
    // again under the lock and then has nothing to do. The clock starts after the lock, so waiting
    // is not counted as rendering.
    std::lock_guard<std::mutex> lock(renderMutex);
    const auto began = std::chrono::steady_clock::now();
    // In order, on the one synthesiser: its noise runs on from clip to clip, so each clip is the
    // same however it came to be asked for.
    for (std::size_t i = renderedCount.load(std::memory_order_relaxed); i <= index; ++i)
    {
        const Recipe& recipe = recipes[i];
        clips[i] = Normalised(recipe.render(*synth), recipe.family, recipe.variant);
        // Published only after the clip is stored: this release pairs with the acquire at the top,
        // so a thread that sees the new count also sees the finished clip. In the other order a
        // reader could pick up a null pointer.
        renderedCount.store(i + 1, std::memory_order_release);
    }
    const auto took = std::chrono::steady_clock::now() - began;
    renderMicroseconds.fetch_add(std::chrono::duration_cast<std::chrono::microseconds>(took).count());
    return clips[index];
}

double SoundBank::RenderMilliseconds() const
{
    return static_cast<double>(renderMicroseconds.load()) / 1000.0;
}

std::size_t SoundBank::RenderedCount() const
{
    return renderedCount.load(std::memory_order_acquire);
}

const std::vector<eng::AudioClipPtr>& SoundBank::All() const
{
    // Asking for the last index renders everything before it, and the calling thread blocks until
    // that is done. The check keeps size() - 1 from wrapping round on an empty bank.
    if (!clips.empty())
    {
        Rendered(clips.size() - 1);
    }
    return clips;
}

float SoundBank::TargetLoudness(SoundFamily family)
{
    // Music under everything that asks for attention; celebrations above the clicks; shots a
    // touch under the clicks, as they come by the dozen.
    switch (family)
    {
    case SoundFamily::Music:
        return -14.0f;
    case SoundFamily::Interface:
        return -20.0f;
    case SoundFamily::Reward:
        return -15.0f;
    case SoundFamily::Range:
        return -18.0f;
    case SoundFamily::Shot:
        return -20.0f;
    case SoundFamily::Impact:
        return -22.0f;
    }
    // Reached only by a value outside the enumerators, which gets the level of Interface.
    return -20.0f;
}

float SoundBank::TargetLoudness(SoundFamily family, int variant)
{
    if (family != SoundFamily::Shot)
    {
        return TargetLoudness(family);
    }
    // Centres the tiers on the family's level: with five variants the middle would be 2, and the
    // offsets would run from two steps below to two steps above.
    const float middle = 0.5f * static_cast<float>(SHOT_VARIANTS - 1);
    return TargetLoudness(family) + SHOT_TIER_STEP * (static_cast<float>(variant) - middle);
}

eng::AudioClipPtr SoundBank::Normalised(eng::AudioClip clip, SoundFamily family, int variant)
{
    const float loudness = eng::ClipLoudness(clip);
    const float peak = clip.Peak();
    // A silent clip is left as it is: it has no level to raise, and a peak of zero would be
    // divided by below.
    if (loudness > eng::SILENCE_LUFS && peak > 0.0f)
    {
        // Turns a gap in decibels into a factor: a Range clip measured at -24 against its target
        // of -18 needs 6 dB, about 2.0 times. The next line lowers that if the loudest sample
        // would pass PEAK_LIMIT, so a spiky clip can end up quieter than its target.
        float gain = std::pow(10.0f, (TargetLoudness(family, variant) - loudness) / 20.0f);
        gain = std::min(gain, PEAK_LIMIT / peak);
        for (float& sample : clip.samples)
        {
            sample *= gain;
        }
    }
    return std::make_shared<const eng::AudioClip>(std::move(clip));
}

// An unknown name counts as an interface sound. Only the recipes are read, so asking does not
// render anything.
SoundFamily SoundBank::FamilyOf(const std::string& name) const
{
    const std::size_t index = Find(name);
    return index < recipes.size() ? recipes[index].family : SoundFamily::Interface;
}

std::size_t SoundBank::Find(const std::string& name) const
{
    for (std::size_t i = 0; i < recipes.size(); ++i)
    {
        if (recipes[i].name == name)
        {
            return i;
        }
    }
    // One past the last index stands for not found; callers compare with recipes.size() before
    // using the result.
    return recipes.size();
}

SoundBank& SoundBank::Shared()
{
    // Built on the first call, once even if several threads arrive together, and destroyed at
    // program exit, where the destructor stops the worker.
    static SoundBank bank;
    return bank;
}

// Gives null for an unknown name. For a known one the call can block, since a clip that is not
// ready is rendered on the calling thread together with those listed before it.
eng::AudioClipPtr SoundBank::Get(const std::string& name) const
{
    const std::size_t index = Find(name);
    return index < recipes.size() ? Rendered(index) : nullptr;
}

} // namespace content
