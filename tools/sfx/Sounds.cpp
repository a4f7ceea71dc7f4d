/*
 * Composes the game's sounds from synthesised voices and writes each one as a WAV file. Effects
 * and Music mix voices into a Track of fixed length, and Save levels it, fades its ends and writes
 * it. Successful writes are counted in a file-wide counter that MakeAll resets and returns, so
 * calls to MakeAll must not overlap. A file that cannot be written is reported and the rest are
 * still made.
 */
#include "Sounds.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "Synth.h"

namespace sfx {

namespace {

int g_written = 0;

// Normalizing means the gains within one sound only set the balance between its voices; `peak`
// alone sets how loud the file is. The short fades bring the first and last samples to zero, so
// playback does not click.
void Save(Track& t, const std::string& root, const std::string& rel, float peak = 0.85f) {
    t.Normalize(peak);
    t.Fade(0.002f, 0.01f);
    const auto p = std::filesystem::path(root) / rel;
    std::filesystem::create_directories(p.parent_path());
    if (t.SaveWav(p.string()))
        ++g_written;
    else
        std::fprintf(stderr, "dropfort-sfx: cannot write %s\n", p.c_str());
}

// With the decay as long as the note and no sustain, the level falls in a straight line over the
// whole note. A 0.25 s tone with the default 0.005 s attack is at 1 - 0.245 / 0.25 = 0.02 when its
// release begins. Callers that want a held note override sustain and decay.
Voice Tone(Wave w, float hz0, float hz1, float dur, float gain) {
    Voice v;
    v.wave = w;
    v.startHz = hz0;
    v.endHz = hz1;
    v.duration = dur;
    v.decay = dur;
    v.sustain = 0;
    v.gain = gain;
    return v;
}

void Effects(const std::string& root) {
    const std::string dir = "Sounds/Effects/";
    {  // Drop: a soft falling whoop.
        Track t(0.35f);
        t.Add(Tone(Wave::Triangle, 700, 260, 0.25f, 0.8f), 0);
        // Noise ignores pitch, but Track::Add still divides the end frequency by the start one, so
        // both are 1 rather than 0.
        t.Add(Tone(Wave::Noise, 1, 1, 0.05f, 0.15f), 0);
        Save(t, root, dir + "Drop.wav");
    }
    {  // Merge: a bright rising pop with a sparkle.
        Track t(0.45f);
        Voice pop = Tone(Wave::Sine, 300, 900, 0.12f, 0.9f);
        t.Add(pop, 0);
        // Plays notes 84, 88 and 92 at 0.08, 0.14 and 0.20 s, each starting before the one before
        // it has ended.
        for (int i = 0; i < 3; ++i)
            t.Add(Tone(Wave::Square, Note(84 + i * 4), Note(84 + i * 4), 0.08f, 0.18f), 0.08f + i * 0.06f);
        Save(t, root, dir + "Merge.wav");
    }
    {  // Hit: a thud with a crack.
        Track t(0.25f);
        t.Add(Tone(Wave::Sine, 180, 60, 0.15f, 1.0f), 0);
        Voice crack = Tone(Wave::Noise, 1, 1, 0.06f, 0.5f);
        crack.lowpassHz = 3000;
        t.Add(crack, 0);
        Save(t, root, dir + "Hit.wav");
    }
    {  // TowerHit: a heavy boom with rubble.
        Track t(0.7f);
        t.Add(Tone(Wave::Sine, 110, 35, 0.5f, 1.0f), 0);
        Voice rubble = Tone(Wave::Noise, 1, 1, 0.45f, 0.45f);
        rubble.lowpassHz = 900;
        t.Add(rubble, 0.02f);
        Save(t, root, dir + "TowerHit.wav");
    }
    {  // Shoot: a twang.
        Track t(0.3f);
        Voice twang = Tone(Wave::Saw, 520, 380, 0.2f, 0.5f);
        twang.lowpassHz = 2500;
        t.Add(twang, 0);
        Save(t, root, dir + "Shoot.wav");
    }
    {  // Win: a major arpeggio with a held chord.
        Track t(1.6f);
        const int notes[] = {72, 76, 79, 84};
        for (int i = 0; i < 4; ++i) {
            Voice v = Tone(Wave::Square, Note(notes[i]), Note(notes[i]), 0.18f, 0.3f);
            v.duty = 0.25f;
            t.Add(v, i * 0.12f);
        }
        // The chord starts at 0.5 s, holds for 0.9 s and releases for 0.2 s, which ends exactly at
        // the track's 1.6 s. A longer chord needs a longer track, or its end is cut off.
        for (int n : {72, 76, 79, 84}) {
            Voice v = Tone(Wave::Triangle, Note(n), Note(n), 0.9f, 0.3f);
            v.sustain = 0.6f;
            v.decay = 0.3f;
            v.release = 0.2f;
            t.Add(v, 0.5f);
        }
        Save(t, root, dir + "Win.wav");
    }
    {  // Lose: a sad falling line.
        Track t(1.5f);
        const int notes[] = {67, 66, 65, 62};
        for (int i = 0; i < 4; ++i) {
            // The last note is longer and slides to 0.94 of its pitch, about a semitone down.
            Voice v = Tone(Wave::Triangle, Note(notes[i]), Note(notes[i]) * (i == 3 ? 0.94f : 1.0f),
                           i == 3 ? 0.7f : 0.25f, 0.5f);
            // A rate of 0 turns vibrato off, so the depth set below matters only for the last
            // note.
            v.vibratoHz = i == 3 ? 5.0f : 0;
            v.vibratoDepth = 0.01f;
            t.Add(v, i * 0.28f);
        }
        Save(t, root, dir + "Lose.wav");
    }
    {  // Click: a short tick.
        Track t(0.08f);
        t.Add(Tone(Wave::Square, 1800, 1200, 0.03f, 0.4f), 0);
        Save(t, root, dir + "Click.wav", 0.6f);
    }
    {  // Spawn: a tiny bloop.
        Track t(0.15f);
        t.Add(Tone(Wave::Sine, 500, 750, 0.08f, 0.6f), 0);
        Save(t, root, dir + "Spawn.wav", 0.6f);
    }
    {  // Door: a creak and a clunk.
        Track t(0.6f);
        Voice creak = Tone(Wave::Saw, 140, 220, 0.4f, 0.3f);
        creak.lowpassHz = 800;
        creak.vibratoHz = 18;
        creak.vibratoDepth = 0.05f;
        t.Add(creak, 0);
        // The clunk comes at 0.42 s, just after the creak's 0.4 s body, while the creak is
        // releasing.
        t.Add(Tone(Wave::Sine, 90, 50, 0.15f, 0.8f), 0.42f);
        Save(t, root, dir + "Door.wav");
    }
    {  // Collapse: a long rumble of falling stone under a low crash.
        Track t(1.6f);
        t.Add(Tone(Wave::Sine, 80, 28, 1.2f, 1.0f), 0);
        Voice rumble = Tone(Wave::Noise, 1, 1, 1.4f, 0.6f);
        rumble.lowpassHz = 600;
        t.Add(rumble, 0);
        // Chunks start 0.19 s apart and last 0.17 s with their release, so they are heard as
        // separate falls over the rumble.
        for (int i = 0; i < 5; ++i) {
            Voice chunk = Tone(Wave::Noise, 1, 1, 0.12f, 0.4f);
            chunk.lowpassHz = 1800;
            t.Add(chunk, 0.15f + i * 0.19f);
        }
        Save(t, root, dir + "Collapse.wav");
    }
    {  // Death: a deflating blip.
        Track t(0.35f);
        t.Add(Tone(Wave::Square, 600, 120, 0.28f, 0.35f), 0);
        Save(t, root, dir + "Death.wav");
    }
}

// A looped tune: drums, bass and a lead over a chord progression.
void Music(const std::string& root, const std::string& name, int bpm, const std::vector<int>& roots,
           const std::vector<int>& melody, Wave lead) {
    const float beat = 60.0f / bpm;
    const int bars = static_cast<int>(roots.size());
    // The track is exactly as long as its bars, with no room for a tail, so that it loops in time.
    // Eight bars at 140 bpm give 32 beats of about 0.43 s, or 13.7 s.
    Track t(bars * 4 * beat);
    for (int bar = 0; bar < bars; ++bar) {
        const float b0 = bar * 4 * beat;
        for (int q = 0; q < 4; ++q) {
            const float at = b0 + q * beat;
            // Beats 0 and 2 get the kick, beats 1 and 3 the snare; the hat below falls halfway
            // between beats.
            if (q % 2 == 0)
                t.Add(Tone(Wave::Sine, 150, 45, 0.12f, 0.9f), at);  // kick
            else {
                Voice snare = Tone(Wave::Noise, 1, 1, 0.12f, 0.35f);
                snare.lowpassHz = 5000;
                t.Add(snare, at);
            }
            Voice hat = Tone(Wave::Noise, 1, 1, 0.03f, 0.1f);
            t.Add(hat, at + beat / 2);
            // The bass plays two octaves under the bar's root: root 57 gives note 33, which is 55
            // Hz. It lasts 0.8 of a beat, so repeated notes stay apart.
            Voice bass =
                Tone(Wave::Triangle, Note(roots[bar] - 24), Note(roots[bar] - 24), beat * 0.8f, 0.45f);
            bass.sustain = 0.7f;
            bass.decay = 0.1f;
            t.Add(bass, at);
        }
        // Offsets in semitones form a major triad on whatever root the bar has. The pad stops at
        // 95% of the bar, which leaves room for its release before the next chord.
        for (int k : {0, 4, 7}) {  // soft pad chord
            Voice pad =
                Tone(Wave::Triangle, Note(roots[bar] + k), Note(roots[bar] + k), 4 * beat * 0.95f, 0.08f);
            pad.attack = 0.2f;
            pad.sustain = 0.8f;
            pad.decay = 0.3f;
            t.Add(pad, b0);
        }
    }
    // Each entry takes half a beat, so eight fill a bar and an eight-bar tune needs 64. Entry 9
    // starts at beat 4.5, the second eighth of the second bar. Rests still use up their slot.
    for (size_t i = 0; i < melody.size(); ++i) {
        if (melody[i] <= 0) continue;
        Voice v = Tone(lead, Note(melody[i]), Note(melody[i]), beat * 0.45f, 0.22f);
        v.duty = 0.3f;
        v.sustain = 0.5f;
        v.decay = 0.08f;
        v.release = 0.05f;
        v.lowpassHz = 4000;
        t.Add(v, i * beat / 2);
    }
    Save(t, root, "Sounds/Musics/" + name + ".wav", 0.7f);
}

}  // namespace

int MakeAll(const std::string& root) {
    g_written = 0;
    Effects(root);
    // Eight bars each, eighth-note melodies (0 is a rest).
    Music(root, "Home", 110, {60, 57, 53, 55, 60, 57, 53, 55},
          {72, 0,  76, 79, 76, 0,  74, 72, 69, 0,  72, 76, 74, 0,  72, 69, 65, 0,  69, 72, 74, 72,
           69, 65, 67, 0,  71, 74, 72, 71, 69, 67, 72, 0,  76, 79, 81, 79, 76, 74, 72, 0,  69, 72,
           76, 74, 72, 69, 69, 0,  65, 69, 72, 69, 65, 64, 67, 0,  67, 71, 74, 0,  72, 0},
          Wave::Triangle);
    Music(root, "Battle", 140, {57, 57, 53, 55, 57, 57, 60, 55},
          {69, 72, 76, 72, 69, 72, 76, 81, 69, 72, 76, 72, 79, 76, 72, 76, 65, 69, 72, 69, 65, 69,
           72, 77, 67, 71, 74, 71, 67, 71, 74, 79, 69, 72, 76, 72, 69, 72, 76, 81, 81, 79, 76, 72,
           76, 79, 81, 84, 72, 76, 79, 76, 72, 76, 79, 84, 79, 74, 71, 67, 71, 74, 79, 0},
          Wave::Square);
    return g_written;
}

}  // namespace sfx
