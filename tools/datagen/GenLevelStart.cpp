// The level start dialog's pictures: the back of the large plant, the spiral
// that turns behind it, the arrow between the small plant icons, the icons'
// backs, empty places, highlights and thumbnail backs (the zone's tenth level
// a little larger), the three sliding texts, a sparkle for its particles and
// the ground the large plant stands on; and the sound of an icon under the
// mouse.
#include <algorithm>
#include <cmath>

#include "ArtKit.h"
#include "DataGen.h"

using namespace artkit;

namespace {

// A round icon place of size s at (ox, oy): a filled disc with a rim.
void IconDisc(Canvas& cv, int ox, int oy, int s, uint32_t fill, uint32_t rim, float rimWidth) {
    const float c = float(s) / 2, r = c - 1.5f;
    cv.Fill([&](float x, float y) { return Circle(x, y, ox + c, oy + c, r); }, fill, ox, oy, ox + s, oy + s);
    cv.Fill([&](float x, float y) { return std::fabs(Circle(x, y, ox + c, oy + c, r - rimWidth / 2)) - rimWidth / 2; }, rim,
            ox, oy, ox + s, oy + s);
}

// A glowing ring of size s at (ox, oy), the highlight over an icon.
void Ring(Canvas& cv, int ox, int oy, int s, uint32_t col) {
    const float c = float(s) / 2;
    cv.Shape([&](float x, float y) { return std::fabs(Circle(x, y, ox + c, oy + c, c - 3)) - 2.2f; },
             [&](float, float) { return col; }, ox, oy, ox + s, oy + s);
    cv.Shape([&](float x, float y) { return std::fabs(Circle(x, y, ox + c, oy + c, c - 3)) - 4.5f; },
             [&](float, float) { return SETA(col, 70); }, ox, oy, ox + s, oy + s);
}

// A soft light disc behind a thumbnail's plant.
void SoftDisc(Canvas& cv, int ox, int oy, int s) {
    const float c = float(s) / 2;
    cv.Shape([&](float x, float y) { return Circle(x, y, ox + c, oy + c, c - 1); },
             [&](float x, float y) {
                 float d = std::hypot(x - (ox + c), y - (oy + c)) / c;
                 return SETA(0x00FFF8E0, uint32_t(std::clamp(150.0f * (1 - d * d), 0.0f, 255.0f)));
             },
             ox, oy, ox + s, oy + s);
}

} // namespace

VG_DATAGEN(levelstart) {
    bool ok = true;
    TextRenderer tr(ctx);
    Canvas cv(512, 306);

    // The large plant's back (200 x 230) at (0, 0): a pale rounded pane with
    // a thin green frame and a light that rises from its foot.
    cv.Shape([](float x, float y) { return RoundRect(x, y, 2, 2, 198, 228, 18); },
             [](float x, float y) {
                 float d = std::hypot((x - 100) / 110, (y - 200) / 190);
                 return Lerp(0xE0FFFBEA, 0x90E8EDD4, std::clamp(d, 0.0f, 1.0f));
             },
             0, 0, 200, 230);
    cv.Fill([](float x, float y) { return std::fabs(RoundRect(x, y, 3, 3, 197, 227, 17)) - 1.2f; }, 0xC0557A5E, 0, 0, 200, 230);

    // The spiral (200 x 200) at (200, 0): four white arms winding out from
    // the middle, fading towards the rim (the window tints it).
    cv.Shape(
        [](float x, float y) {
            float dx = x - 300, dy = y - 100, r = std::hypot(dx, dy);
            if (r > 98 || r < 4) return 1.0f;
            float a = std::atan2(dy, dx) - std::log(r) * 1.6f;
            float band = std::fabs(std::sin(2 * a)); // four arms
            return (0.45f - band) * 12;
        },
        [](float x, float y) {
            float r = std::hypot(x - 300, y - 100) / 98;
            return SETA(0x00FFFFFF, uint32_t(255 * std::clamp((1 - r) * 1.6f, 0.0f, 1.0f)));
        },
        200, 0, 400, 200);

    // The arrow (12 x 16) at (400, 0).
    cv.Fill([](float x, float y) {
                float d1 = Segment(x, y, 402, 3, 409, 8), d2 = Segment(x, y, 402, 13, 409, 8);
                return std::min(d1, d2) - 1.6f;
            },
            0xFF7A5A22, 400, 0, 412, 16);
    // The sparkle (16 x 16) at (416, 0).
    cv.Glow(424, 8, 8, 0xFFFFF2B0, 1.0f);
    cv.Fill([](float x, float y) { return std::min(Segment(x, y, 418, 8, 430, 8), Segment(x, y, 424, 2, 424, 14)) - 0.7f; },
            0xFFFFFFFF, 416, 0, 432, 16);

    // Small icons (40 x 40) and the tenth level's (46 x 46): the back under
    // a plant, the empty place, the highlight ring and the thumbnail's back.
    IconDisc(cv, 400, 20, 40, 0xFFF2EDD2, 0xFF6F8F5A, 2.5f);  // SmPlant
    IconDisc(cv, 440, 20, 40, 0x50FFFFFF, 0x906F8F5A, 1.5f);  // SmNoPlant
    IconDisc(cv, 400, 64, 46, 0xFFF7E9B8, 0xFFB08A2E, 3.0f);  // SmPlantLastBack
    IconDisc(cv, 446, 64, 46, 0x50FFF4D0, 0x90B08A2E, 2.0f);  // SmNoPlantLast
    Ring(cv, 400, 112, 40, 0xFFFFE27A);                        // PlantHighlight
    SoftDisc(cv, 440, 112, 40);                                // PreviewPlantBack
    Ring(cv, 400, 156, 46, 0xFFFFD050);                        // PlantHighlightLast
    SoftDisc(cv, 446, 156, 46);                                // PreviewPlantBackLast

    // The ground of the large plant (120 x 28) at (0, 236): a soft shadow
    // with a few blades of grass.
    cv.Shape([](float x, float y) { return std::hypot((x - 60) / 58, (y - 254) / 10) - 1; },
             [](float x, float y) {
                 float d = std::hypot((x - 60) / 58, (y - 254) / 10);
                 return SETA(0x00304A20, uint32_t(150 * std::clamp(1 - d, 0.0f, 1.0f)));
             },
             0, 236, 120, 264);
    for (int i = 0; i < 14; i++) {
        float bx = 10 + i * 7.5f + 3 * Hash(i, 1), lean = (Hash(i, 2) - 0.5f) * 6, top = 240 + 8 * Hash(i, 3);
        cv.Fill([&](float x, float y) { return Segment(x, y, bx, 258, bx + lean, top) - 0.9f; }, 0xFF5E8A3A, 0, 236, 120, 264);
    }

    // The three sliding texts along the bottom: the motto in two (126 x 34
    // each, from x 124), and under them what begins the garden (200 x 34 at
    // y 272), for the window closes with the Enter key alone.
    struct Text {
        const char* font;
        int size;
        const char* words;
        int x, y, w;
    } texts[] = {{kScript, 30, "Sow", 124, 236, 126},
                 {kScript, 26, "Grow, breed", 252, 236, 126},
                 {kSerif, 16, "Press Enter to begin", 0, 272, 200}};
    for (const Text& k : texts) {
        Canvas t(k.w, 34);
        tr.Draw(t, k.font, k.size, k.words, float(k.w) / 2, 17, 0xFF2F5D48, 0x60FFFFFF);
        for (int y = 0; y < 34; y++)
            for (int x = 0; x < k.w; x++) {
                uint32_t p = t.px[size_t(y) * size_t(k.w) + size_t(x)];
                if (p >> 24) cv.px[size_t(y + k.y) * 512 + size_t(x + k.x)] = p;
            }
    }
    ok = Write(ctx, "data/textures/level_start.png", cv) && ok;

    ok = WriteTones(ctx, "data/sounds/level_start_plant_over.wav", {{0, 0.09, Semitone(19), 0.3}, {0.03, 0.1, Semitone(24), 0.2}},
                    0.14) && ok;
    return ok;
}
