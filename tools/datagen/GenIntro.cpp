// The pictures of the story scenes: for each of the seven zone characters a
// portrait (drawn through the slides' rippling mesh), a background of its
// zone and a small medallion portrait for the tutorial's speech bubbles; the
// sun glow behind the slide texts, the motes of the slides' emitters, and the
// pictures of the game's intro and outro (the grey grove, the last seed, the
// grove green again). Clean shapes with soft edges on the shared canvas.
#include "DataGen.h"
#include "ArtKit.h"
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

namespace {

using artkit::Hash;
using artkit::RoundRect;

const float kPi = 3.14159265f;

float Ellipse(float x, float y, float cx, float cy, float rx, float ry) {
    float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return (std::sqrt(dx * dx + dy * dy) - 1.0f) * std::min(rx, ry);
}
float Segment(float px, float py, float ax, float ay, float bx, float by) {
    float vx = bx - ax, vy = by - ay;
    float t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy + 1e-6f), 0.0f, 1.0f);
    return std::hypot(px - ax - vx * t, py - ay - vy * t);
}

enum Hat { HAT_NONE, HAT_STRAW, HAT_CAP, HAT_HOOD, HAT_WREATH, HAT_POINTED, HAT_CROWN };
enum Hair { HAIR_SHORT, HAIR_BUN, HAIR_LONG, HAIR_BEARD };

// A zone's character and the colours of its zone.
struct Character {
    const char* name;
    uint32_t skin, hair, coat, collar, hat, accent;
    Hat hatKind;
    Hair hairKind;
    uint32_t skyTop, skyLow, hillFar, hillNear, sun;
};

const Character kCharacters[7] = {
    // 1 Hazel, the old gardener of the meadow.
    {"Hazel", 0xFFF1C9A5, 0xFFD9D4CC, 0xFF6E8F4E, 0xFFE8DFC0, 0xFFD8B868, 0xFFE25A5A, HAT_STRAW, HAIR_BUN,
     0xFF6FA6D8, 0xFFF4E2B0, 0xFF86B06A, 0xFF4F8A45, 0xFFFFF0C0},
    // 2 Bram, the miller by the river.
    {"Bram", 0xFFE2B48E, 0xFF6B4A2E, 0xFF8A6A48, 0xFFEEE6D0, 0xFF4E5E7A, 0xFF6FB8E0, HAT_CAP, HAIR_BEARD,
     0xFF7DB9D9, 0xFFE8EED8, 0xFF7FA08A, 0xFF3F7A6A, 0xFFFFF6D8},
    // 3 Ilse, the beekeeper of the dunes.
    {"Ilse", 0xFFF5D2B8, 0xFFE0A040, 0xFFE6C04A, 0xFFFFF4DA, 0xFFF2EEE0, 0xFFF08AA0, HAT_HOOD, HAIR_LONG,
     0xFFF0B070, 0xFFFBE2B8, 0xFFC09A58, 0xFF8A8A3A, 0xFFFFE6A0},
    // 4 Corwin, the fisherman of the fen.
    {"Corwin", 0xFFD6A27C, 0xFF3A3A40, 0xFF3E6A78, 0xFFD8E0E0, 0xFF2E4A52, 0xFF9AD0C0, HAT_NONE, HAIR_BEARD,
     0xFF8AA8B8, 0xFFD8E4DC, 0xFF6A8E80, 0xFF36604E, 0xFFF4F8F0},
    // 5 Sorrel, the hermit of the stone terraces.
    {"Sorrel", 0xFFE8C0A0, 0xFFB8B8C0, 0xFF7A5A8A, 0xFFE0D8E8, 0xFF5A4A6A, 0xFFB8E070, HAT_POINTED, HAIR_LONG,
     0xFF8A90C8, 0xFFE8D8E8, 0xFF9A98B8, 0xFF5E6A7A, 0xFFFFF0F8},
    // 6 Vela, the star-reader of the Moon Grove.
    {"Vela", 0xFFC8906A, 0xFF1E1E30, 0xFF2E3A70, 0xFFE8D890, 0xFFE0C060, 0xFFFFE08A, HAT_WREATH, HAIR_LONG,
     0xFF1E2A58, 0xFFE08A6A, 0xFFB07A58, 0xFF7A4A3A, 0xFFFFE0B0},
    // 7 the Spirit of the Cloud Garden.
    {"Spirit", 0xFFD8F0D0, 0xFF9ED8A0, 0xFF3E8A60, 0xFFCFF2D8, 0xFF7AD08A, 0xFFF8F0A0, HAT_CROWN, HAIR_LONG,
     0xFF2E5A4A, 0xFFB8E0B0, 0xFF4E8A5E, 0xFF2A5A3A, 0xFFF0FFE0},
};

using Sdf = std::function<float(float, float)>;

// The bust of a character on a canvas, scaled by s and moved by (ox, oy);
// the unit bust stands in a 240 x 300 box.
void Bust(Canvas& cv, const Character& ch, float s, float ox, float oy) {
    auto tf = [&](Sdf f) { return [f, s, ox, oy](float x, float y) { return f((x - ox) / s, (y - oy) / s) * s; }; };
    auto fill = [&](Sdf f, uint32_t c) { cv.Fill(tf(f), c); };
    auto shade = [&](Sdf f, uint32_t a, uint32_t b, float y0, float y1) {
        cv.Shape(tf(f), [=](float, float y) { return Lerp(a, b, ((y - oy) / s - y0) / (y1 - y0)); });
    };
    uint32_t coatDark = Lerp(ch.coat, 0xFF101010, 0.35f);
    uint32_t skinDark = Lerp(ch.skin, 0xFF603020, 0.25f);

    // Long hair falls behind the shoulders.
    if (ch.hairKind == HAIR_LONG)
        shade([](float x, float y) { return Ellipse(x, y, 120, 180, 70, 95); }, ch.hair, Lerp(ch.hair, 0xFF000000, 0.3f), 90, 270);
    // Shoulders and coat, a collar and a button row.
    shade([](float x, float y) { return Ellipse(x, y, 120, 318, 112, 96); }, ch.coat, coatDark, 220, 300);
    fill([](float x, float y) { return std::max(Ellipse(x, y, 120, 236, 46, 26), 230 - y); }, ch.collar);
    for (int i = 0; i < 3; i++) {
        float by = 262 + float(i) * 14;
        fill([by](float x, float y) { return Circle(x, y, 120, by, 3.2f); }, Lerp(ch.coat, 0xFFFFFFFF, 0.45f));
    }
    // Neck and head.
    fill([](float x, float y) { return std::max(std::fabs(x - 120) - 17, std::fabs(y - 214) - 20); }, skinDark);
    shade([](float x, float y) { return Ellipse(x, y, 120, 150, 50, 62); }, ch.skin, skinDark, 100, 210);
    // Ears.
    fill([](float x, float y) { return std::min(Ellipse(x, y, 70, 156, 8, 13), Ellipse(x, y, 170, 156, 8, 13)); }, skinDark);
    // Hair on the head.
    switch (ch.hairKind) {
    case HAIR_BUN:
        fill([](float x, float y) { return Circle(x, y, 120, 82, 22); }, ch.hair);
        fill([](float x, float y) { return std::max(Ellipse(x, y, 120, 128, 54, 42), y - 124); }, ch.hair);
        break;
    case HAIR_SHORT:
        fill([](float x, float y) { return std::max(Ellipse(x, y, 120, 130, 54, 44), y - 118); }, ch.hair);
        break;
    case HAIR_LONG:
        fill([](float x, float y) { return std::max(Ellipse(x, y, 120, 134, 56, 50), y - 122); }, ch.hair);
        fill([](float x, float y) { return std::min(Ellipse(x, y, 72, 170, 12, 44), Ellipse(x, y, 168, 170, 12, 44)); }, ch.hair);
        break;
    case HAIR_BEARD:
        fill([](float x, float y) { return std::max(Ellipse(x, y, 120, 130, 53, 42), y - 116); }, ch.hair);
        fill([](float x, float y) { return std::max(Ellipse(x, y, 120, 182, 48, 42), 170 - y); }, ch.hair);
        break;
    }
    // Eyes, brows, cheeks and a smile.
    for (float ex : {100.0f, 140.0f}) {
        fill([ex](float x, float y) { return Ellipse(x, y, ex, 150, 5.5f, 6.5f); }, 0xFF2A2420);
        fill([ex](float x, float y) { return Circle(x, y, ex + 1.8f, 147.5f, 1.6f); }, 0xFFFFFFFF);
        fill([ex](float x, float y) { return Segment(x, y, ex - 9, 136, ex + 8, 134) - 1.6f; }, Lerp(ch.hair, 0xFF302010, 0.4f));
        cv.Glow(ox + s * (ex + (ex < 120 ? -8 : 8)), oy + s * 170, s * 12, 0xFFF08080, 0.35f);
    }
    if (ch.hairKind != HAIR_BEARD)
        fill([](float x, float y) { return std::fabs(Circle(x, y, 120, 160, 20)) - 1.8f + (y < 172 ? 99 : 0); }, 0xFF8A3A30);
    else
        fill([](float x, float y) { return std::fabs(Circle(x, y, 120, 166, 14)) - 1.8f + (y < 174 ? 99 : 0); }, 0xFF5A2A20);
    fill([](float x, float y) { return Ellipse(x, y, 120, 164, 5, 4); }, skinDark);
    // The hat.
    switch (ch.hatKind) {
    case HAT_STRAW:
        shade([](float x, float y) { return Ellipse(x, y, 120, 104, 96, 18); }, ch.hat, Lerp(ch.hat, 0xFF604010, 0.3f), 86, 122);
        shade([](float x, float y) { return std::max(Ellipse(x, y, 120, 96, 52, 34), y - 104); }, ch.hat, Lerp(ch.hat, 0xFF604010, 0.2f), 62, 104);
        fill([](float x, float y) { return std::max(std::fabs(y - 98) - 5, Ellipse(x, y, 120, 98, 52, 40)); }, ch.accent);
        break;
    case HAT_CAP:
        fill([](float x, float y) { return std::max(Ellipse(x, y, 120, 108, 56, 36), y - 110); }, ch.hat);
        fill([](float x, float y) { return Ellipse(x, y, 150, 110, 42, 8); }, Lerp(ch.hat, 0xFF000000, 0.25f));
        break;
    case HAT_HOOD:
        // A beekeeper's hood: a light brim and a veil at the sides.
        fill([](float x, float y) { return std::max(Ellipse(x, y, 120, 112, 60, 44), y - 112); }, ch.hat);
        fill([](float x, float y) { return Ellipse(x, y, 120, 112, 84, 12); }, Lerp(ch.hat, 0xFF807050, 0.2f));
        break;
    case HAT_WREATH:
    case HAT_CROWN:
        for (int i = 0; i < 11; i++) {
            float a = kPi * (1.05f + 0.9f * float(i) / 10.0f);
            float lx = 120 + 56 * std::cos(a), ly = 122 + 40 * std::sin(a);
            uint32_t leaf = ch.hatKind == HAT_CROWN ? Lerp(ch.hat, 0xFFFFFFFF, 0.15f * float(i % 3)) : ch.hat;
            fill([lx, ly, a](float x, float y) {
                float dx = x - lx, dy = y - ly;
                float u = dx * std::cos(a) + dy * std::sin(a), v = -dx * std::sin(a) + dy * std::cos(a);
                return Ellipse(u, v, 0, 0, 7, 13);
            }, leaf);
        }
        if (ch.hatKind == HAT_CROWN)
            for (int i = 0; i < 3; i++) {
                float fx = 96 + float(i) * 24;
                fill([fx](float x, float y) { return Circle(x, y, fx, 84 - (fx == 120 ? 6 : 0), 6); }, ch.accent);
            }
        break;
    case HAT_POINTED:
        fill([](float x, float y) { return std::max(y - 112, std::max(std::fabs(x - 120) - (y - 30) * 0.62f, 30 - y)); }, // point up
             ch.hat);
        fill([](float x, float y) { return Ellipse(x, y, 120, 112, 70, 10); }, Lerp(ch.hat, 0xFF000000, 0.25f));
        break;
    case HAT_NONE:
        break;
    }
    // A flower or leaf pinned at the coat.
    fill([](float x, float y) { return Circle(x, y, 62, 262, 9); }, ch.accent);
    fill([](float x, float y) { return Circle(x, y, 62, 262, 3.5f); }, 0xFFFFF0B0);
    fill([](float x, float y) { return Ellipse(x, y, 74, 276, 9, 4); }, 0xFF4E8A45);
}

// A zone's landscape behind its character.
void Landscape(Canvas& cv, const Character& ch, int seed) {
    for (int y = 0; y < cv.h; y++)
        for (int x = 0; x < cv.w; x++)
            cv.px[size_t(y) * size_t(cv.w) + size_t(x)] = Lerp(ch.skyTop, ch.skyLow, float(y) / 420.0f);
    cv.Glow(600, 150, 220, ch.sun, 0.5f);
    cv.Fill([](float x, float y) { return Circle(x, y, 600, 150, 34); }, Lerp(ch.sun, 0xFFFFFFFF, 0.5f));
    float p1 = float(seed) * 1.7f, p2 = float(seed) * 0.9f;
    cv.Shape([p1](float x, float y) { return (390 - 30 * std::sin(x / 110 + p1) - 14 * std::sin(x / 41 + p1)) - y; },
             [&](float, float y) { return Lerp(ch.hillFar, ch.hillNear, (y - 360) / 240); });
    cv.Shape([p2](float x, float y) { return (470 - 24 * std::sin(x / 80 + p2) - 10 * std::sin(x / 27)) - y; },
             [&](float, float y) { return Lerp(ch.hillNear, Lerp(ch.hillNear, 0xFF000000, 0.4f), (y - 440) / 160); });
    // Bushes and trees along the near hill.
    for (int i = 0; i < 14; i++) {
        float tx = Hash(i, seed) * 800, ty = 440 + Hash(i, seed + 9) * 40, r = 18 + Hash(i, seed + 3) * 26;
        uint32_t c = Lerp(ch.hillNear, 0xFF0A2A10, 0.2f + 0.3f * Hash(i, seed + 5));
        cv.Fill([=](float x, float y) { return Circle(x, y, tx, ty - r * 0.6f, r); }, c);
    }
    // A dark panel where the text stands ("Txt" of the character's section:
    // 340..760 x 170..430): a rounded card with a thin light rim and a soft
    // shadow, dense enough under the white text to read on every zone's
    // sky, and edged, so that it stands as a page of the story and not as
    // a smudge on the landscape.
    const float px0 = 322, py0 = 156, px1 = 778, py1 = 444, radius = 22;
    for (int y = 0; y < cv.h; y++)
        for (int x = 0; x < cv.w; x++) {
            const float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
            const float d = RoundRect(fx, fy, px0, py0, px1, py1, radius);
            if (d > 0 && d < 10) cv.Blend(x, y, 0xFF000000, 0.28f * (1 - d / 10) * (1 - d / 10)); // the shadow
            if (d <= 0.5f) cv.Blend(x, y, 0xFF0A1A12, 0.9f * std::clamp(0.5f - d, 0.0f, 1.0f));
            if (std::fabs(d + 4) < 1.0f) cv.Blend(x, y, 0xFFE8E0C0, 0.45f * (1 - std::fabs(d + 4)));
        }
}

// A tree of the grove: trunk and crown, in leaf colour (grey when withered).
void GroveTree(Canvas& cv, float x0, float ground, float h, uint32_t bark, uint32_t leaf, bool bare) {
    cv.Fill([=](float x, float y) { return std::max(std::fabs(x - x0) - 5 - (ground - y) * 0.02f, std::max(y - ground, ground - h - y)); }, bark);
    if (bare) {
        for (int b = 0; b < 5; b++) {
            float by = ground - h * (0.45f + 0.12f * float(b)), dir = b % 2 ? 1.0f : -1.0f;
            cv.Fill([=](float x, float y) { return Segment(x, y, x0, by, x0 + dir * h * 0.28f, by - h * 0.18f) - 2.2f; }, bark);
        }
        return;
    }
    for (int k = 0; k < 6; k++) {
        float cx = x0 + (Hash(k, int(x0)) - 0.5f) * h * 0.5f, cy = ground - h + Hash(k, int(h)) * h * 0.35f;
        float r = h * (0.2f + 0.08f * Hash(k + 3, int(x0)));
        cv.Fill([=](float x, float y) { return Circle(x, y, cx, cy, r); }, Lerp(leaf, 0xFFFFFFFF, 0.12f * float(k % 3)));
    }
}

void Grove(Canvas& cv, bool green) {
    float w = float(cv.w), h = float(cv.h);
    cv.Shape([=](float x, float y) { return Ellipse(x, y, w / 2, h * 0.84f, w * 0.48f, h * 0.14f); },
             [=](float, float) { return green ? 0xFF3E7A44u : 0xFF5A5A56u; });
    uint32_t bark = green ? 0xFF5E3E2A : 0xFF4A4644;
    uint32_t leaf = green ? 0xFF4FA050 : 0xFF8A8A86;
    const float xs[] = {0.18f, 0.34f, 0.5f, 0.66f, 0.82f};
    const float hs[] = {0.5f, 0.66f, 0.78f, 0.6f, 0.48f};
    for (int i = 0; i < 5; i++) GroveTree(cv, w * xs[i], h * 0.86f, h * hs[i], bark, leaf, !green && i % 2 == 0);
    if (green)
        for (int i = 0; i < 24; i++)
            cv.Fill([=](float x, float y) { return Circle(x, y, w * (0.1f + 0.8f * Hash(i, 7)), h * (0.84f + 0.08f * Hash(i, 8)), 3.5f); },
                    i % 2 ? 0xFFF08AA0 : 0xFFF8E07A);
}

bool Write(const DataGenContext& ctx, const std::string& path, const Canvas& c) {
    return ctx.WritePNG(path, c.w, c.h, c.px.data());
}

} // namespace

VG_DATAGEN(intro) {
    bool ok = true;
    // Portraits: seven 240 x 300 busts side by side; backgrounds one a file.
    Canvas portraits(240 * 7, 300);
    for (int i = 0; i < 7; i++) Bust(portraits, kCharacters[i], 0.92f, float(i * 240) + 9.6f, 20);
    ok = Write(ctx, "data/textures/intro_portraits.png", portraits) && ok;
    for (int i = 0; i < 7; i++) {
        Canvas bg(800, 600, 0xFF000000);
        Landscape(bg, kCharacters[i], i + 1);
        ok = Write(ctx, "data/textures/intro_bg" + std::to_string(i + 1) + ".png", bg) && ok;
    }

    // The tutorial's medallions: 96 x 96, a ring in the zone's colour.
    Canvas small(96 * 7, 96);
    for (int i = 0; i < 7; i++) {
        const Character& ch = kCharacters[i];
        float cx = float(i * 96) + 48;
        small.Fill([cx](float x, float y) { return Circle(x, y, cx, 48, 46); }, 0xFF2F5D48);
        small.Shape([cx](float x, float y) { return Circle(x, y, cx, 48, 42); },
                    [&](float, float y) { return Lerp(ch.skyTop, ch.skyLow, y / 96); });
        Canvas bust(96, 96);
        Bust(bust, ch, 0.42f, -2.4f, 6);
        for (int y = 0; y < 96; y++)
            for (int x = 0; x < 96; x++) {
                uint32_t p = bust.px[size_t(y) * 96 + size_t(x)];
                float inside = std::clamp(42.5f - std::hypot(float(x) + 0.5f - 48, float(y) + 0.5f - 48), 0.0f, 1.0f);
                small.Blend(i * 96 + x, y, p | 0xFF000000u, float(p >> 24) / 255.0f * inside);
            }
    }
    ok = Write(ctx, "data/textures/tutorial_characters.png", small) && ok;

    // The glow behind the slide texts, a faint shade that deepens the panel
    // at the text's centre (a light glow would grey it), and the emitters'
    // mote.
    Canvas sun(512, 384);
    for (int y = 0; y < sun.h; y++)
        for (int x = 0; x < sun.w; x++) {
            float dx = (float(x) + 0.5f - 256) / 256, dy = (float(y) + 0.5f - 192) / 192;
            float d = std::sqrt(dx * dx + dy * dy);
            if (d < 1) sun.Blend(x, y, 0xFF040A06, 0.25f * (1 - d * d));
        }
    ok = Write(ctx, "data/textures/intro_sun.png", sun) && ok;
    Canvas mote(16, 16);
    mote.Glow(8, 8, 8, 0xFFFFFFFF, 1.0f);
    ok = Write(ctx, "data/textures/intro_mote.png", mote) && ok;

    // The pictures of the game's intro and outro.
    Canvas grey(420, 240);
    Grove(grey, false);
    ok = Write(ctx, "data/textures/intro_grove_grey.png", grey) && ok;
    Canvas green(420, 240);
    Grove(green, true);
    ok = Write(ctx, "data/textures/intro_grove_green.png", green) && ok;
    Canvas seed(160, 160);
    seed.Glow(80, 80, 78, 0xFFFFF0B0, 0.7f);
    seed.Shape([](float x, float y) { return Ellipse(x, y, 80, 84, 18, 26); },
               [](float x, float y) { return Lerp(0xFFB07A3A, 0xFF5A3A1A, (x + y - 120) / 80); });
    seed.Fill([](float x, float y) { return Ellipse(x, y, 86, 58, 6, 16); }, 0xFF6ABF5A);
    seed.Fill([](float x, float y) { return Ellipse(x, y, 96, 50, 12, 5); }, 0xFF7ED06A);
    ok = Write(ctx, "data/textures/intro_seed.png", seed) && ok;

    // The game intro's agree button: 150 x 40, four frames (normal, over,
    // pressed, locked) stacked with a pixel between, a sprout and a check mark.
    Canvas agree(150, 4 * 41);
    const uint32_t top[4] = {0xFF6FAE84, 0xFF8CC99F, 0xFF4E8A64, 0xFF9AA39E};
    const uint32_t low[4] = {0xFF3C7656, 0xFF4F9168, 0xFF2E6246, 0xFF7D8580};
    for (int f = 0; f < 4; f++) {
        float y0 = float(f * 41), p = f == 2 ? 1.0f : 0.0f;
        auto box = [y0](float inset, float r) {
            return [=](float x, float y) {
                float cx = std::clamp(x, inset + r, 150 - inset - r), cy = std::clamp(y, y0 + inset + r, y0 + 40 - inset - r);
                return std::hypot(x - cx, y - cy) - r;
            };
        };
        agree.Fill(box(1, 16), 0xFF1D3A2C, 0, int(y0), 150, int(y0) + 40);
        agree.Shape(box(3, 14), [&, y0](float, float y) { return Lerp(top[f], low[f], (y - y0) / 40); }, 0, int(y0), 150,
                    int(y0) + 40);
        agree.Fill([=](float x, float y) {
            return std::min(Segment(x, y, 60, y0 + 21 + p, 70, y0 + 30 + p), Segment(x, y, 70, y0 + 30 + p, 90, y0 + 10 + p)) - 3.0f;
        }, 0xFFF7F3DF, 0, int(y0), 150, int(y0) + 40);
        agree.Fill([=](float x, float y) { return Ellipse(x, y, 108, y0 + 16 + p, 9, 4.5f); }, 0xFFB8E08A, 0, int(y0), 150,
                   int(y0) + 40);
        agree.Fill([=](float x, float y) { return Ellipse(x, y, 42, y0 + 16 + p, 9, 4.5f); }, 0xFFB8E08A, 0, int(y0), 150,
                   int(y0) + 40);
    }
    ok = Write(ctx, "data/textures/intro_agree.png", agree) && ok;
    return ok;
}
