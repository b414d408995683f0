// The control panel's seed information and bonus pictures: the back plate
// of the seed information panel, the magic meter's full and empty stars,
// the four bonus pictures the cross result shows over a plant (the tunes of
// taking each bonus are in GenJingles).
#include <algorithm>
#include <cmath>

#include "ArtKit.h"
#include "DataGen.h"

using namespace artkit;

namespace {

// A five-pointed star (point up) of outer radius ro and inner ri.
float Star(float x, float y, float cx, float cy, float ro, float ri) {
    const float dx = x - cx, dy = y - cy;
    const float r = std::hypot(dx, dy);
    const float seg = 2 * kPi / 5;
    float a = std::atan2(dx, -dy);
    a = std::fmod(a + 2 * kPi, seg) - seg / 2; // -seg/2 .. seg/2, 0 at a point
    const float t = std::fabs(a) / (seg / 2);  // 0 at a point, 1 between points
    return r - (ro + (ri - ro) * t);
}

void Bonus(Canvas& cv, int ox, int kind) {
    const float cx = float(ox) + 16, cy = 16;
    const int x0 = ox, x1 = ox + 32;
    // A soft light disc behind every bonus, so each reads over the field.
    cv.Fill([&](float x, float y) { return Circle(x, y, cx, cy, 15); }, 0xC0FFF8E0, x0, 0, x1, 32);
    cv.Fill([&](float x, float y) { return std::fabs(Circle(x, y, cx, cy, 15)) - 1; }, 0xFF6E5238, x0, 0, x1, 32);
    switch (kind) {
    case 1: // no insects: a beetle under a red bar
        cv.Fill([&](float x, float y) { return std::hypot((x - cx) / 6, (y - cy - 1) / 8) - 1; }, 0xFF3A3020, x0, 0, x1, 32);
        cv.Fill([&](float x, float y) { return Circle(x, y, cx, cy - 8, 3.5f); }, 0xFF3A3020, x0, 0, x1, 32);
        for (float s : {-1.0f, 1.0f})
            for (float ly : {-3.0f, 1.0f, 5.0f})
                cv.Fill([&](float x, float y) { return Segment(x, y, cx + 5 * s, cy + ly, cx + 10 * s, cy + ly - 2) - 0.8f; },
                        0xFF3A3020, x0, 0, x1, 32);
        cv.Fill([&](float x, float y) { return std::fabs(Circle(x, y, cx, cy, 12)) - 1.8f; }, 0xFFD03828, x0, 0, x1, 32);
        cv.Fill([&](float x, float y) { return Segment(x, y, cx - 8.5f, cy - 8.5f, cx + 8.5f, cy + 8.5f) - 1.8f; },
                0xFFD03828, x0, 0, x1, 32);
        break;
    case 2: // one more day: a sun with a plus
        for (int k = 0; k < 8; k++) {
            const float a = float(k) * kPi / 4;
            cv.Fill([&](float x, float y) {
                return Segment(x, y, cx + std::cos(a) * 9, cy + std::sin(a) * 9, cx + std::cos(a) * 13, cy + std::sin(a) * 13) - 1.2f;
            }, 0xFFE8A020, x0, 0, x1, 32);
        }
        cv.Fill([&](float x, float y) { return Circle(x, y, cx, cy, 8); }, 0xFFF2C030, x0, 0, x1, 32);
        cv.Fill([&](float x, float y) { return std::min(Segment(x, y, cx - 4.5f, cy, cx + 4.5f, cy), Segment(x, y, cx, cy - 4.5f, cx, cy + 4.5f)) - 1.4f; },
                0xFF7A4010, x0, 0, x1, 32);
        break;
    case 3: // lots of water: a drop
        cv.Shape([&](float x, float y) {
            const float round = Circle(x, y, cx, cy + 4, 8);
            const float tip = (y < cy - 12 || y > cy + 4) ? 99.0f : (std::fabs(x - cx) - (y - (cy - 12)) * 0.5f) * 0.9f;
            return std::min(round, tip);
        }, [&](float, float y) { return Lerp(0xFF8CD0F0, 0xFF2C6CB0, (y - 4) / 24); }, x0, 0, x1, 32);
        cv.Fill([&](float x, float y) { return std::hypot((x - cx + 3.5f) / 1.6f, (y - cy - 3) / 3.2f) - 1; }, 0xC0FFFFFF, x0, 0, x1, 32);
        break;
    case 4: // time control: a clock face with a quick arrow
        cv.Fill([&](float x, float y) { return Circle(x, y, cx, cy, 10); }, 0xFFF4F1E2, x0, 0, x1, 32);
        cv.Fill([&](float x, float y) { return std::fabs(Circle(x, y, cx, cy, 10)) - 1.3f; }, 0xFF2F4A3A, x0, 0, x1, 32);
        cv.Fill([&](float x, float y) { return Segment(x, y, cx, cy, cx, cy - 7) - 1.2f; }, 0xFF2F4A3A, x0, 0, x1, 32);
        cv.Fill([&](float x, float y) { return Segment(x, y, cx, cy, cx + 5, cy + 2) - 1.2f; }, 0xFF2F4A3A, x0, 0, x1, 32);
        for (float s : {0.0f, 4.5f})
            cv.Fill([&](float x, float y) {
                return std::max(std::fabs(x - (cx + 7 + s)) + std::fabs(y - (cy + 10)) * 1.2f - 4.5f, -(x - (cx + 5 + s)));
            }, 0xFF3AA060, x0, 0, x1, 32);
        break;
    default:
        break;
    }
}

} // namespace

VG_DATAGEN(panelinfo) {
    bool ok = true;
    // The back plate 300 x 54 at (0, 0); stars 16 x 16 full (0, 56) and
    // empty (18, 56); the bonuses 32 x 32 from (0, 74) in kind order.
    Canvas cv(300, 108);
    cv.Fill([](float x, float y) { return RoundRect(x, y, 1, 1, 299, 53, 12); }, 0xD81E3F31, 0, 0, 300, 54);
    cv.Shape([](float x, float y) { return RoundRect(x, y, 4, 4, 296, 50, 9); },
             [](float, float y) { return Lerp(0xD86E5238, 0xD84A3624, y / 54); }, 0, 0, 300, 54);
    cv.Shape([](float x, float y) { return Star(x, y, 8, 64.5f, 7.8f, 3.4f); },
             [](float, float y) { return Lerp(0xFFFFF0A0, 0xFFE8A020, (y - 56) / 16); }, 0, 56, 16, 72);
    cv.Fill([](float x, float y) { return std::fabs(Star(x, y, 8, 64.5f, 7.8f, 3.4f)) - 0.5f; }, 0xFF8A5010, 0, 56, 16, 72);
    // The empty star: a dark star with a light rim, so it reads on the plate.
    cv.Fill([](float x, float y) { return Star(x, y, 26, 64.5f, 7.8f, 3.4f); }, 0xFFE8D8A8, 18, 56, 34, 72);
    cv.Fill([](float x, float y) { return Star(x, y, 26, 64.8f, 6.2f, 2.5f); }, 0xFF3A2C1C, 18, 56, 34, 72);
    Canvas bonuses(128, 32);
    for (int k = 1; k <= 4; k++) Bonus(bonuses, (k - 1) * 32, k);
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 128; x++) cv.px[size_t(y + 74) * 300 + size_t(x)] = bonuses.px[size_t(y) * 128 + size_t(x)];
    ok = Write(ctx, "data/textures/panel_info.png", cv) && ok;

    return ok;
}
