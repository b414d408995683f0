// The level's dialogs: the OK buttons of the level-complete and level-failed
// dialogs, the view mode's back-to-map and screenshot buttons (also the
// free-gardening panel's), the complete dialog's divider line and magic
// pictures, the game's badge stamped on every garden picture the player
// takes, and the tick of the count-up (the won and lost levels' tunes are
// in GenJingles).
#include <algorithm>
#include <cmath>

#include "ArtKit.h"
#include "DataGen.h"

using namespace artkit;

namespace {

void MapGlyph(Canvas& cv, float cx, float cy, float r) {
    // A folded map.
    float s = r * 0.55f;
    cv.Fill([&](float x, float y) { return RoundRect(x, y, cx - s, cy - s * 0.75f, cx + s, cy + s * 0.75f, 2); }, 0xFFF7F3DF);
    for (float k : {-0.33f, 0.33f})
        cv.Fill([&](float x, float y) { return Segment(x, y, cx + k * s * 1.5f, cy - s * 0.75f, cx + k * s * 1.5f, cy + s * 0.75f) - 0.8f; },
                0xFF2F684B);
    cv.Fill([&](float x, float y) { return Circle(x, y, cx + s * 0.45f, cy - s * 0.2f, s * 0.18f); }, 0xFFD04A3A);
}

void CameraGlyph(Canvas& cv, float cx, float cy, float r) {
    float s = r * 0.55f;
    cv.Fill([&](float x, float y) { return RoundRect(x, y, cx - s, cy - s * 0.6f, cx + s, cy + s * 0.7f, 3); }, 0xFFF7F3DF);
    cv.Fill([&](float x, float y) { return RoundRect(x, y, cx - s * 0.4f, cy - s * 0.85f, cx + s * 0.2f, cy - s * 0.5f, 1); }, 0xFFF7F3DF);
    cv.Fill([&](float x, float y) { return Circle(x, y, cx, cy + s * 0.05f, s * 0.42f); }, 0xFF2F684B);
    cv.Fill([&](float x, float y) { return Circle(x, y, cx, cy + s * 0.05f, s * 0.22f); }, 0xFF9AD3F0);
}

// The badge in the bottom right corner of a garden picture (96 x 96): a
// light plate, a leaf and the game's name.
void ScreenshotBadge(Canvas& cv, TextRenderer& tr) {
    cv.Fill([](float x, float y) { return RoundRect(x, y, 4, 6, 92, 90, 14); }, 0xC8F7F0D8);
    cv.Fill([](float x, float y) { return std::fabs(RoundRect(x, y, 5, 7, 91, 89, 13)) - 1.2f; }, 0xFF2F684B);
    // The leaf: two crossing circles, tilted, with its midrib and stalk.
    const float cx = 48, cy = 38, c = std::cos(-0.6f), s = std::sin(-0.6f);
    auto leaf = [=](float x, float y) {
        float u = (x - cx) * c - (y - cy) * s, v = (x - cx) * s + (y - cy) * c;
        return std::max(Circle(u, v, 0, 19, 28), Circle(u, v, 0, -19, 28));
    };
    cv.Shape(leaf, [=](float x, float y) { return Lerp(0xFF6FB05A, 0xFF2F7A44, std::clamp((y - cy + 12) / 24, 0.0f, 1.0f) * 0.7f + 0 * x); });
    cv.Fill([=](float x, float y) { return Segment(x, y, cx - 17 * c, cy + 17 * s, cx + 17 * c, cy - 17 * s) - 0.9f; }, 0xFFE6F2C8);
    cv.Fill([=](float x, float y) { return Segment(x, y, cx - 17 * c, cy + 17 * s, cx - 21 * c, cy + 23 * s + 4) - 1.2f; }, 0xFF2F684B);
    tr.Draw(cv, kFontScript, 20, "Verdigrove", 48, 73, 0xFF23402E, 0x60FFFFFF);
}

} // namespace

VG_DATAGEN(leveldialogs) {
    bool ok = true;
    TextRenderer tr(ctx);

    // Buttons: OK (100 x 36) and, at x 100, the two round icon buttons (44 x 44).
    Canvas buttons(100 + 44 + 44, 4 * 45 + 3);
    LabelButton(buttons, tr, 0, 0, 100, 36, "OK", 18);
    IconButton(buttons, 100, 0, 44, MapGlyph);
    IconButton(buttons, 144, 0, 44, CameraGlyph);
    ok = Write(ctx, "data/textures/level_dialog_buttons.png", buttons) && ok;

    // The complete dialog's parts: the divider line (320 x 6) at the top, the
    // magic star (128 x 128) at y 8, the magic text (240 x 40) beside it.
    Canvas parts(380, 140);
    parts.Shape([](float x, float y) { return std::fabs(y - 3) - 1.2f + 0 * x; },
                [](float x, float) { return SETA(0xFF2F5D48, uint32_t(255 * std::sin(kPi * x / 320))); }, 0, 0, 320, 6);
    parts.Glow(64, 72, 62, 0xFFFFE9A0, 1.0f);
    parts.Fill([](float x, float y) {
                   float a = std::atan2(y - 72, x - 64), d = std::hypot(x - 64, y - 72);
                   float r = 30 + 22 * std::pow(std::fabs(std::cos(2.5f * a)), 3.0f);
                   return d - r;
               },
               0xFFFFF4C8, 0, 8, 128, 136);
    {
        Canvas t(240, 40);
        tr.Draw(t, kSerif, 24, "Magic!", 120, 20, 0xFFF2D36B, 0xC0402010);
        for (int y = 0; y < 40; y++)
            for (int x = 0; x < 240; x++) parts.px[size_t(y + 8) * 380 + size_t(x + 136)] = t.px[size_t(y) * 240 + size_t(x)];
    }
    ok = Write(ctx, "data/textures/level_complete_parts.png", parts) && ok;

    Canvas badge(96, 96);
    ScreenshotBadge(badge, tr);
    ok = Write(ctx, "data/textures/screenshot_logo.png", badge) && ok;

    ok = WriteTones(ctx, "data/sounds/score_tick.wav", {{0, 0.05, Semitone(24), 0.35}}, 0.06) && ok;
    return ok;
}
