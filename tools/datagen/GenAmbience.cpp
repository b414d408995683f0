// The gardens' surroundings under the music: a day of breeze, rustling
// leaves, songbirds and a passing bee; a night of crickets, a far owl and
// frogs; the main menu's evening with a blackbird. Each is a loop of 38 to 44
// seconds whose calls fall at random (the same on every build): nothing
// comes round twice within a loop, and sounds that cross its end go on at its
// start, so the join is not heard.
#include <algorithm>
#include <cmath>
#include <vector>

#include "DataGen.h"
#include "ScoreRenderer.h"
#include "SoundKit.h"

using namespace soundkit;

namespace {

// A smooth wandering value 0..1 that comes back to itself after the loop:
// a few sines whose periods divide the loop's length.
struct Wander {
    Wander(Random& r, double loopSeconds, int first) {
        for (int k = 0; k < 4; ++k) {
            period[k] = loopSeconds / (first + k * 2 + (k > 1));
            phase[k] = r.Range(0, 2 * kPi);
        }
    }
    double At(double t) const {
        double v = 0;
        for (int k = 0; k < 4; ++k) v += std::sin(2 * kPi * t / period[k] + phase[k]) / (1 + k * 0.6);
        return std::clamp(0.5 + v / 4.4, 0.0, 1.0);
    }
    double period[4], phase[4];
};

// Wind in the garden: two noise channels through a band-pass that opens
// with the gusts, filtered twice round the loop so the filters' state at the
// start is the one at the end.
void Breeze(Buffer& b, Random& r, double level, double lowHz, double highHz) {
    const double seconds = double(b.frames) / kRate;
    Wander gust(r, seconds, 2);
    std::vector<float> noise(b.frames * 2);
    for (float& v : noise) v = static_cast<float>(r.Noise());
    Filter f[2], lp[2];
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < b.frames; ++i) {
            const double g = gust.At(double(i) / kRate);
            const double hz = lowHz + (highHz - lowHz) * g;
            for (int c = 0; c < 2; ++c) {
                const double band = f[c].Run(noise[i * 2 + c], hz, 0.8, 1);
                const double soft = lp[c].Run(band, hz * 2.5, 0.7, 0);
                if (pass == 1) b.data[i * 2 + c] += static_cast<float>(soft * level * (0.25 + 0.75 * g * g));
            }
        }
}

// Leaves: a hiss high above the wind that rises with the gusts and flutters
// fast, as leaves do; filtered twice round the loop like the wind.
void Leaves(Buffer& b, Random& r, double level) {
    const double seconds = double(b.frames) / kRate;
    Wander gust(r, seconds, 3);
    std::vector<float> noise(b.frames * 3);
    for (float& v : noise) v = static_cast<float>(r.Noise());
    Filter hiss[2], soft[2], flutter;
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < b.frames; ++i) {
            const double g = gust.At(double(i) / kRate);
            // A flicker of some 20 Hz from low-passed noise.
            const double flick = std::fabs(flutter.Run(noise[i * 3 + 2], 20, 0.6, 0)) * 40;
            for (int c = 0; c < 2; ++c) {
                const double v = soft[c].Run(hiss[c].Run(noise[i * 3 + c], 3800, 1.4, 1), 6500, 0.7, 0);
                if (pass == 1)
                    b.data[i * 2 + c] += static_cast<float>(v * level * g * g * g * std::min(1.5, 0.3 + flick));
            }
        }
}

// One whistled syllable: a sweep from f0 to f1 (with a bend through fm at
// its middle), a little vibrato, a soft second harmonic, sine-squared in
// level; distance takes off the highs.
void Syllable(Buffer& b, long start, double length, double f0, double fm, double f1, double vibrato, double amp,
              double pan, double harmonic = 0.12) {
    const int n = int(length * kRate);
    double phase = 0;
    Filter dull;
    for (int i = 0; i < n + 200; ++i) {
        const double u = std::min(1.0, double(i) / n);
        const double bend = u < 0.5 ? f0 + (fm - f0) * (u * 2) : fm + (f1 - fm) * ((u - 0.5) * 2);
        const double hz = bend * (1 + vibrato * std::sin(2 * kPi * 28 * i / kRate));
        phase += 2 * kPi * hz / kRate;
        const double env = i < n ? std::pow(std::sin(kPi * u), 2) : 0;
        const double v = (std::sin(phase) + harmonic * std::sin(2 * phase)) * env;
        b.AddPanned(start + i, dull.Run(v, 9000, 0.7, 0) * amp, pan);
    }
}

// A songbird's phrase: a motif of two to four syllables sung two or three
// times, then a closing flourish; every phrase is drawn anew.
void Songbird(Buffer& b, Random& r, double t, double amp, double pan, double pitch) {
    struct Syl {
        double len, f0, fm, f1, vib;
    };
    std::vector<Syl> motif;
    const int kinds = 2 + int(r.Uniform() * 3);
    for (int k = 0; k < kinds; ++k) {
        const double base = pitch * r.Range(0.75, 1.35);
        const int shape = int(r.Uniform() * 4);
        Syl s{r.Range(0.035, 0.11), base, base, base, shape == 3 ? 0.03 : 0.0};
        if (shape == 0) { // rising
            s.f0 = base * 0.7;
            s.fm = base * 0.9;
        } else if (shape == 1) { // falling
            s.f1 = base * 0.65;
            s.fm = base * 0.85;
        } else if (shape == 2) { // a chevron
            s.fm = base * 1.25;
            s.f1 = base * 0.8;
        }
        motif.push_back(s);
    }
    const int repeats = 2 + int(r.Uniform() * 2);
    for (int rep = 0; rep < repeats; ++rep)
        for (const Syl& s : motif) {
            Syllable(b, long(t * kRate), s.len, s.f0, s.fm, s.f1, s.vib, amp * r.Range(0.75, 1.0), pan);
            t += s.len + r.Range(0.025, 0.07);
        }
    // A trill to finish, now and then.
    if (r.Uniform() < 0.5) {
        const double hz = pitch * r.Range(1.1, 1.5);
        const int notes = 4 + int(r.Uniform() * 6);
        for (int i = 0; i < notes; ++i) {
            Syllable(b, long(t * kRate), 0.025, hz, hz * 1.1, hz, 0, amp * 0.7, pan);
            t += 0.045;
        }
    }
}

// A blackbird's song: fluty notes on a loose pentatonic, gliding, slower.
void Blackbird(Buffer& b, Random& r, double t, double amp, double pan) {
    static const double kScale[] = {1.0, 1.125, 1.25, 1.5, 1.667, 2.0};
    const double root = r.Range(1300, 1700);
    const int notes = 4 + int(r.Uniform() * 5);
    for (int i = 0; i < notes; ++i) {
        const double f = root * kScale[int(r.Uniform() * 6)];
        const double len = r.Range(0.08, 0.28);
        const double glide = r.Range(0.85, 1.15);
        Syllable(b, long(t * kRate), len, f, f * std::sqrt(glide), f * glide, 0.006, amp * r.Range(0.6, 1.0), pan,
                 0.05);
        t += len + r.Range(0.03, 0.12);
    }
    // The twittering end of a blackbird's phrase.
    for (int i = 0; i < 3 + int(r.Uniform() * 4); ++i) {
        const double f = root * r.Range(2.2, 3.2);
        Syllable(b, long(t * kRate), 0.03, f, f * 1.2, f * 0.8, 0, amp * 0.35, pan);
        t += 0.05;
    }
}

// A bee flying past: a buzz whose wings beat against its body's hum, near
// in the middle of the flight, crossing from one side to the other.
void Bee(Buffer& b, Random& r, double t, double seconds, double amp) {
    const double hz = r.Range(190, 250), from = r.Range(-1, 1), to = -from * r.Range(0.5, 1);
    const int n = int(seconds * kRate);
    double phase = 0;
    Filter body;
    for (int i = 0; i < n; ++i) {
        const double u = double(i) / n;
        const double near = std::pow(std::sin(kPi * u), 3);
        const double doppler = 1 + 0.03 * std::cos(kPi * u);
        phase += 2 * kPi * hz * doppler / kRate;
        const double saw = 2 * (phase / (2 * kPi) - std::floor(phase / (2 * kPi))) - 1;
        const double wings = 0.7 + 0.3 * std::sin(phase * 0.5);
        const double v = body.Run(saw * wings, 900 + 900 * near, 1.2, 1);
        b.AddPanned(long(t * kRate) + i, v * amp * near, from + (to - from) * u);
    }
}

// A field cricket: chirps of three or four quick pulses on one high note,
// a chirp every half second or so, resting now and then.
void Cricket(Buffer& b, Random& r, double amp, double pan, double hz) {
    const double seconds = double(b.frames) / kRate;
    const double every = r.Range(0.38, 0.62);
    const int pulses = 3 + int(r.Uniform() * 2);
    for (double t = r.Range(0, 1); t < seconds; t += every * r.Range(0.92, 1.08)) {
        if (r.Uniform() < 0.04) t += r.Range(1.5, 4.0); // a pause
        for (int p = 0; p < pulses; ++p) {
            const long start = long((t + p * 0.032) * kRate);
            const int n = int(0.019 * kRate);
            for (int i = 0; i < n; ++i) {
                const double env = std::pow(std::sin(kPi * i / n), 2);
                b.AddPanned(start + i, std::sin(2 * kPi * hz * i / kRate) * env * amp, pan);
            }
        }
    }
}

// A tawny owl far off: a long hoot, a pause, then a shorter wavering one.
void Owl(Buffer& b, double t, double amp, double pan) {
    auto hoot = [&](double at, double len, double f0, double f1, double wobble) {
        const int n = int(len * kRate);
        double phase = 0;
        for (int i = 0; i < n; ++i) {
            const double u = double(i) / n;
            const double f = (f0 + (f1 - f0) * u) * (1 + wobble * std::sin(2 * kPi * 9 * i / kRate));
            phase += 2 * kPi * f / kRate;
            const double env = std::min(1.0, u * 8) * std::pow(1 - u, 1.5);
            const double v = std::sin(phase) + 0.18 * std::sin(2 * phase);
            b.AddPanned(long(at * kRate) + i, v * env * amp, pan);
        }
    };
    hoot(t, 0.7, 420, 390, 0.0);
    hoot(t + 1.9, 0.25, 400, 410, 0.0);
    hoot(t + 2.35, 0.9, 410, 380, 0.02);
}

// Frogs by the water: a croak is a few rough pulses of a low buzz.
void Frog(Buffer& b, Random& r, double t, double amp, double pan) {
    const double hz = r.Range(180, 320);
    const int pulses = 2 + int(r.Uniform() * 3);
    Filter f;
    for (int p = 0; p < pulses; ++p) {
        const long start = long((t + p * 0.09) * kRate);
        const int n = int(0.06 * kRate);
        for (int i = 0; i < n + 300; ++i) {
            const double env = i < n ? std::sin(kPi * i / n) : 0;
            const double buzz = std::sin(2 * kPi * hz * i / kRate) * (0.6 + 0.4 * std::sin(2 * kPi * 55 * i / kRate));
            b.AddPanned(start + i, f.Run(buzz * env, 700, 2, 1) * amp, pan);
        }
    }
}

Buffer Day() {
    Buffer b(44.0, true);
    Random r(0xDA1);
    Breeze(b, r, 0.6, 350, 900);
    Leaves(b, r, 0.09);
    // Three songbirds at their places, taking turns, each phrase new.
    const double pans[3] = {-0.6, 0.15, 0.7}, pitch[3] = {3100, 3800, 2500}, amps[3] = {0.45, 0.3, 0.22};
    for (double t = 0.5; t < 44.0; t += r.Range(1.6, 4.2)) {
        const int who = int(r.Uniform() * 3);
        Songbird(b, r, t, amps[who], pans[who] + r.Range(-0.1, 0.1), pitch[who]);
    }
    Bee(b, r, 9.0, 3.2, 0.12);
    Bee(b, r, 31.0, 2.6, 0.09);
    return b;
}

Buffer Night() {
    Buffer b(40.0, true);
    Random r(0x9167);
    Breeze(b, r, 0.35, 220, 520);
    const double pans[4] = {-0.7, -0.2, 0.35, 0.8}, amps[4] = {0.05, 0.03, 0.04, 0.022};
    const double hz[4] = {4400, 4750, 4600, 5000};
    for (int c = 0; c < 4; ++c) Cricket(b, r, amps[c], pans[c], hz[c]);
    Owl(b, 6.0, 0.16, -0.5);
    Owl(b, 27.5, 0.12, 0.4);
    for (double t = 2.0; t < 40.0; t += r.Range(2.5, 7.5)) Frog(b, r, t, r.Range(0.2, 0.35), r.Range(-0.8, 0.8));
    return b;
}

Buffer Evening() {
    Buffer b(38.0, true);
    Random r(0xE7E);
    Breeze(b, r, 0.45, 300, 700);
    Leaves(b, r, 0.05);
    for (double t = 1.0; t < 38.0; t += r.Range(4.5, 8.0)) Blackbird(b, r, t, r.Range(0.12, 0.18), r.Range(-0.5, 0.5));
    for (double t = 3.0; t < 38.0; t += r.Range(5.0, 9.0)) Songbird(b, r, t, 0.05, r.Range(-0.8, 0.8), 4000);
    Cricket(b, r, 0.012, 0.6, 4600);
    Cricket(b, r, 0.009, -0.7, 4900);
    return b;
}

} // namespace

VG_DATAGEN(ambience) {
    struct Loop {
        const char* path;
        Buffer (*make)();
        double loudness;
    };
    const Loop loops[] = {
        {"data/sounds/ambient_day.ogg", Day, -27},
        {"data/sounds/ambient_night.ogg", Night, -29},
        {"data/sounds/ambient_menu.ogg", Evening, -28},
    };
    bool ok = true;
    for (const Loop& l : loops) {
        Buffer b = l.make();
        Music_SetLoudness(b.data, l.loudness);
        ok = WriteOgg(ctx, l.path, b, 0.0f) && ok;
    }
    return ok;
}
