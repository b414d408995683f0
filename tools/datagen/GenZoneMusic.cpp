// The zones' music while a level is played: one loop a zone, each with its
// own mode, tempo, melody and bass, so that every garden sounds like itself.
// Every note ends before the loop point, so each loop joins without a click.
#include <cstdio>
#include <vector>

#include "ArtKit.h"
#include "DataGen.h"

using namespace artkit;

namespace {

struct ZoneTune {
    double beat;          // seconds a step
    int root;             // semitones from A4
    int melody[16];       // scale degrees, -99 a rest
    int bass[4];          // one a bar of four steps
    double melodyGain, bassGain;
};

// Degrees of a seven-note scale (with octaves below and above).
int Degree(const int* scale, int d) {
    int octave = 0;
    while (d < 0) {
        d += 7;
        octave--;
    }
    while (d >= 7) {
        d -= 7;
        octave++;
    }
    return scale[d] + 12 * octave;
}

} // namespace

VG_DATAGEN(zonemusic) {
    // 1 meadow (major), 2 orchard (mixolydian), 3 marsh (dorian), 4 desert
    // (phrygian), 5 forest (aeolian), 6 mountains (lydian), 7 the magic garden
    // (harmonic minor).
    static const int kScales[7][7] = {{0, 2, 4, 5, 7, 9, 11}, {0, 2, 4, 5, 7, 9, 10}, {0, 2, 3, 5, 7, 9, 10},
                                      {0, 1, 3, 5, 7, 8, 10}, {0, 2, 3, 5, 7, 8, 10}, {0, 2, 4, 6, 7, 9, 11},
                                      {0, 2, 3, 5, 7, 8, 11}};
    const int R = -99;
    static const ZoneTune kTunes[7] = {
        {0.30, 3, {0, 2, 4, 2, 5, 4, 2, R, 0, 2, 4, 7, 6, 4, 2, R}, {0, 3, 4, 0}, 0.30, 0.20},
        {0.27, 5, {4, R, 4, 5, 6, 5, 4, 2, 1, R, 1, 2, 4, 2, 1, R}, {0, 6, 3, 4}, 0.28, 0.20},
        {0.36, 0, {0, R, 2, 3, 4, R, 3, 2, 1, R, 0, 1, 2, R, R, R}, {0, 3, 0, 4}, 0.30, 0.22},
        {0.33, 2, {0, 1, 0, R, 3, 4, 3, 1, 0, R, 4, 5, 4, 3, 1, R}, {0, 0, 1, 0}, 0.27, 0.24},
        {0.40, -2, {4, R, 2, R, 0, 2, 3, R, 4, R, 5, 4, 2, R, R, R}, {0, 5, 3, 4}, 0.28, 0.22},
        {0.25, 7, {0, 4, 7, 4, 3, 4, 6, 4, 2, 4, 7, 9, 7, 4, 2, R}, {0, 1, 4, 0}, 0.24, 0.18},
        {0.32, 1, {0, 2, 4, 6, 7, 6, 4, R, 5, 4, 2, 1, 0, R, 6, R}, {0, 5, 4, 4}, 0.28, 0.22},
    };
    bool ok = true;
    for (int z = 0; z < 7; z++) {
        const ZoneTune& t = kTunes[z];
        const int* scale = kScales[z];
        std::vector<Tone> notes;
        for (int i = 0; i < 16; i++) {
            if (t.melody[i] == R) continue;
            int semis = t.root + Degree(scale, t.melody[i]);
            notes.push_back({i * t.beat, t.beat * 0.9, Semitone(semis), t.melodyGain});
        }
        for (int b = 0; b < 4; b++) {
            int semis = t.root - 24 + Degree(scale, t.bass[b]);
            notes.push_back({b * 4 * t.beat, t.beat * 3.8, Semitone(semis), t.bassGain});
            notes.push_back({b * 4 * t.beat + 2 * t.beat, t.beat * 1.8, Semitone(semis + 7), t.bassGain * 0.6});
        }
        char path[64];
        snprintf(path, sizeof(path), "data/music/zone%d.wav", z + 1);
        ok = WriteTones(ctx, path, notes, 16 * t.beat) && ok;
    }
    return ok;
}
