/*
 * Synthesizes short sound effects by mixing tones and filtered noise into a sample buffer. The
 * recipe functions add layers at times given in seconds from the start; a table joins each
 * function to a length, peak level, loop flag and seed. Render takes one table row, sizes the
 * buffer, seeds a random generator, runs the recipe and then finishes the result. Because the last
 * step scales to the row's peak, amplitudes inside a recipe set the balance between its layers,
 * not the final loudness.
 */
#include "SoundRecipes.h"

#include <cmath>

namespace soundgen {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Seconds that a looped sound is made longer by, to be cross-faded into its start.
constexpr double kLoopFade = 0.5;

// Equal-tempered pitch of a MIDI note number (69: A4, 440 Hz).
double Midi(int note) {
    // Twelve notes double the frequency: note 81 gives 440 * 2^(12/12) = 880 Hz, and note 60 about
    // 261.6 Hz.
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

constexpr int C4 = 60, E4 = 64, F4 = 65, Fs4 = 66, G4 = 67;
constexpr int C5 = 72, E5 = 76, G5 = 79, A5 = 81, B5 = 83;
constexpr int C6 = 84, E6 = 88, G6 = 91, A6 = 93, B6 = 95;
constexpr int C7 = 96, E7 = 100;

// Fields not set here keep Tone's defaults: 5 ms attack, 20 ms release, no glide, no vibrato.
// Callers that need others change the returned tone before adding it. A decay of 0 holds the note
// until its release.
Tone Note(int note, double start, double length, double amplitude, Timbre timbre, double decay = 0) {
    Tone tone;
    tone.frequency = Midi(note);
    tone.start = start;
    tone.length = length;
    tone.amplitude = amplitude;
    tone.timbre = timbre;
    tone.decay = decay;
    return tone;
}

void Ring(SampleBuffer& b, Random& r) {
    Noise whoosh;
    whoosh.length = 0.5;
    whoosh.amplitude = 0.9;
    whoosh.centerStart = 400;
    whoosh.centerEnd = 2400;
    whoosh.q = 1.2;
    whoosh.swell = true;
    b.Add(whoosh, r);
    b.Add(Note(E6, 0.16, 0.64, 0.35, Timbre::Bell, 0.25));
    b.Add(Note(B6, 0.24, 0.56, 0.28, Timbre::Bell, 0.22));
}

// The second note enters at 0.075 s, halfway through the first one's 10 ms fade (0.07 to 0.08 s),
// so there is no gap between them.
void Coin(SampleBuffer& b, Random&) {
    Tone first = Note(B5, 0.0, 0.08, 0.4, Timbre::Hollow);
    first.release = 0.01;
    b.Add(first);
    b.Add(Note(E6, 0.075, 0.375, 0.4, Timbre::Hollow, 0.12));
}

// The coin fly-in's last coin: the coin's two notes, then the chord above them rung together.
void CoinTotal(SampleBuffer& b, Random&) {
    b.Add(Note(B5, 0.0, 0.07, 0.35, Timbre::Hollow));
    b.Add(Note(E6, 0.06, 0.12, 0.35, Timbre::Hollow));
    for (int note : {E6, G6, B6})
        b.Add(Note(note, 0.14, 0.6, 0.22, Timbre::Bell, 0.2));
}

void Star(SampleBuffer& b, Random& r) {
    const int notes[] = {C6, E6, G6, C7, E7};
    for (int i = 0; i < 5; ++i) {
        // Each note rings until 0.9 s whatever its start, so the run piles up into a chord: the
        // last starts at 0.22 s and lasts 0.68 s.
        const double start = 0.055 * i;
        b.Add(Note(notes[i], start, 0.9 - start, 0.25, Timbre::Bell, 0.22));
    }
    // Glints after the run, on notes of the same chord.
    const int glints[] = {G6, C7, E7, C7, G6, E7};
    for (int i = 0; i < 6; ++i) {
        const double start = 0.3 + 0.07 * i + 0.02 * r.Unit();
        b.Add(Note(glints[i] + 12, start, 0.9 - start, 0.06, Timbre::Sine, 0.05));
    }
}

void Item(SampleBuffer& b, Random& r) {
    // The C4 passed here is never heard, since the frequency is replaced on the next line. Other
    // gliding layers do the same, so tune their frequency fields, not the note.
    Tone pop = Note(C4, 0.0, 0.12, 0.6, Timbre::Sine, 0.04);
    pop.frequency = 250;
    pop.endFrequency = 900;
    pop.attack = 0.002;
    b.Add(pop);
    Noise puff;
    puff.length = 0.04;
    puff.amplitude = 0.5;
    puff.centerStart = puff.centerEnd = 1800;
    puff.q = 0.8;
    puff.decay = 0.012;
    b.Add(puff, r);
    b.Add(Note(G5, 0.07, 0.2, 0.25, Timbre::Bell, 0.08));
    b.Add(Note(C6, 0.13, 0.27, 0.25, Timbre::Bell, 0.1));
}

void BallThrow(SampleBuffer& b, Random& r) {
    Noise whoosh;
    whoosh.length = 0.42;
    whoosh.amplitude = 1.0;
    whoosh.centerStart = 1800;
    whoosh.centerEnd = 500;
    whoosh.q = 1.5;
    whoosh.swell = true;
    b.Add(whoosh, r);
    Tone body = Note(C5, 0.05, 0.3, 0.06, Timbre::Sine, 0.15);
    body.frequency = 600;
    body.endFrequency = 300;
    b.Add(body);
}

void Hit(SampleBuffer& b, Random& r) {
    Tone thud = Note(C4, 0.0, 0.28, 0.9, Timbre::Sine, 0.08);
    // Starts high enough for a phone's small speaker to carry it.
    thud.frequency = 220;
    thud.endFrequency = 70;
    thud.attack = 0.002;
    b.Add(thud);
    Noise knock;
    knock.length = 0.05;
    knock.amplitude = 0.7;
    knock.centerStart = knock.centerEnd = 500;
    knock.q = 0.7;
    knock.decay = 0.015;
    b.Add(knock, r);
}

void BalloonPop(SampleBuffer& b, Random& r) {
    Noise burst;
    burst.length = 0.22;
    burst.amplitude = 1.0;
    burst.centerStart = 1500;
    burst.centerEnd = 800;
    burst.q = 0.6;
    burst.attack = 0.001;
    burst.decay = 0.03;
    b.Add(burst, r);
    Tone bump = Note(C4, 0.0, 0.2, 0.5, Timbre::Sine, 0.04);
    bump.frequency = 300;
    bump.endFrequency = 90;
    bump.attack = 0.001;
    b.Add(bump);
}

void Countdown(SampleBuffer& b, Random&) {
    Tone beep = Note(A5, 0.0, 0.22, 0.5, Timbre::Soft, 0.4);
    beep.release = 0.05;
    b.Add(beep);
}

void CountdownGo(SampleBuffer& b, Random&) {
    Tone beep = Note(A6, 0.0, 0.6, 0.5, Timbre::Soft, 0.5);
    beep.release = 0.12;
    b.Add(beep);
}

void Goal(SampleBuffer& b, Random&) {
    const int run[] = {C5, E5, G5};
    // Notes start 0.12 s apart but last 0.13 s, so each overlaps the next by 10 ms; the third ends
    // at 0.37 s, just after the top note and chord enter at 0.36 s.
    for (int i = 0; i < 3; ++i)
        b.Add(Note(run[i], 0.12 * i, 0.13, 0.35, Timbre::Brass));
    Tone top = Note(C6, 0.36, 1.24, 0.35, Timbre::Brass, 1.2);
    top.vibratoRate = 5.5;
    top.vibratoDepth = 0.004;
    top.release = 0.3;
    b.Add(top);
    for (int note : {C5, E5, G5}) {
        Tone chord = Note(note, 0.36, 1.24, 0.16, Timbre::Brass, 1.0);
        chord.release = 0.3;
        b.Add(chord);
    }
    Tone drum = Note(C4, 0.36, 0.4, 0.45, Timbre::Sine, 0.15);
    drum.frequency = 110;
    drum.endFrequency = 80;
    b.Add(drum);
}

void Button(SampleBuffer& b, Random& r) {
    Tone blip = Note(C6, 0.0, 0.05, 0.6, Timbre::Sine, 0.012);
    blip.frequency = 1400;
    blip.endFrequency = 1000;
    blip.attack = 0.001;
    blip.release = 0.01;
    b.Add(blip);
    Noise tick;
    tick.length = 0.008;
    tick.amplitude = 0.2;
    tick.centerStart = tick.centerEnd = 4000;
    tick.attack = 0.0005;
    // Noise's default 10 ms release would be longer than this 8 ms burst.
    tick.release = 0.004;
    b.Add(tick, r);
}

// A snare roll that speeds up and swells, ending on an accent.
void Gacha(SampleBuffer& b, Random& r) {
    double t = 0;
    int stroke = 0;
    while (t < 1.3) {
        const double progress = t / 1.3;
        const double level = (0.25 + 0.35 * progress) * (0.9 + 0.2 * r.Unit());
        Noise snare;
        snare.start = t;
        snare.length = 0.08;
        snare.amplitude = level;
        snare.centerStart = snare.centerEnd = stroke % 2 == 0 ? 1800 : 1650;
        snare.q = 0.8;
        snare.attack = 0.001;
        snare.decay = 0.03;
        b.Add(snare, r);
        Tone skin = Note(C4, t, 0.06, 0.5 * level, Timbre::Sine, 0.03);
        skin.frequency = 200;
        skin.endFrequency = 160;
        skin.attack = 0.001;
        b.Add(skin);
        // The gap shrinks from 90 ms at the start towards 35 ms as progress nears 1. It stays
        // positive, which is what lets the loop end.
        t += 0.09 - 0.055 * progress;
        ++stroke;
    }
    // The accent enters at 1.32 s, after the last stroke has started, and both its crash and kick
    // end at 1.6 s, inside the recipe's 1.65 s.
    Noise crash;
    crash.start = 1.32;
    crash.length = 0.28;
    crash.amplitude = 0.5;
    crash.centerStart = 5000;
    crash.centerEnd = 3500;
    crash.q = 0.5;
    crash.decay = 0.12;
    b.Add(crash, r);
    Tone kick = Note(C4, 1.32, 0.28, 0.7, Timbre::Sine, 0.1);
    kick.frequency = 120;
    kick.endFrequency = 60;
    kick.attack = 0.001;
    b.Add(kick);
}

void Win(SampleBuffer& b, Random&) {
    struct Step {
        int note;
        double start;
        double length;
    };
    const Step melody[] = {{G5, 0.0, 0.13},  {C6, 0.12, 0.13}, {E6, 0.24, 0.13},
                           {G6, 0.36, 0.25}, {E6, 0.6, 0.13},  {G6, 0.72, 1.38}};
    for (const Step& s : melody) {
        // Only the final melody note, 1.38 s long, passes this test and dies away; the shorter
        // ones are held.
        const double decay = s.length > 1 ? 0.9 : 0;
        b.Add(Note(s.note, s.start, s.length, 0.3, Timbre::Soft, decay));
        b.Add(Note(s.note + 12, s.start, s.length, 0.06, Timbre::Bell, 0.3));  // sparkle an octave up
    }
    for (int note : {C5, E5, G5}) {
        Tone chord = Note(note, 0.72, 1.38, 0.14, Timbre::Soft, 0.9);
        chord.release = 0.3;
        b.Add(chord);
    }
    b.Add(Note(C4, 0.0, 0.36, 0.25, Timbre::Soft, 0.3));
    b.Add(Note(C4, 0.72, 1.38, 0.25, Timbre::Soft, 0.8));
}

// A gentle falling "aww": four sagging notes, the last one held with a wobble.
void Lose(SampleBuffer& b, Random&) {
    const int notes[] = {G4, Fs4, F4, E4};
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        // Starts are 0.32 s apart and the first three notes last 0.3 s, leaving 20 ms of silence
        // after each; the last runs from 0.96 to 1.86 s.
        Tone tone = Note(notes[i], 0.32 * i, last ? 0.9 : 0.3, 0.35, Timbre::Brass, last ? 0.7 : 0);
        // Each note sags as it sounds: 0.985 is about a quarter of a semitone down, 0.97 about
        // half.
        tone.endFrequency = tone.frequency * (last ? 0.97 : 0.985);
        tone.attack = 0.02;
        tone.release = last ? 0.3 : 0.06;
        if (last) {
            tone.vibratoRate = 5;
            tone.vibratoDepth = 0.012;
        }
        b.Add(tone);
    }
}

// Airy noise in two bands whose levels and colors drift with gusts. Every drift repeats a whole number
// of times over the loop, so the loop's end matches its start.
void Wind(SampleBuffer& b, Random& r) {
    // Render makes a looped buffer kLoopFade longer and MakeLoop drops that part again, so the
    // drifts are timed to the final length: 4.5 - 0.5 = 4 s. Timing them to b.Seconds() would put
    // the gains out of step where the loop joins.
    const double loop = b.Seconds() - kLoopFade;
    SampleBuffer low(b.Seconds());
    SampleBuffer high(b.Seconds());
    Noise body;
    body.length = b.Seconds();
    body.amplitude = 1.0;
    body.centerStart = body.centerEnd = 350;
    body.q = 0.7;
    // No fades here: a rise or fall at the ends would carry into the loop's cross-fade and be
    // heard as a dip on each repeat.
    body.attack = 0;
    body.release = 0;
    low.Add(body, r);
    Noise whistle = body;
    whistle.centerStart = whistle.centerEnd = 1100;
    whistle.q = 2.0;
    high.Add(whistle, r);
    // One and two cycles per loop; the gain stays between 0.3 and 1.
    b.AddScaled(low, [loop](double t) {
        const double phase = 2 * kPi * t / loop;
        return 0.65 + 0.25 * std::sin(phase + 1.0) + 0.1 * std::sin(2 * phase + 2.5);
    });
    // Three cycles per loop, between 0 and 0.5, so the higher band dies out completely between
    // gusts.
    b.AddScaled(high, [loop](double t) { return 0.5 * (0.5 + 0.5 * std::sin(6 * kPi * t / loop + 0.4)); });
}

}  // namespace

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// A row's seconds is the finished length, without the extra loop time, and should reach past the
// recipe's last layer.
const std::vector<SoundRecipe>& AllSoundRecipes() {
    static const std::vector<SoundRecipe> recipes = {
        {"ring", 0.8, 0.8f, false, Ring, 11},
        {"coin", 0.45, 0.7f, false, Coin, 12},
        {"star", 0.9, 0.7f, false, Star, 13},
        {"coin_total", 0.8, 0.7f, false, CoinTotal, 26},
        {"item", 0.4, 0.75f, false, Item, 14},
        {"ball_throw", 0.45, 0.7f, false, BallThrow, 15},
        {"hit", 0.3, 0.85f, false, Hit, 16},
        {"balloon_pop", 0.25, 0.8f, false, BalloonPop, 17},
        {"countdown", 0.3, 0.7f, false, Countdown, 18},
        {"countdown_go", 0.65, 0.75f, false, CountdownGo, 19},
        {"goal", 1.7, 0.8f, false, Goal, 20},
        {"button", 0.08, 0.5f, false, Button, 21},
        {"gacha", 1.65, 0.8f, false, Gacha, 22},
        {"win", 2.2, 0.8f, false, Win, 23},
        {"lose", 1.9, 0.75f, false, Lose, 24},
        {"wind", 4.0, 0.45f, true, Wind, 25},
    };
    return recipes;
}

SampleBuffer Render(const SoundRecipe& recipe) {
    // A new generator per call keeps a sound independent of which others were rendered before it.
    Random random(recipe.seed);
    SampleBuffer buffer(recipe.seconds + (recipe.loop ? kLoopFade : 0));
    recipe.build(buffer, random);
    buffer.RemoveDc();
    if (recipe.loop) {
        buffer.MakeLoop(kLoopFade);
    } else {
        buffer.FadeOut(0.005);  // Whatever a recipe leaves ringing ends without a click.
    }
    // Done last, because the cross-fade or fade-out can change the largest sample.
    buffer.Normalize(recipe.peak);
    return buffer;
}

}  // namespace soundgen
