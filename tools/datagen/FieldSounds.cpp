// Recipes of the garden's sounds; see FieldSounds.h.
#include "FieldSounds.h"

#include <algorithm>
#include <cmath>

using namespace soundkit;

namespace fieldsounds {

namespace {

long At(double seconds) { return static_cast<long>(seconds * kRate); }

// A tiny click: a few milliseconds of noise through a band-pass.
void Click(Buffer& b, Random& r, double t, double hz, double ms, double amp, double q = 2) {
    Filter f;
    const int n = static_cast<int>(ms / 1000 * kRate);
    for (int i = 0; i < n + 300; ++i) {
        const double env = i < n ? std::exp(-4.0 * i / n) : 0;
        b.AddPanned(At(t) + i, f.Run(r.Noise() * env, hz, q, 1) * amp, 0);
    }
}

// A damped sine, gliding from f0 to f1: the body of knocks, pops and drops.
void Knock(Buffer& b, double t, double f0, double f1, double decay, double amp) {
    double phase = 0;
    const int n = static_cast<int>(decay * 6 * kRate);
    for (int i = 0; i < n; ++i) {
        const double u = static_cast<double>(i) / kRate;
        const double hz = f1 + (f0 - f1) * std::exp(-u / (decay * 0.5));
        phase += 2 * kPi * hz / kRate;
        const double attack = std::min(1.0, i / 40.0);
        b.AddPanned(At(t) + i, std::sin(phase) * std::exp(-u / decay) * attack * amp, 0);
    }
}

// Noise shaped by an envelope and a band-pass whose centre moves from f0 to
// f1 over the sound.
void Hiss(Buffer& b, Random& r, double t, double length, double f0, double f1, double q, double amp,
          double attack = 0.2, double flutter = 0) {
    Filter f;
    const int n = static_cast<int>(length * kRate);
    for (int i = 0; i < n; ++i) {
        const double u = static_cast<double>(i) / n;
        double env = u < attack ? u / attack : std::pow((1 - u) / (1 - attack), 1.5);
        if (flutter > 0)
            env *= 1 - flutter + flutter * std::fabs(std::sin(2 * kPi * 23 * u * length + 3 * std::sin(u * 40)));
        b.AddPanned(At(t) + i, f.Run(r.Noise(), f0 + (f1 - f0) * u, q, 1) * env * amp, 0);
    }
}

// A bubble: a sine whose pitch rises as it closes, fading fast.
void Bubble(Buffer& b, double t, double hz, double length, double amp) {
    double phase = 0;
    const int n = static_cast<int>(length * kRate);
    for (int i = 0; i < n; ++i) {
        const double u = static_cast<double>(i) / n;
        phase += 2 * kPi * hz * (1 + 0.6 * u) / kRate;
        b.AddPanned(At(t) + i, std::sin(phase) * std::sin(kPi * u) * std::exp(-3 * u) * amp, 0);
    }
}

// A glint: a short high tone, soft at both ends.
void Glint(Buffer& b, double t, double hz, double length, double amp) {
    const int n = static_cast<int>(length * kRate);
    for (int i = 0; i < n; ++i) {
        const double u = static_cast<double>(i) / n;
        b.AddPanned(At(t) + i, std::sin(2 * kPi * hz * i / kRate) * std::sin(kPi * u) * std::exp(-2 * u) * amp, 0);
    }
}

// A struck piece of metal: a few partials out of tune with each other,
// each dying at its own rate.
void Metal(Buffer& b, double t, double base, double length, double amp) {
    static const double kRatios[5] = {1.0, 2.53, 4.21, 6.46, 9.27};
    static const double kDecays[5] = {1.0, 0.7, 0.45, 0.3, 0.2};
    const int n = static_cast<int>(length * kRate);
    for (int i = 0; i < n; ++i) {
        const double u = static_cast<double>(i) / kRate;
        double v = 0;
        for (int k = 0; k < 5; ++k)
            v += std::sin(2 * kPi * base * kRatios[k] * u) * std::exp(-u / (length * kDecays[k] * 0.3)) / (1 + k * 0.4);
        b.AddPanned(At(t) + i, v * std::min(1.0, i / 20.0) * amp, 0);
    }
}

Buffer Finish(Buffer b, double peak) {
    FadeEnds(b, 0.002, 0.02);
    Normalize(b, peak);
    return b;
}

} // namespace

Buffer WaterPoured() {
    Buffer b(0.75, false);
    Random r(0xA7E2);
    // The stream splashing on soil and leaves.
    Hiss(b, r, 0.0, 0.6, 1400, 900, 0.7, 0.5, 0.08, 0.25);
    Hiss(b, r, 0.0, 0.6, 3500, 2500, 1.0, 0.18, 0.1);
    // Bubbles and gurgles in it.
    for (double t = 0.02; t < 0.55; t += r.Range(0.008, 0.03))
        Bubble(b, t, r.Range(450, 1500), r.Range(0.012, 0.035), r.Range(0.1, 0.3));
    // The last drops falling after the stream.
    for (int i = 0; i < 4; ++i) Bubble(b, 0.58 + i * r.Range(0.03, 0.05), r.Range(1500, 2600), 0.02, 0.2);
    return Finish(b, 0.8);
}

Buffer SeedTaken() {
    Buffer b(0.18, false);
    Random r(0x5EED);
    Knock(b, 0.0, 1300, 900, 0.008, 0.35); // the packet's paper
    Hiss(b, r, 0.0, 0.07, 5000, 4000, 0.8, 0.1, 0.1);
    double t = 0.012;
    for (int i = 0; i < 7; ++i) { // the seeds rattling inside
        Click(b, r, t, r.Range(2800, 5500), r.Range(1.5, 3.5), r.Range(0.4, 0.9), 3);
        t += r.Range(0.006, 0.02);
    }
    return Finish(b, 0.7);
}

Buffer PollenTaken() {
    Buffer b(0.45, false);
    Random r(0x9011);
    Hiss(b, r, 0.0, 0.32, 2500, 4500, 1.2, 0.5, 0.35, 0.3); // brushed off the flower
    for (int i = 0; i < 5; ++i) Glint(b, r.Range(0.05, 0.3), r.Range(4200, 6800), 0.04, 0.12);
    return Finish(b, 0.6);
}

Buffer PollenGiven() {
    Buffer b(0.6, false);
    Random r(0x9012);
    Hiss(b, r, 0.0, 0.2, 900, 500, 0.7, 0.6, 0.15); // a soft puff on the flower
    for (int i = 0; i < 6; ++i)                     // the shimmer of it settling, rising
        Glint(b, 0.08 + i * 0.06, 2000 * std::pow(1.26, i), 0.12, 0.14);
    return Finish(b, 0.6);
}

Buffer SeedTrashed() {
    Buffer b(0.6, false);
    Random r(0x7A54);
    Knock(b, 0.0, 180, 95, 0.03, 0.5); // the seeds landing in the can
    Metal(b, 0.0, 390, 0.45, 0.22);    // the can's tin ringing
    Click(b, r, 0.0, 3000, 3, 0.5, 1.5);
    double t = 0.06, gap = 0.07;
    for (int i = 0; i < 4; ++i) { // the seeds bouncing on its bottom
        Click(b, r, t, r.Range(2000, 3500), 2.5, 0.35 / (1 + i), 2);
        Metal(b, t, 390, 0.15, 0.05 / (1 + i));
        t += gap;
        gap *= 0.7;
    }
    return Finish(b, 0.75);
}

Buffer Shears() {
    Buffer b(0.2, false);
    Random r(0x5419);
    Hiss(b, r, 0.0, 0.05, 6000, 3500, 1.2, 0.5, 0.3); // the blades sliding
    Metal(b, 0.035, 2100, 0.12, 0.12);                // and meeting
    Knock(b, 0.035, 700, 450, 0.01, 0.5);             // through the stem
    return Finish(b, 0.75);
}

Buffer Planted() {
    Buffer b(0.3, false);
    Random r(0x9147);
    Knock(b, 0.0, 160, 70, 0.04, 0.8); // into the soil
    for (int i = 0; i < 8; ++i)        // soil crumbling back
        Click(b, r, r.Range(0.02, 0.2), r.Range(600, 1600), r.Range(3, 8), r.Range(0.1, 0.3), 1.2);
    return Finish(b, 0.75);
}

Buffer PodRipe() {
    Buffer b(0.32, false);
    Random r(0x90D);
    Knock(b, 0.0, 900, 380, 0.02, 0.7); // the pod popping open
    Click(b, r, 0.0, 2500, 2, 0.6, 1.5);
    for (int i = 0; i < 5; ++i) // the seeds inside tumbling
        Click(b, r, 0.04 + i * r.Range(0.02, 0.045), r.Range(3000, 5000), 2, 0.3, 3);
    Glint(b, 0.05, 1760, 0.2, 0.12); // ready: a small bright note
    return Finish(b, 0.7);
}

Buffer Swarm() {
    Buffer b(1.0, false);
    Random r(0x5A4);
    // A handful of insects, each buzzing at its own rate and nearing.
    for (int k = 0; k < 7; ++k) {
        const double hz = r.Range(160, 280), start = r.Range(0.0, 0.3), pan = r.Range(-0.8, 0.8);
        double phase = 0;
        Filter f;
        for (long i = At(start); i < static_cast<long>(b.frames); ++i) {
            const double u = static_cast<double>(i) / static_cast<double>(b.frames);
            phase += 2 * kPi * hz * (1 + 0.02 * std::sin(2 * kPi * (3 + k) * u)) / kRate;
            const double saw = 2 * (phase / (2 * kPi) - std::floor(phase / (2 * kPi))) - 1;
            const double v = f.Run(saw, 1200, 1.5, 1) * std::min(1.0, (u - start) * 4) * (1 - u * 0.3);
            b.AddPanned(i, v * 0.2, pan);
        }
    }
    return Finish(b, 0.7);
}

Buffer PlantPulled() {
    Buffer b(0.6, false);
    Random r(0x9011ED);
    Hiss(b, r, 0.0, 0.35, 3000, 5000, 1.0, 0.5, 0.2, 0.5); // leaves rustling
    Hiss(b, r, 0.08, 0.25, 500, 300, 0.8, 0.4, 0.3);       // roots tearing out of the soil
    Knock(b, 0.35, 130, 70, 0.04, 0.6);                    // laid down
    return Finish(b, 0.75);
}

Buffer DryWind() {
    Buffer b(1.2, false);
    Random r(0xD41);
    Hiss(b, r, 0.0, 1.15, 2200, 600, 0.9, 0.6, 0.3, 0.2); // a hot gust falling away
    for (int i = 0; i < 14; ++i)                          // dry leaves crackling in it
        Click(b, r, r.Range(0.1, 0.9), r.Range(2500, 6000), r.Range(1, 3), r.Range(0.1, 0.3), 2);
    return Finish(b, 0.7);
}

} // namespace fieldsounds
