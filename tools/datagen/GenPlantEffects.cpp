// The pictures and sounds of the effects on a plant: the insect (alive and
// dead), the soft glow of an ideal plant's particles, the spark of the magic
// aura's streams; the insects' buzz (a seamless loop) and the squash of a
// sprayed insect.
#include "DataGen.h"
#include "ArtKit.h"
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// A small beetle in a 32 x 32 cell at (ox, oy), head up; dead: grey, on its
// back with its legs curled.
void Beetle(Canvas& cv, int ox, int oy, bool dead) {
    const float cx = float(ox) + 16, cy = float(oy) + 17;
    const uint32_t shell = dead ? 0xFF6A6460 : 0xFFB8281E, dark = dead ? 0xFF3A3633 : 0xFF1E1410;
    const uint32_t leg = dead ? 0xFF4A4541 : 0xFF22160E;
    // Legs: three a side, drawn under the body.
    for (int side = -1; side <= 1; side += 2)
        for (int k = 0; k < 3; k++) {
            const float ay = cy - 5 + float(k) * 5, ax = cx + float(side) * 4;
            const float bend = dead ? -0.9f : 0.35f * float(k - 1);
            const float bx = ax + float(side) * 8 * std::cos(bend), by = ay + 6 * std::sin(bend) + (dead ? -3 : 1);
            cv.Fill([&](float x, float y) { return artkit::Segment(x, y, ax, ay, bx, by) - 0.9f; }, leg, ox, oy, ox + 32,
                    oy + 32);
        }
    // Shell, with the split between the wings and a sheen.
    cv.Shape([&](float x, float y) { return std::hypot((x - cx) / 8.5f, (y - cy - 1) / 10.0f) * 8.5f - 8.5f; },
             [&](float x, float y) {
                 const float t = std::clamp(std::hypot(x - cx + 3, y - cy + 4) / 12.0f, 0.0f, 1.0f);
                 return Lerp(Lerp(shell, 0xFFFFFFFF, 0.35f), shell, t);
             },
             ox, oy, ox + 32, oy + 32);
    cv.Fill([&](float x, float y) { return std::max(std::fabs(x - cx) - 0.6f, std::fabs(y - cy - 2) - 8.0f); }, dark, ox,
            oy, ox + 32, oy + 32);
    if (!dead)
        for (int s = 0; s < 4; s++) {
            const float sx = cx + (s % 2 ? 4.0f : -4.0f), sy = cy - 1 + float(s / 2) * 6;
            cv.Fill([&](float x, float y) { return Circle(x, y, sx, sy, 1.6f); }, dark, ox, oy, ox + 32, oy + 32);
        }
    // Head and feelers.
    cv.Fill([&](float x, float y) { return Circle(x, y, cx, cy - 10, 3.6f); }, dark, ox, oy, ox + 32, oy + 32);
    for (int side = -1; side <= 1; side += 2)
        cv.Fill([&](float x, float y) {
                     return artkit::Segment(x, y, cx + float(side), cy - 12, cx + float(side) * 5, cy - 17) - 0.6f;
                 },
                 leg, ox, oy, ox + 32, oy + 32);
    if (dead)
        for (int side = -1; side <= 1; side += 2) // crossed-out eyes
            cv.Fill([&](float x, float y) {
                         return artkit::Segment(x, y, cx + float(side) * 2 - 1, cy - 11, cx + float(side) * 2 + 1, cy - 9) - 0.4f;
                     },
                     0xFFE0E0E0, ox, oy, ox + 32, oy + 32);
}

// A soft white glow (tinted by the particles' colours), 32 x 32.
void Glow(Canvas& cv, int ox, int oy) { cv.Glow(float(ox) + 16, float(oy) + 16, 15, 0xFFFFFFFF, 1.4f); }

// A four-pointed spark with a round core, 32 x 32.
void Spark(Canvas& cv, int ox, int oy) {
    const float cx = float(ox) + 16, cy = float(oy) + 16;
    cv.Glow(cx, cy, 10, 0xFFFFFFFF, 1.0f);
    cv.Shape([&](float x, float y) {
                 const float dx = std::fabs(x - cx), dy = std::fabs(y - cy);
                 return std::min(std::max(dx - 1.2f * (1 - dy / 15), dy - 15), std::max(dy - 1.2f * (1 - dx / 15), dx - 15));
             },
             [&](float x, float y) {
                 const float t = std::clamp(std::hypot(x - cx, y - cy) / 15.0f, 0.0f, 1.0f);
                 return uint32_t(uint32_t(255 * (1 - t)) << 24) | 0x00FFFFFFu;
             },
             ox, oy, ox + 32, oy + 32);
}

const int kRate = 44100;

// The buzz: a wing tone of 190 Hz with a flutter, a whole number of cycles
// in one second so the loop has no seam.
bool Buzz(DataGenContext& ctx) {
    const size_t frames = kRate;
    std::vector<int16_t> out(frames);
    for (size_t i = 0; i < frames; i++) {
        const double t = double(i) / kRate;
        const double tone = std::sin(2 * 3.14159265358979 * 190 * t) + 0.45 * std::sin(2 * 3.14159265358979 * 380 * t) +
                            0.2 * std::sin(2 * 3.14159265358979 * 570 * t);
        const double flutter = 0.7 + 0.3 * std::sin(2 * 3.14159265358979 * 6 * t);
        out[i] = int16_t(std::lround(std::clamp(tone * flutter * 0.22, -1.0, 1.0) * 30000.0));
    }
    return ctx.WriteWAV("data/sounds/insect_loop.wav", out.data(), out.size(), kRate, 1);
}

// The spray hitting an insect: a short hiss and a falling pop.
bool Squash(DataGenContext& ctx) {
    const size_t frames = size_t(0.3 * kRate);
    std::vector<int16_t> out(frames);
    uint32_t seed = 777;
    double lp = 0, phase = 0;
    for (size_t i = 0; i < frames; i++) {
        const double t = double(i) / kRate;
        seed = seed * 1664525u + 1013904223u;
        const double n = double(seed >> 8) / double(1 << 24) * 2 - 1;
        lp = lp * 0.6 + n * 0.4;
        phase += 2 * 3.14159265358979 * (520 - 1300 * t) / kRate;
        const double hiss = lp * std::exp(-9 * t) * 0.6;
        const double pop = std::sin(phase) * std::exp(-14 * t) * std::min(1.0, t / 0.004) * 0.7;
        out[i] = int16_t(std::lround(std::clamp(hiss + pop, -1.0, 1.0) * 30000.0));
    }
    return ctx.WriteWAV("data/sounds/insect_kill.wav", out.data(), out.size(), kRate, 1);
}

} // namespace

VG_DATAGEN(planteffects) {
    // 128 x 32: insect 0, dead insect 32, glow 64, spark 96.
    Canvas atlas(128, 32);
    Beetle(atlas, 0, 0, false);
    Beetle(atlas, 32, 0, true);
    Glow(atlas, 64, 0);
    Spark(atlas, 96, 0);
    bool ok = ctx.WritePNG("data/textures/plant_effects.png", atlas.w, atlas.h, atlas.px.data());
    ok = Buzz(ctx) && ok;
    ok = Squash(ctx) && ok;
    return ok;
}
