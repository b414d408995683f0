// The field's weather and thirst art and sounds: the rain streak and its
// splash, the umbrella with its rim drop, the thirst drop with its shadow
// and ring (one atlas), and the rain loop, the thunder and the umbrella's
// opening and closing sounds.
#include "DataGen.h"
#include "ArtKit.h"
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using artkit::Hash;
using artkit::Segment;

// The atlas, 256 x 128:
//   rain streak 0,0,4,32    splash 8,0,12,28 (drawn turned a quarter)
//   rim drop 24,0,8,14      thirst drop 32,0,16,36   its shadow 48,0,24,8
//   ring 80,0,48,20         umbrella 0,40,112,64
void Atlas(Canvas& cv) {
    // A rain streak: thin, bright at the head (the bottom), fading upwards.
    cv.Shape([](float x, float y) { return std::max(std::fabs(x - 2) - 0.9f, std::fabs(y - 16) - 15.5f); },
             [](float, float y) {
                 const float t = std::clamp(y / 32.0f, 0.0f, 1.0f);
                 return Lerp(0x00D8E8FF, 0xFFF4F8FF, t * t);
             },
             0, 0, 4, 32);
    // The splash, upright in the atlas: a thin crown ellipse with two flecks.
    cv.Shape([](float x, float y) { return std::fabs(std::hypot((x - 14) / 4.5f, (y - 14) / 12.5f) - 0.8f) * 4 - 0.9f; },
             [](float, float) { return 0xE0EAF2FFu; }, 8, 0, 20, 28);
    for (int i = 0; i < 2; i++)
        cv.Fill([&](float x, float y) { return Circle(x, y, 11.5f, 5.0f + 18.0f * float(i), 1.2f); }, 0xC0FFFFFF, 8, 0, 20, 28);
    // A drop that falls from the umbrella's rim.
    cv.Shape([](float x, float y) { return std::hypot((x - 28) / 3.2f, (y - 8) / 5.4f) * 3.2f - 3.2f; },
             [](float x, float y) {
                 const float edge = std::clamp(std::hypot((x - 28) / 3.2f, (y - 8) / 5.4f), 0.0f, 1.0f);
                 return Lerp(0xFFFFFFFF, 0xFF6FA8E8, edge * edge);
             },
             24, 0, 32, 14);
    // The thirst drop: a round-bottomed drop with a pointed top and a shine.
    auto dropSdf = [](float x, float y) {
        const float cx = 40, cy = 15, r = 6.5f;
        float d = Circle(x, y, cx, cy, r);
        if (y < cy) {
            // The point: a cone from the circle to (cx, 1).
            const float t = std::clamp((cy - y) / (cy - 1), 0.0f, 1.0f);
            d = std::min(d, std::fabs(x - cx) - r * (1 - t) * std::sqrt(1 - t * 0.35f));
            d = std::max(d, 1 - y);
        }
        return d;
    };
    cv.Shape(dropSdf,
             [](float x, float y) {
                 const float t = std::clamp((y - 2) / 20.0f, 0.0f, 1.0f);
                 uint32_t c = Lerp(0xFF9AD6FF, 0xFF2F7FE0, t);
                 if (x > 40) c = Lerp(c, 0xFF1C5AB0, (x - 40) / 10);
                 return c;
             },
             32, 0, 48, 24);
    cv.Fill([](float x, float y) { return std::hypot((x - 37.5f) / 1.6f, (y - 13) / 3.0f) * 1.6f - 1.6f; }, 0xD0FFFFFF, 32,
            0, 48, 24);
    // Its shadow on the ground.
    cv.Shape([](float x, float y) { return std::hypot((x - 60) / 11.0f, (y - 4) / 3.5f) * 3.5f - 3.5f; },
             [](float x, float y) {
                 const float t = std::clamp(std::hypot((x - 60) / 11.0f, (y - 4) / 3.5f), 0.0f, 1.0f);
                 return static_cast<uint32_t>(static_cast<uint32_t>(120 * (1 - t * t)) << 24) | 0x00102030u;
             },
             48, 0, 72, 8);
    // A ring on the ground, seen flat.
    cv.Shape([](float x, float y) { return std::fabs(std::hypot((x - 104) / 22.0f, (y - 10) / 8.5f) - 1) * 8.5f - 1.1f; },
             [](float, float) { return 0xF0C8E8FFu; }, 80, 0, 128, 20);
    // The umbrella: a dome over a scalloped rim at y 84 (the hot spot), ribs,
    // a tip and a short curved handle below.
    const float cx = 56, rim = 84;
    auto canopy = [&](float x, float y) {
        const float dome = std::hypot((x - cx) / 54.0f, (y - rim) / 38.0f) * 38 - 38;
        // The scallops: the rim bulges down between the ribs.
        const float phase = (x - cx + 54) / 108.0f * 6;
        const float scallop = rim - 4 + 4 * std::fabs(std::sin(phase * 3.14159265f));
        return std::max(dome, y - scallop);
    };
    cv.Shape(canopy,
             [&](float x, float y) {
                 const int panel = int(std::floor((x - cx + 54) / 18.0f));
                 uint32_t c = panel % 2 ? 0xFFD8443A : 0xFFF2EAD8;
                 const float shade = std::clamp((y - 46) / 40.0f, 0.0f, 1.0f);
                 c = Lerp(c, 0xFF000000, 0.25f * shade);
                 if (x < cx - 20) c = Lerp(c, 0xFFFFFFFF, 0.12f);
                 return c;
             },
             0, 40, 112, 88);
    for (int i = -2; i <= 2; i++) {
        const float bx = cx + 18.0f * float(i);
        cv.Fill([&](float x, float y) { return std::max(Segment(x, y, cx, 47, bx, rim - 1) - 0.5f, canopy(x, y)); },
                0x60402010, 0, 40, 112, 88);
    }
    cv.Fill([&](float x, float y) { return Segment(x, y, cx, 46, cx, 41) - 1.3f; }, 0xFF5A4030, 0, 40, 112, 88);
    cv.Fill([&](float x, float y) {
                const float shaft = Segment(x, y, cx, rim - 2, cx, 99) - 1.3f;
                const float hook = std::max(std::fabs(std::hypot(x - (cx + 4), y - 99) - 4) - 1.3f, 99 - y);
                return std::min(shaft, hook);
            },
            0xFF6A4A30, 0, 84, 112, 104);
}

const int kRate = 44100;

std::vector<int16_t> ToPcm(const std::vector<double>& mix, double gain) {
    std::vector<int16_t> out(mix.size());
    for (size_t i = 0; i < mix.size(); i++) out[i] = int16_t(std::lround(std::clamp(mix[i] * gain, -1.0, 1.0) * 30000.0));
    return out;
}

double White(uint32_t& s) {
    s = s * 1664525u + 1013904223u;
    return double(s >> 8) / double(1 << 24) * 2 - 1;
}

// Rain: a steady hiss with many small drop ticks; its end blends into its
// start so it loops without a seam.
std::vector<double> Rain(double length) {
    const size_t n = size_t(length * kRate), blend = size_t(0.3 * kRate);
    std::vector<double> mix(n + blend, 0.0);
    uint32_t s = 777;
    double lp = 0, hp = 0, last = 0;
    for (double& v : mix) {
        const double w = White(s);
        lp = lp * 0.55 + w * 0.45;
        hp = lp - last * 0.9;
        last = lp;
        v = hp * 0.35;
    }
    for (int k = 0; k < int(length * 90); k++) {
        const size_t at = size_t(Hash(k, 17) * double(mix.size() - 2000));
        const double f = 1800 + 2600 * Hash(k, 23), g = 0.08 + 0.12 * Hash(k, 29);
        for (size_t i = 0; i < 1200 && at + i < mix.size(); i++) {
            const double t = double(i) / kRate;
            mix[at + i] += g * std::sin(2 * 3.14159265358979 * f * t) * std::exp(-t * 220);
        }
    }
    std::vector<double> out(mix.begin(), mix.begin() + long(n));
    for (size_t i = 0; i < blend; i++) {
        const double t = double(i) / double(blend);
        out[i] = out[i] * t + mix[n + i] * (1 - t);
    }
    return out;
}

// Thunder: a crack, then a long low rumble that swells once and dies away.
std::vector<double> Thunder(double length) {
    const size_t n = size_t(length * kRate);
    std::vector<double> mix(n, 0.0);
    uint32_t s = 4242;
    double brown = 0, lp = 0;
    for (size_t i = 0; i < n; i++) {
        const double t = double(i) / kRate;
        const double w = White(s);
        brown = std::clamp(brown * 0.995 + w * 0.06, -1.0, 1.0);
        lp = lp * 0.9 + brown * 0.1;
        const double swell = std::exp(-t * 1.6) * (0.6 + 0.4 * std::sin(t * 5.5)) * std::min(1.0, t / 0.08);
        const double crack = w * std::exp(-t * 30) * 0.6;
        mix[i] = lp * 3.2 * swell + crack;
    }
    return mix;
}

// The umbrella: a soft whoosh with a tone sliding up (open) or down (close).
std::vector<double> Whoosh(double length, double f0, double f1) {
    const size_t n = size_t(length * kRate);
    std::vector<double> mix(n, 0.0);
    uint32_t s = 99;
    double lp = 0, phase = 0;
    for (size_t i = 0; i < n; i++) {
        const double t = double(i) / double(n);
        lp = lp * 0.8 + White(s) * 0.2;
        const double env = std::sin(3.14159265358979 * t);
        phase += 2 * 3.14159265358979 * (f0 + (f1 - f0) * t) / kRate;
        mix[i] = env * (lp * 0.9 + 0.25 * std::sin(phase));
    }
    // A soft snap at the end of the opening.
    if (f1 > f0)
        for (size_t i = 0; i < size_t(0.05 * kRate); i++) {
            const size_t at = n - size_t(0.08 * kRate) + i;
            if (at < n) mix[at] += 0.4 * std::sin(2 * 3.14159265358979 * 220 * double(i) / kRate) * std::exp(-double(i) / 400);
        }
    return mix;
}

} // namespace

VG_DATAGEN(weather) {
    bool ok = true;
    Canvas atlas(256, 128);
    Atlas(atlas);
    ok = ctx.WritePNG("data/textures/field_weather.png", 256, 128, atlas.px.data()) && ok;
    auto wav = [&](const char* path, const std::vector<double>& mix, double gain) {
        const std::vector<int16_t> pcm = ToPcm(mix, gain);
        return ctx.WriteWAV(path, pcm.data(), pcm.size(), kRate, 1);
    };
    ok = wav("data/sounds/rain_loop.wav", Rain(3.0), 1.0) && ok;
    ok = wav("data/sounds/thunder.wav", Thunder(2.8), 0.9) && ok;
    ok = wav("data/sounds/shelter_show.wav", Whoosh(0.35, 300, 700), 0.8) && ok;
    ok = wav("data/sounds/shelter_hide.wav", Whoosh(0.4, 600, 250), 0.7) && ok;
    return ok;
}
