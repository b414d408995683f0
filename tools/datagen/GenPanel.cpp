// The level's control panel pictures: the six tools (button, cursor and
// shadow), the seed bar's and tool bar's backs, the trash can, a seed's
// shadow and the ripe-seed container, the menu button, the time control's
// back, sun-and-moon dial, frame, day lamps and speed-up button, the level
// start dialog's parts, and the panel's sounds.
#include <algorithm>
#include <cmath>

#include "ArtKit.h"
#include "DataGen.h"
#include "FieldSounds.h"

using namespace artkit;

namespace {

void Back(Canvas& cv, int x0, int y0, int w, int h) {
    float fx = float(x0), fy = float(y0), fw = float(w), fh = float(h);
    cv.Fill([&](float x, float y) { return RoundRect(x, y, fx + 1, fy + 1, fx + fw - 1, fy + fh - 1, 12); }, 0xE01E3F31, x0, y0, x0 + w, y0 + h);
    cv.Shape([&](float x, float y) { return RoundRect(x, y, fx + 4, fy + 4, fx + fw - 4, fy + fh - 4, 9); },
             [&](float, float y) { return Lerp(0xE06E5238, 0xE04A3624, (y - fy) / fh); }, x0, y0, x0 + w, y0 + h);
}

void Pause(Canvas& cv, float cx, float cy, float) {
    for (float dx : {-5.0f, 3.0f})
        cv.Fill([&](float x, float y) { return std::max(std::fabs(y - cy) - 6, std::fabs(x - cx - dx - 1) - 2); }, 0xFFF7F3DF);
}

} // namespace

VG_DATAGEN(panel) {
    bool ok = true;
    TextRenderer tr(ctx);

    // Tools: row 0 buttons, row 1 cursors (the same picture), row 2 shadows; 48 x 48 cells.
    Canvas tools(48 * 6, 48 * 3);
    for (int k = 1; k <= 6; k++) {
        ToolPicture(tools, (k - 1) * 48, 0, k);
        ToolPicture(tools, (k - 1) * 48, 48, k);
        float cx = float((k - 1) * 48) + 26, cy = 96 + 40;
        tools.Fill([&](float x, float y) { return std::hypot((x - cx) / 16, (y - cy) / 5) - 0.5f; }, 0x70102010, (k - 1) * 48, 96, k * 48, 144);
    }
    ok = Write(ctx, "data/textures/panel_tools.png", tools) && ok;

    // The backs: seeds 384 x 50 at (0, 0), tools 218 x 50 at (0, 52), short tools 134 x 50 at (220, 52);
    // the trash can 50 x 50 at (384, 0); a seed shadow 28 x 10 at (440, 0); the seed container 40 x 40 at (440, 12).
    Canvas parts(480, 104);
    Back(parts, 0, 0, 384, 50);
    for (int i = 0; i < 10; i++) {
        float cx = 6 + 37.0f * float(i) + 18.5f;
        parts.Fill([&](float x, float y) { return Circle(x, y, cx, 25, 16); }, 0x60F4EAD0, 0, 0, 384, 50);
    }
    Back(parts, 0, 52, 218, 50);
    Back(parts, 220, 52, 134, 50);
    parts.Fill([](float x, float y) { return RoundRect(x, y, 392, 12, 426, 48, 3); }, 0xFF5A6468);
    parts.Fill([](float x, float y) { return RoundRect(x, y, 388, 6, 430, 13, 2); }, 0xFF7A8488);
    for (float lx : {400.0f, 409.0f, 418.0f}) parts.Fill([&](float x, float y) { return Segment(x, y, lx, 17, lx, 44) - 1; }, 0xFF3A4448);
    parts.Fill([](float x, float y) { return std::hypot((x - 454) / 13, (y - 5) / 4) - 0.5f; }, 0x80102010, 440, 0, 480, 10);
    parts.Fill([](float x, float y) { return std::fabs(Circle(x, y, 460, 32, 18)) - 2.2f; }, 0xFFF2D36B, 440, 12, 480, 52);
    parts.Fill([](float x, float y) { return Circle(x, y, 460, 32, 15.5f); }, 0x80FFF6C0, 440, 12, 480, 52);
    ok = Write(ctx, "data/textures/panel_parts.png", parts) && ok;

    // The time control: back 126 x 104 at (0, 0); dial 72 x 72 at (128, 0);
    // frame 80 x 80 at (202, 0); lamps 12 x 12 unlit (284, 0) and lit (284, 14);
    // the speed-up button, four frames of 44 x 22 at (300, 0).
    Canvas time(350, 104);
    Back(time, 0, 0, 126, 104);
    time.Shape([](float x, float y) { return Circle(x, y, 164, 36, 35); },
               [](float, float y) { return Lerp(0xFF8ED0F0, 0xFF1B1E46, std::clamp((y - 18) / 36, 0.0f, 1.0f)); }, 128, 0, 200, 72);
    time.Fill([](float x, float y) { return Circle(x, y, 164, 14, 9); }, 0xFFFFD24A, 128, 0, 200, 72);
    time.Glow(164, 14, 14, 0xFFFFE9A0, 0.6f);
    time.Fill([](float x, float y) { return std::max(Circle(x, y, 164, 58, 8), -Circle(x, y, 168, 55, 7)); }, 0xFFF4F1E2, 128, 0, 200, 72);
    time.Fill([](float x, float y) { return std::fabs(Circle(x, y, 242, 40, 37)) - 3; }, 0xFF8E6236, 202, 0, 282, 80);
    time.Fill([](float x, float y) { return Circle(x, y, 290, 6, 5); }, 0xFF3A4A40, 284, 0, 296, 12);
    time.Fill([](float x, float y) { return Circle(x, y, 290, 20, 5); }, 0xFFF2D36B, 284, 14, 296, 26);
    time.Glow(290, 20, 6, 0xFFFFF0A0, 0.6f);
    IconButtonWide(time, 300, 0, 44, 22, Pause);
    ok = Write(ctx, "data/textures/panel_time.png", time) && ok;

    // The menu button: four frames of 64 x 26.
    Canvas menu(64, 4 * 27);
    LabelButton(menu, tr, 0, 0, 64, 26, "Menu", 14);
    ok = Write(ctx, "data/textures/panel_menu.png", menu) && ok;

    ok = soundkit::WriteMonoWav(ctx, "data/sounds/seed_take.wav", fieldsounds::SeedTaken()) && ok;
    ok = soundkit::WriteMonoWav(ctx, "data/sounds/seed_to_trash.wav", fieldsounds::SeedTrashed()) && ok;
    ok = WriteTones(ctx, "data/sounds/tool_take.wav", {{0, 0.05, Semitone(9), 0.35}, {0.04, 0.06, Semitone(14), 0.3}}, 0.11) && ok;
    ok = soundkit::WriteMonoWav(ctx, "data/sounds/give_water.wav", fieldsounds::WaterPoured()) && ok;
    ok = soundkit::WriteMonoWav(ctx, "data/sounds/tool_kill.wav", fieldsounds::Shears()) && ok;
    ok = WriteTones(ctx, "data/sounds/screenshot.wav", {{0, 0.05, Semitone(20), 0.4}, {0.06, 0.08, Semitone(27), 0.35}}, 0.15) && ok;
    ok = WriteTones(ctx, "data/sounds/rewind_start.wav", {{0, 0.2, Semitone(0), 0.3}, {0.1, 0.2, Semitone(7), 0.3}}, 0.32) && ok;
    ok = WriteTones(ctx, "data/sounds/rewind_stop.wav", {{0, 0.2, Semitone(7), 0.3}, {0.1, 0.2, Semitone(0), 0.3}}, 0.32) && ok;
    return ok;
}
