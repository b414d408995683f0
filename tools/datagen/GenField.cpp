// The field's pictures and sounds: each zone's background (hills and meadow
// under the sky, transparent above), its soil hole and the grass tuft under
// a plant; the sun, the moon, their glow, a star, the cursor's shadow, the
// selection ring and the plant's health bar; and the field's sounds (low
// time, a plant put, pollinated, pollen taken, a ripe seed, a plant removed,
// a thirsty plant, an insect epidemic, a drought; an ideal or magic plant's
// tune is in GenJingles).
#include "ArtKit.h"
#include "Canvas.h"
#include "DataGen.h"
#include "FieldSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using artkit::Hash;

const float kPi = 3.14159265f;

float Noise(float x, float seed) {
    return std::sin(x * 0.013f + seed) * 0.5f + std::sin(x * 0.031f + seed * 2.1f) * 0.3f +
           std::sin(x * 0.071f + seed * 3.7f) * 0.2f;
}


// Per zone: far hills, near hills, ground top, ground bottom, soil.
struct ZoneLook {
    uint32_t farHill, nearHill, groundTop, groundBottom, soil, grass;
};
const ZoneLook kLooks[7] = {
    {0xFF8FB58A, 0xFF6C9E58, 0xFF7DB85A, 0xFF4F8A35, 0xFF5A3B22, 0xFF5E9E3A}, // meadow
    {0xFF5E7F5A, 0xFF3F6A3C, 0xFF5C8F42, 0xFF355F28, 0xFF4A3420, 0xFF3F7A2E}, // forest
    {0xFFD8B27A, 0xFFC8965A, 0xFFE0BE80, 0xFFB98A50, 0xFF7A5230, 0xFFA89A48}, // desert
    {0xFF6F8070, 0xFF52705A, 0xFF607F52, 0xFF3E5A3A, 0xFF3A3020, 0xFF4F6E3A}, // swamp
    {0xFF9AA4B8, 0xFF78889A, 0xFF7FA060, 0xFF55753F, 0xFF4E3E30, 0xFF5E8A44}, // mountains
    {0xFF5FA878, 0xFF3F8C58, 0xFF62B050, 0xFF3C8030, 0xFF5E3A20, 0xFF45A040}, // tropics
    {0xFF9A86C0, 0xFF7A68A8, 0xFF7E9C8A, 0xFF566E66, 0xFF46304A, 0xFF6A8E7A}, // enchanted
};

const int kBgW = 800, kBgH = 330;

void Background(Canvas& cv, const ZoneLook& z, int zone) {
    const float seed = float(zone) * 1.7f;
    for (int y = 0; y < kBgH; y++)
        for (int x = 0; x < kBgW; x++) {
            const float fx = float(x);
            const float far = 70 + 40 * Noise(fx, seed);
            const float nearH = 140 + 30 * Noise(fx * 1.3f, seed + 4);
            const float ground = 190 + 8 * Noise(fx * 2.0f, seed + 9);
            const float fy = float(y);
            auto edge = [&](float top) { return std::clamp(fy - top + 0.5f, 0.0f, 1.0f); };
            if (fy >= far - 1) cv.Blend(x, y, Lerp(z.farHill, z.nearHill, 0.15f * (fy - far) / 60), edge(far));
            if (fy >= nearH - 1) cv.Blend(x, y, Lerp(z.nearHill, z.groundTop, 0.3f * (fy - nearH) / 50), edge(nearH));
            if (fy >= ground - 1) {
                float t = (fy - ground) / float(kBgH - ground);
                uint32_t c = Lerp(z.groundTop, z.groundBottom, t);
                // Grass specks.
                if (Hash(x, y) > 0.93f) c = Lerp(c, 0xFF000000, 0.12f);
                else if (Hash(x + 7, y) > 0.95f) c = Lerp(c, 0xFFFFFFFF, 0.08f);
                cv.Blend(x, y, c, edge(ground));
            }
        }
}

// A soil hole, 64 x 32, dark in the middle.
void Hole(Canvas& cv, int ox, int oy, const ZoneLook& z) {
    cv.Shape([&](float x, float y) { return std::hypot((x - ox - 32) / 30, (y - oy - 16) / 13) * 13 - 13; },
             [&](float x, float y) {
                 float t = std::hypot((x - ox - 32) / 30, (y - oy - 14) / 12);
                 return Lerp(Lerp(z.soil, 0xFF000000, 0.45f), z.soil, std::clamp(t, 0.0f, 1.0f));
             },
             ox, oy, ox + 64, oy + 32);
    // A lighter rim below.
    cv.Fill([&](float x, float y) {
                 float d = std::hypot((x - ox - 32) / 30, (y - oy - 16) / 13) * 13 - 13;
                 return std::max(d, -(d + 2.5f)) + (y < oy + 18 ? 3.0f : 0.0f);
             },
             Lerp(z.soil, 0xFFFFFFFF, 0.25f), ox, oy, ox + 64, oy + 32);
}

// The grass tuft under a plant, 64 x 24, foot at the middle of its bottom half.
void Grass(Canvas& cv, int ox, int oy, const ZoneLook& z) {
    cv.Fill([&](float x, float y) { return std::hypot((x - ox - 32) / 28, (y - oy - 17) / 6) * 6 - 6; },
             Lerp(z.soil, 0x00000000, 0.3f), ox, oy, ox + 64, oy + 24);
    for (int i = 0; i < 14; i++) {
        const float bx = float(ox) + 8 + float(i) * 3.5f + 2 * Hash(i, 3);
        const float h = 8 + 9 * Hash(i, 5);
        const float lean = (Hash(i, 9) - 0.5f) * 6;
        cv.Fill([&](float x, float y) {
                     float t = std::clamp((float(oy) + 18 - y) / h, 0.0f, 1.0f);
                     float cx = bx + lean * t;
                     float w = 1.4f * (1 - t) + 0.2f;
                     return std::max(std::fabs(x - cx) - w, std::max(y - (float(oy) + 18), float(oy) + 18 - h - y));
                 },
                 Lerp(z.grass, 0xFFFFFFFF, 0.15f * Hash(i, 11)), ox, oy, ox + 64, oy + 24);
    }
}

// The shared atlas: 256 x 256.
//   sun 0,0,64,64   moon 64,0,48,48   glow 128,0,128,128   star 112,0,16,16
//   shadow 0,64,64,32   ring 0,128,96,96   health 112,232,48,14
void Atlas(Canvas& cv) {
    cv.Glow(32, 32, 30, 0xFFFFF4C8, 1.2f);
    cv.Fill([](float x, float y) { return Circle(x, y, 32, 32, 20); }, 0xFFFFF6D0, 0, 0, 64, 64);
    cv.Fill([](float x, float y) { return Circle(x, y, 88, 24, 20); }, 0xFFF2F4FF, 64, 0, 112, 48);
    for (int i = 0; i < 5; i++) {
        const float cx = 80 + 22 * Hash(i, 1), cy = 14 + 22 * Hash(i, 2), r = 2 + 3 * Hash(i, 3);
        cv.Fill([&](float x, float y) { return Circle(x, y, cx, cy, r); }, 0x40606880, 64, 0, 112, 48);
    }
    cv.Glow(192, 64, 62, 0xFFFFFFFF, 0.6f);
    cv.Glow(120, 8, 7, 0xFFFFFFFF, 1.5f);
    cv.Fill([](float x, float y) { return Circle(x, y, 120, 8, 1.5f); }, 0xFFFFFFFF, 112, 0, 128, 16);
    cv.Shape([](float x, float y) { return std::hypot((x - 32) / 30, (y - 80) / 14) * 14 - 14; },
             [](float x, float y) {
                 float t = std::clamp(std::hypot((x - 32) / 30, (y - 80) / 14), 0.0f, 1.0f);
                 return uint32_t(uint32_t(110 * (1 - t * t)) << 24);
             },
             0, 64, 64, 96);
    // The selection ring: a soft band with small leaves on it.
    cv.Shape([](float x, float y) { return std::fabs(std::hypot(x - 48, y - 176) - 40) - 4; },
             [](float x, float y) {
                 float a = std::atan2(y - 176, x - 48);
                 return Lerp(0xFFFFFFFF, 0xC0FFFFFF, 0.5f + 0.5f * std::sin(a * 6));
             },
             0, 128, 96, 224);
    // The health bar: the frame (rows 0-6), a spare row, the fill (rows 8-13).
    cv.Fill([](float x, float y) { return std::max(std::fabs(x - 136) - 23.5f, std::fabs(y - 235.5f) - 3.5f); },
            0xFF202818, 112, 232, 160, 239);
    cv.Fill([](float x, float y) { return std::max(std::fabs(x - 136) - 22.5f, std::fabs(y - 235.5f) - 2.5f); },
            0xFF4A3A2A, 112, 232, 160, 239);
    cv.Shape([](float x, float y) { return std::max(std::fabs(x - 136) - 22.5f, std::fabs(y - 243.0f) - 2.5f); },
             [](float x, float) { return Lerp(0xFFE04030, 0xFF60D040, std::clamp((x - 113) / 46, 0.0f, 1.0f)); },
             112, 240, 160, 246);
}

// ---- Sounds
const int kRate = 44100;

struct Tone {
    double start, length, freq, gain, slide; // slide: frequency change per second
};

std::vector<int16_t> Render(const std::vector<Tone>& tones, double total, double noise = 0) {
    const size_t frames = size_t(total * kRate);
    std::vector<double> mix(frames, 0.0);
    uint32_t state = 12345;
    for (size_t i = 0; i < frames && noise > 0; i++) {
        state = state * 1664525u + 1013904223u;
        const double t = double(i) / kRate;
        mix[i] += noise * (double(state >> 8) / 8388608.0 - 1.0) * std::exp(-6 * t / total) * std::min(1.0, t / 0.01);
    }
    for (const Tone& n : tones) {
        const size_t first = size_t(n.start * kRate), count = size_t(n.length * kRate);
        double phase = 0;
        for (size_t i = 0; i < count && first + i < frames; i++) {
            const double t = double(i) / kRate;
            const double env = std::min(1.0, t / 0.005) * std::min(1.0, (n.length - t) / 0.02) * std::exp(-3 * t / n.length);
            phase += 2 * 3.14159265358979 * (n.freq + n.slide * t) / kRate;
            mix[first + i] += n.gain * env * (std::sin(phase) + 0.2 * std::sin(2 * phase));
        }
    }
    std::vector<int16_t> out(frames);
    for (size_t i = 0; i < frames; i++) out[i] = int16_t(std::lround(std::clamp(mix[i] * 0.8, -1.0, 1.0) * 32000.0));
    return out;
}

bool Wav(DataGenContext& ctx, const char* path, const std::vector<Tone>& tones, double total, double noise = 0) {
    std::vector<int16_t> s = Render(tones, total, noise);
    return ctx.WriteWAV(path, s.data(), s.size(), kRate, 1);
}

} // namespace

VG_DATAGEN(field) {
    bool ok = true;
    for (int z = 0; z < 7; z++) {
        Canvas bg(kBgW, kBgH);
        Background(bg, kLooks[z], z + 1);
        ok = ctx.WritePNG("data/textures/field_bg" + std::to_string(z + 1) + ".png", kBgW, kBgH, bg.px.data()) && ok;
    }
    // Holes and grass of the seven zones: row z holds the hole at x 0 and
    // the grass at x 64.
    Canvas ground(128, 256);
    for (int z = 0; z < 7; z++) {
        Hole(ground, 0, z * 32, kLooks[z]);
        Grass(ground, 64, z * 32, kLooks[z]);
    }
    ok = ctx.WritePNG("data/textures/field_ground.png", 128, 256, ground.px.data()) && ok;
    Canvas atlas(256, 256);
    Atlas(atlas);
    ok = ctx.WritePNG("data/textures/field_atlas.png", 256, 256, atlas.px.data()) && ok;

    ok = Wav(ctx, "data/sounds/low_time.wav", {{0, 0.12, 880, 0.5, 0}, {0.15, 0.12, 880, 0.5, 0}}, 0.3) && ok;
    ok = soundkit::WriteMonoWav(ctx, "data/sounds/tree_put.wav", fieldsounds::Planted()) && ok;
    ok = soundkit::WriteMonoWav(ctx, "data/sounds/tree_pollen.wav", fieldsounds::PollenGiven()) && ok;
    ok = soundkit::WriteMonoWav(ctx, "data/sounds/take_pollen.wav", fieldsounds::PollenTaken()) && ok;
    ok = soundkit::WriteMonoWav(ctx, "data/sounds/tree_seed.wav", fieldsounds::PodRipe()) && ok;
    ok = soundkit::WriteMonoWav(ctx, "data/sounds/tree_delete.wav", fieldsounds::PlantPulled()) && ok;
    ok = Wav(ctx, "data/sounds/tree_nowater.wav", {{0, 0.25, 420, 0.45, -250}, {0.22, 0.3, 330, 0.4, -200}}, 0.55) && ok;
    ok = soundkit::WriteMonoWav(ctx, "data/sounds/insect_epidemy.wav", fieldsounds::Swarm()) && ok;
    ok = soundkit::WriteMonoWav(ctx, "data/sounds/drought.wav", fieldsounds::DryWind()) && ok;
    return ok;
}
