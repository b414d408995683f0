// The pictures of the shared dialogs (the confirm and options dialogs): the
// two window panels, the four-frame buttons, the check box, the volume
// slider's bar and head, and the pictures of the options dialog that name
// its controls in words. Clean shapes with soft (anti-aliased) edges; the
// words in the game's own font.
#include "DataGen.h"
#include "Canvas.h"
#include "TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

float RoundRect(float x, float y, float x0, float y0, float x1, float y1, float r) {
    float cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
    float dx = x - cx, dy = y - cy;
    return std::sqrt(dx * dx + dy * dy) - r;
}

float Segment(float px, float py, float ax, float ay, float bx, float by) {
    float vx = bx - ax, vy = by - ay;
    float t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
    float dx = ax + vx * t - px, dy = ay + vy * t - py;
    return std::sqrt(dx * dx + dy * dy);
}

uint32_t Flat(uint32_t c, float, float) { return c; }

// A window panel: a dark verdigris rim, a light parchment face with a soft
// vertical shade and an inner line.
void Panel(Canvas& c, int w, int h) {
    float fw = float(w), fh = float(h);
    c.Shape([&](float x, float y) { return RoundRect(x, y, 1, 1, fw - 1, fh - 1, 14); },
            [&](float, float y) { return Lerp(0xFF2F5D48, 0xFF1E3F31, y / fh); });
    c.Shape([&](float x, float y) { return RoundRect(x, y, 6, 6, fw - 6, fh - 6, 10); },
            [&](float, float y) { return Lerp(0xFFF4F1E2, 0xFFE2E6CF, y / fh); });
    c.Shape([&](float x, float y) { return std::fabs(RoundRect(x, y, 11, 11, fw - 11, fh - 11, 7)) - 0.6f; },
            [&](float x, float y) { return Flat(0x6056866C, x, y); });
}

using Icon = std::function<float(float, float)>; // distance of the icon's strokes, in a 100 x 36 button

// One four-frame button (normal, over, pressed, locked), frames stacked with
// one pixel between them, the icon drawn on each.
void Button(Canvas& c, int x0, const Icon& icon) {
    const int w = 100, h = 36;
    const uint32_t top[4] = {0xFF5E9E78, 0xFF79BC93, 0xFF3F7A58, 0xFF9AA39E};
    const uint32_t bottom[4] = {0xFF336C4E, 0xFF468A63, 0xFF2A5A40, 0xFF7D8580};
    const uint32_t ink[4] = {0xFFF7F3DF, 0xFFFFFFF0, 0xFFE4E9D6, 0xFFD8D8D8};
    for (int f = 0; f < 4; ++f) {
        float y0 = float(f * (h + 1));
        float fx0 = float(x0);
        float press = f == 2 ? 1.0f : 0.0f;
        c.Shape([&](float x, float y) { return RoundRect(x, y, fx0 + 1, y0 + 1, fx0 + w - 1, y0 + h - 1, 9); },
                [&](float, float y) { return Lerp(0xFF1D3A2C, 0xFF1D3A2C, y); }, x0, int(y0), x0 + w, int(y0) + h);
        c.Shape([&](float x, float y) { return RoundRect(x, y, fx0 + 3, y0 + 3, fx0 + w - 3, y0 + h - 3, 7); },
                [&](float, float y) { return Lerp(top[f], bottom[f], (y - y0) / float(h)); }, x0, int(y0), x0 + w,
                int(y0) + h);
        c.Shape([&](float x, float y) { return icon(x - fx0 - press, y - y0 - press) - 1.6f; },
                [&](float x, float y) { return Flat(ink[f], x, y); }, x0, int(y0), x0 + w, int(y0) + h);
    }
}

float Check(float x, float y) { return std::min(Segment(x, y, 38, 18, 46, 26), Segment(x, y, 46, 26, 62, 10)); }
float Cross(float x, float y) { return std::min(Segment(x, y, 40, 10, 60, 26), Segment(x, y, 60, 10, 40, 26)); }
float Play(float x, float y) {
    return std::min({Segment(x, y, 42, 9, 42, 27), Segment(x, y, 42, 9, 60, 18), Segment(x, y, 42, 27, 60, 18)});
}
float Door(float x, float y) {
    // A doorway with an arrow leaving it.
    float frame = std::min({Segment(x, y, 36, 8, 36, 28), Segment(x, y, 36, 8, 48, 8), Segment(x, y, 36, 28, 48, 28)});
    float arrow = std::min({Segment(x, y, 44, 18, 64, 18), Segment(x, y, 58, 12, 64, 18), Segment(x, y, 58, 24, 64, 18)});
    return std::min(frame, arrow);
}
float Again(float x, float y) {
    // A circular arrow.
    float dx = x - 50, dy = y - 18;
    float r = std::sqrt(dx * dx + dy * dy);
    float ang = std::atan2(dy, dx);
    float ring = std::fabs(r - 9);
    if (ang > -0.9f && ang < 0.2f) ring = 99; // the gap
    float head = std::min(Segment(x, y, 57, 10, 58, 16), Segment(x, y, 58, 16, 52, 15));
    return std::min(ring, head);
}

} // namespace

VG_DATAGEN(widgets) {
    TextRenderer tr(ctx);
    bool ok = tr.Ok();

    // The small panel leaves room beside the two buttons for the bottles.
    Canvas small(340, 210);
    Panel(small, 340, 210);
    ok = ctx.WritePNG("data/textures/window_small.png", small.w, small.h, small.px.data()) && ok;

    Canvas medium(400, 360);
    Panel(medium, 400, 360);
    ok = ctx.WritePNG("data/textures/window_medium.png", medium.w, medium.h, medium.px.data()) && ok;

    // Done, Continue, Quit, RestartLevel, Yes, No: 100 x 36, four frames each.
    Canvas buttons(600, 4 * 36 + 3);
    const Icon icons[6] = {Check, Play, Door, Again, Check, Cross};
    for (int i = 0; i < 6; ++i) Button(buttons, i * 100, icons[i]);
    ok = ctx.WritePNG("data/textures/buttons.png", buttons.w, buttons.h, buttons.px.data()) && ok;

    // The check box: the empty box, and below it (one pixel apart) the tick
    // drawn over it.
    Canvas box(24, 49);
    box.Shape([](float x, float y) { return RoundRect(x, y, 1, 1, 23, 23, 5); }, [](float x, float y) { return Flat(0xFF2F5D48, x, y); });
    box.Shape([](float x, float y) { return RoundRect(x, y, 3.5f, 3.5f, 20.5f, 20.5f, 3); },
              [](float, float y) { return Lerp(0xFFFFFDF2, 0xFFE4E8D2, y / 24); });
    box.Shape([](float x, float y) { return std::min(Segment(x, y, 5, 37, 10, 43), Segment(x, y, 10, 43, 20, 29)) - 1.8f; },
              [](float x, float y) { return Flat(0xFF2E8A52, x, y); }, 0, 25, 24, 49);
    ok = ctx.WritePNG("data/textures/checkbox.png", box.w, box.h, box.px.data()) && ok;

    // The volume slider: a groove of 160 x 12 and, below it, a round head of 22 x 22.
    Canvas slider(160, 36);
    slider.Shape([](float x, float y) { return RoundRect(x, y, 0.5f, 0.5f, 159.5f, 11.5f, 5.5f); },
                 [](float x, float y) { return Flat(0xFF2F5D48, x, y); }, 0, 0, 160, 12);
    slider.Shape([](float x, float y) { return RoundRect(x, y, 2.5f, 2.5f, 157.5f, 9.5f, 3.5f); },
                 [](float, float y) { return Lerp(0xFF8FA896, 0xFFC9D6C4, y / 12); }, 0, 0, 160, 12);
    slider.Shape([](float x, float y) { return std::hypot(x - 11, y - 25) - 10.5f; },
                 [](float x, float y) { return Flat(0xFF1E3F31, x, y); }, 0, 13, 22, 36);
    slider.Shape([](float x, float y) { return std::hypot(x - 11, y - 25) - 8; },
                 [](float x, float y) { return Lerp(0xFFB5E3C4, 0xFF3F8F62, (std::hypot(x - 8, y - 21)) / 14); }, 0, 13, 22, 36);
    ok = ctx.WritePNG("data/textures/slider.png", slider.w, slider.h, slider.px.data()) && ok;

    // The options dialog's pictures, side by side in one texture:
    //   0..170 x 0..96   the check boxes' labels: a screen and "Full screen",
    //                    64 pixels lower a lit leaf and "Tutorial hints";
    //   170..310 x 0..24 the sliders' captions, "Music" and "Sound", 70 apart
    //                    (window.ini sets the sliders 70 apart under them);
    //   310..390 x 0..64 two bottles, a green and an amber one (decoration).
    const uint32_t ink = 0xFF23402E;
    Canvas pics(390, 96);
    pics.Shape([](float x, float y) { return RoundRect(x, y, 2, 4, 38, 28, 3); }, [](float x, float y) { return Flat(0xFF2F5D48, x, y); }, 0, 0, 40, 32);
    pics.Shape([](float x, float y) { return RoundRect(x, y, 5, 7, 35, 25, 1); },
               [](float x, float y) { return Lerp(0xFF9FD4E8, 0xFF5C9FBA, (x + y) / 60); }, 0, 0, 40, 32);
    pics.Shape([](float x, float y) { return Segment(x, y, 14, 31, 26, 31) - 1.5f; }, [](float x, float y) { return Flat(0xFF2F5D48, x, y); }, 0, 0, 40, 34);
    tr.Draw(pics, kFontBold, 18, "Full screen", 50, 16, ink, 0, HGETEXT_LEFT);
    pics.Shape([](float x, float y) { return std::min(std::hypot(x - 20, y - 78) - 11, Segment(x, y, 20, 78, 20, 94) - 1.2f); },
               [](float, float y) { return Lerp(0xFF9BD35A, 0xFF3C8A3C, (y - 67) / 24); }, 0, 64, 40, 96);
    tr.Draw(pics, kFontBold, 18, "Tutorial hints", 50, 80, ink, 0, HGETEXT_LEFT);
    tr.Draw(pics, kFontBold, 18, "Music", 170 + 35, 12, ink);
    tr.Draw(pics, kFontBold, 18, "Sound", 170 + 105, 12, ink);
    if (tr.Width(kFontBold, 18, "Tutorial hints") > 170 - 50 || tr.Width(kFontBold, 18, "Music") > 68 ||
        tr.Width(kFontBold, 18, "Sound") > 68) {
        std::fprintf(stderr, "datagen widgets: an options label does not fit its place\n");
        ok = false;
    }
    auto bottle = [](float x, float y, float cx) {
        float body = RoundRect(x, y, cx - 11, 28, cx + 11, 62, 6);
        float neck = RoundRect(x, y, cx - 4, 16, cx + 4, 30, 1.5f);
        return std::min(body, neck);
    };
    pics.Shape([&](float x, float y) { return bottle(x, y, 330); }, [](float, float y) { return Lerp(0xC05FC48A, 0xF0267A4C, (y - 16) / 46); }, 310, 0, 350, 64);
    pics.Shape([&](float x, float y) { return bottle(x, y, 370); }, [](float, float y) { return Lerp(0xC0F2C45E, 0xF0B86E1C, (y - 16) / 46); }, 350, 0, 390, 64);
    pics.Shape([](float x, float y) { return std::min(RoundRect(x, y, 325, 10, 335, 17, 2), RoundRect(x, y, 365, 10, 375, 17, 2)); },
               [](float x, float y) { return Flat(0xFF8A5A32, x, y); }, 310, 0, 390, 64);
    ok = ctx.WritePNG("data/textures/options_pictures.png", pics.w, pics.h, pics.px.data()) && ok;
    return ok;
}
