// The main menu's pictures: the garden at dusk behind the menu, the big
// tree, the clouds and the light rays, the title and the borders, the menu
// buttons with their labels, the lock of a locked feature, and the pictures
// of the menu's dialogs (credits strips and masks, help slides, the players
// list and the name input, their buttons). Labels and the credits text are
// drawn with the game's own fonts through the engine (headless); without a
// working engine the generator fails rather than make buttons with no labels.
#include "DataGen.h"
#include "ArtKit.h"
#include "Canvas.h"
#include "TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>


namespace {

using artkit::Hash;
using artkit::RoundRect;
using artkit::Segment;
using artkit::ToolPicture;

const float kPi = 3.14159265f;


const char* const kSerif = kFontBold;
const char* const kScript = kFontScript;
const uint32_t kCream = 0xFFF7F0D8, kInk = 0xFF23402E;

// ---- The garden at dusk.
void Background(Canvas& cv) {
    for (int y = 0; y < cv.h; y++)
        for (int x = 0; x < cv.w; x++) {
            float t = float(y) / 470.0f;
            uint32_t c = t < 0.55f ? Lerp(0xFF1B1E46, 0xFF5B3C78, t / 0.55f) : Lerp(0xFF5B3C78, 0xFFF0A262, (t - 0.55f) / 0.45f);
            cv.px[size_t(y) * size_t(cv.w) + size_t(x)] = c;
        }
    // Stars in the high sky.
    for (int i = 0; i < 90; i++) {
        float x = Hash(i, 1) * 800, y = Hash(i, 2) * 220;
        cv.Glow(x, y, 2.2f + Hash(i, 3) * 1.5f, 0xFFFFF6E0, 0.9f * (1 - y / 260));
    }
    // The low sun and its haze.
    cv.Glow(590, 445, 260, 0xFFFFC27A, 0.55f);
    cv.Fill([](float x, float y) { return Circle(x, y, 590, 452, 34); }, 0xFFFFE3A6);
    // Far hills, then near hills.
    cv.Shape([](float x, float y) { return (445 - 22 * std::sin(x / 90) - 12 * std::sin(x / 37 + 1)) - y; },
             [](float, float y) { return Lerp(0xFF6B4A76, 0xFF4E3A63, (y - 420) / 80); });
    cv.Shape([](float x, float y) { return (478 - 18 * std::sin(x / 130 + 2) - 8 * std::sin(x / 51)) - y; },
             [](float, float y) { return Lerp(0xFF2F3E4C, 0xFF1E2C2E, (y - 460) / 140); });
    // The garden: beds of flowers in the foreground.
    for (int i = 0; i < 160; i++) {
        float x = Hash(i, 7) * 800, y = 505 + Hash(i, 8) * 90;
        float s = 2.5f + (y - 500) / 30;
        cv.Fill([&](float px, float py) { return Segment(px, py, x, y, x + (Hash(i, 9) - 0.5f) * 6, y - 4 * s) - 0.9f; }, 0xFF1F3A2A);
        const uint32_t petals[4] = {0xFFE88FB0, 0xFFF2D36B, 0xFFB99AE8, 0xFFF5F0E6};
        cv.Glow(x, y - 4 * s, s * 1.9f, petals[i % 4], 0.9f);
        cv.Fill([&](float px, float py) { return Circle(px, py, x, y - 4 * s, s * 0.8f); }, Lerp(petals[i % 4], 0xFF402040, 0.25f));
    }
    // Fireflies.
    for (int i = 0; i < 24; i++) cv.Glow(Hash(i, 11) * 800, 380 + Hash(i, 12) * 200, 7, 0xFFE8FF9A, 0.8f);
}

// The big tree: a dark trunk and a wide crown lit from the low sun.
void BigTree(Canvas& cv) {
    auto trunk = [](float x, float y) {
        float half = 22 + (y - 300) * 0.06f;
        float d = std::fabs(x - 600 - 8 * std::sin(y / 60)) - half;
        return std::max(d, std::max(300.0f - y, y - 560.0f));
    };
    cv.Fill([&](float x, float y) { return std::min(trunk(x, y), std::min(Segment(x, y, 600, 360, 520, 250) - 9, Segment(x, y, 604, 340, 690, 240) - 9)); },
            0xFF2A1E22);
    // Roots on the ground.
    cv.Fill([](float x, float y) { return std::min(Segment(x, y, 590, 548, 540, 580) - 7, Segment(x, y, 612, 548, 668, 578) - 7); }, 0xFF2A1E22);
    struct Blob { float x, y, r; };
    const Blob blobs[] = {{600, 200, 120}, {500, 240, 86}, {700, 236, 92}, {560, 130, 84}, {660, 134, 88},
                          {450, 300, 56}, {752, 300, 60}, {610, 290, 90}, {530, 310, 60}, {690, 318, 62}};
    for (const Blob& b : blobs)
        cv.Shape([&](float x, float y) { return Circle(x, y, b.x, b.y, b.r) + 6 * Hash(int(x) / 9, int(y) / 9); },
                 [&](float x, float y) {
                     float lit = std::clamp(((x - b.x) * 0.4f + (y - b.y) * 0.7f) / b.r, -1.0f, 1.0f);
                     return Lerp(0xFF183322, 0xFF3E6A3C, 0.5f + 0.5f * lit);
                 });
    // Leaf glints.
    for (int i = 0; i < 260; i++) {
        float a = Hash(i, 21) * 2 * kPi, r = std::sqrt(Hash(i, 22)) * 170;
        float x = 600 + std::cos(a) * r * 1.2f, y = 230 + std::sin(a) * r * 0.75f;
        cv.Fill([&](float px, float py) { return Circle(px, py, x, y, 2.2f); }, Hash(i, 23) > 0.6f ? 0xC0F2C46E : 0xA0628F4C);
    }
}

void Cloud(Canvas& cv, float ox, int seed) {
    for (int i = 0; i < 9; i++) {
        float x = ox + 40 + Hash(seed, i) * 176, y = 50 + Hash(seed, i + 20) * 28;
        float r = 22 + Hash(seed, i + 40) * 22;
        for (int yy = std::max(0, int(y - r)); yy < std::min(cv.h, int(y + r) + 1); yy++)
            for (int xx = std::max(0, int(x - r)); xx < std::min(cv.w, int(x + r) + 1); xx++) {
                float d = std::hypot(float(xx) - x, float(yy) - y) / r;
                if (d < 1) cv.Blend(xx, yy, Lerp(0xFFFFF2F0, 0xFFE3B7C8, float(yy) / 100.0f), 0.55f * (1 - d * d));
            }
    }
}

// One four-frame button (normal, over, pressed, locked), stacked with a
// one-pixel gap, its label written on each frame: centred, or on the locked
// frame centred at lockedLabelX when that is given.
void LabelButton(Canvas& cv, TextRenderer& tr, int x0, int w, int h, const char* label, int size,
                 float lockedLabelX = -1) {
    const uint32_t top[4] = {0xFF5E9E78, 0xFF7DC497, 0xFF3F7A58, 0xFF8C948F};
    const uint32_t bottom[4] = {0xFF2F684B, 0xFF468A63, 0xFF2A5A40, 0xFF6D7570};
    const uint32_t ink[4] = {0xFFF7F3DF, 0xFFFFFFF4, 0xFFE4E9D6, 0xFFCFCFCF};
    for (int f = 0; f < 4; ++f) {
        float y0 = float(f * (h + 1)), fx0 = float(x0);
        float fw = float(w), fh = float(h);
        cv.Fill([&](float x, float y) { return RoundRect(x, y, fx0 + 1, y0 + 1, fx0 + fw - 1, y0 + fh - 1, 12); }, 0xFF1D3A2C,
                x0, int(y0), x0 + w, int(y0) + h);
        cv.Shape([&](float x, float y) { return RoundRect(x, y, fx0 + 3, y0 + 3, fx0 + fw - 3, y0 + fh - 3, 10); },
                 [&](float, float y) { return Lerp(top[f], bottom[f], (y - y0) / fh); }, x0, int(y0), x0 + w, int(y0) + h);
        cv.Fill([&](float x, float y) { return std::fabs(RoundRect(x, y, fx0 + 6, y0 + 6, fx0 + fw - 6, y0 + fh - 6, 7)) - 0.5f; },
                0x50F7F3DF, x0, int(y0), x0 + w, int(y0) + h);
        Canvas label_(w, h);
        float press = f == 2 ? 1.0f : 0.0f;
        const float labelX = f == 3 && lockedLabelX >= 0 ? lockedLabelX : float(w) / 2;
        tr.Draw(label_, kSerif, size, label, labelX + press, float(h) / 2 + press, ink[f], 0x90102018);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                uint32_t p = label_.px[size_t(y) * size_t(w) + size_t(x)];
                cv.Blend(x0 + x, int(y0) + y, p | 0xFF000000, float(p >> 24) / 255.0f);
            }
    }
}

void Panel(Canvas& c, int w, int h) {
    float fw = float(w), fh = float(h);
    c.Shape([&](float x, float y) { return RoundRect(x, y, 1, 1, fw - 1, fh - 1, 16); },
            [&](float, float y) { return Lerp(0xFF2F5D48, 0xFF1E3F31, y / fh); });
    c.Shape([&](float x, float y) { return RoundRect(x, y, 7, 7, fw - 7, fh - 7, 11); },
            [&](float, float y) { return Lerp(0xFFF4F1E2, 0xFFE2E6CF, y / fh); });
    c.Fill([&](float x, float y) { return std::fabs(RoundRect(x, y, 12, 12, fw - 12, fh - 12, 8)) - 0.6f; }, 0x6056866C);
}

bool Write(const DataGenContext& ctx, const char* path, const Canvas& c) {
    return ctx.WritePNG(path, c.w, c.h, c.px.data());
}

} // namespace

VG_DATAGEN(menu) {
    TextRenderer tr(ctx);
    bool ok = tr.Ok();

    Canvas bg(800, 600, 0xFF000000);
    Background(bg);
    ok = Write(ctx, "data/textures/mm_background.png", bg) && ok;

    Canvas tree(800, 600);
    BigTree(tree);
    ok = Write(ctx, "data/textures/mm_bigtree.png", tree) && ok;

    // Three clouds side by side, 256 x 112 each.
    Canvas clouds(768, 112);
    for (int i = 0; i < 3; i++) Cloud(clouds, float(i * 256), i + 3);
    ok = Write(ctx, "data/textures/mm_clouds.png", clouds) && ok;

    // A ray: a long soft wedge from its left end.
    Canvas ray(320, 32);
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 320; x++) {
            float t = float(x) / 320.0f, half = 3 + 13 * t;
            float d = std::fabs(float(y) + 0.5f - 16) / half;
            if (d < 1) ray.Blend(x, y, 0xFFFFE9B8, (1 - d * d) * std::sin(kPi * std::min(1.0f, t * 1.3f)) * (1 - t * 0.6f));
        }
    ok = Write(ctx, "data/textures/mm_ray.png", ray) && ok;

    // The title, the borders.
    Canvas title(440, 100);
    tr.Draw(title, kScript, 64, "Verdigrove", 220, 50, 0xFFF6E7B8, 0xA0201030);
    title.Fill([](float x, float y) { return Segment(x, y, 110, 88, 330, 88) - 1.2f; }, 0xC0F6E7B8);
    ok = Write(ctx, "data/textures/mm_title.png", title) && ok;

    Canvas side(28, 600);
    side.Shape([](float x, float) { return x - 14; }, [](float x, float) { return Lerp(0xE0182A20, 0x00182A20, x / 14); });
    for (int i = 0; i < 30; i++) {
        float y = float(i) * 20 + 10;
        side.Fill([&](float x, float yy) { return Circle(x, yy, 8 + 4 * std::sin(float(i)), y, 5); }, 0xFF3E7A52);
    }
    side.Fill([](float x, float y) { return std::fabs(x - 8 - 4 * std::sin(y / 20)) - 1.5f; }, 0xFF5E3E2A);
    ok = Write(ctx, "data/textures/mm_border_side.png", side) && ok;
    Canvas edge(800, 44);
    edge.Shape([](float, float y) { return y - 22; }, [](float, float y) { return Lerp(0xC0182A20, 0x00182A20, y / 22); }, 0, 0, 800, 22);
    edge.Shape([](float, float y) { return 22 - y; }, [](float, float y) { return Lerp(0x00182A20, 0xC0182A20, (y - 22) / 22); }, 0, 22, 800, 44);
    ok = Write(ctx, "data/textures/mm_border_edge.png", edge) && ok;

    // The menu buttons, 212 x 46 each, four frames. The three feature
    // buttons that start locked keep, locked, their right end for the padlock
    // (kLockX): the locked frame's label is centred on what is left of the
    // face; open, their labels are centred like every other's.
    const float kLockX = 188;
    const char* labels[] = {"Play Story", "Free Gardening", "Encyclopedia", "Tree Designer", "Options",
                            "Help", "Credits", "Quit", "Change Player"};
    Canvas buttons(212 * 9, 4 * 46 + 3);
    for (int i = 0; i < 9; i++) {
        const bool lockable = i >= 1 && i <= 3;
        LabelButton(buttons, tr, i * 212, 212, 46, labels[i], 21, lockable ? (8 + kLockX - 13) / 2 : -1);
        if (lockable && tr.Width(kSerif, 21, labels[i]) / 2 > (kLockX - 13 - 8) / 2) {
            std::fprintf(stderr, "datagen menu: the label %s runs under the padlock\n", labels[i]);
            ok = false;
        }
    }
    ok = Write(ctx, "data/textures/mm_buttons.png", buttons) && ok;

    // The lock of a locked feature: three frames of 212 x 46 (a veil with the
    // padlock's body, the glow, the shackle), a tooltip and a star. The
    // padlock sits at the button's right end, clear of the label.
    Canvas lock(424, 138);
    lock.Fill([](float x, float y) { return RoundRect(x, y, 3, 3, 209, 43, 10); }, 0x48202028, 0, 0, 212, 46);
    lock.Fill([&](float x, float y) { return RoundRect(x, y, kLockX - 10, 22, kLockX + 10, 38, 3); }, 0xFFD9A441, 0, 0, 212, 46);
    lock.Fill([&](float x, float y) { return Circle(x, y, kLockX, 30, 2.2f); }, 0xFF5A3A10, 0, 0, 212, 46);
    lock.Glow(kLockX, 46 + 26, 24, 0xFFFFD27A, 1.0f);
    lock.Fill([&](float x, float y) { return std::fabs(Circle(x, y, kLockX, 92 + 22, 6.5f)) - 1.8f + (y > 92 + 23 ? 99 : 0); }, 0xFFE8E0C8, 0, 92, 212, 138);
    lock.Fill([&](float x, float y) { return std::min(Segment(x, y, kLockX - 6.5f, 92 + 22, kLockX - 6.5f, 92 + 24), Segment(x, y, kLockX + 6.5f, 92 + 22, kLockX + 6.5f, 92 + 24)) - 1.8f; }, 0xFFE8E0C8, 0, 92, 212, 138);
    {
        // A note with a pointed tail toward the button.
        Canvas tip(180, 40);
        tip.Fill([](float x, float y) { return std::min(RoundRect(x, y, 10, 2, 178, 38, 8),
                                                        std::max({std::fabs(y - 20) - 0.75f * (x - 1), 1 - x, x - 14})); },
                 0xF0F4F1E2);
        tr.Draw(tip, kFontRoman, 15, "Unlocked by playing", 95, 20, kInk);
        for (int y = 0; y < 40; y++)
            for (int x = 0; x < 180; x++) {
                uint32_t p = tip.px[size_t(y) * 180 + size_t(x)];
                lock.px[size_t(y) * 424 + size_t(212 + x)] = p;
            }
    }
    lock.Fill([](float x, float y) {
        float dx = x - 408, dy = y - 16, a = std::atan2(dy, dx), r = std::hypot(dx, dy);
        return r - (5 + 9 * std::pow(std::fabs(std::cos(2.5f * a)), 3.0f));
    }, 0xFFFFF2B0, 392, 0, 424, 32);
    ok = Write(ctx, "data/textures/mm_lock.png", lock) && ok;

    // The dialogs: the large panel, their buttons (100 x 36), the input and
    // list backs, the players list bar.
    Canvas large(560, 460);
    Panel(large, 560, 460);
    ok = Write(ctx, "data/textures/window_large.png", large) && ok;

    const char* small[] = {"Thanks!", "Back", "Next", "Cancel", "New", "Delete"};
    Canvas sb(100 * 6, 4 * 36 + 3);
    for (int i = 0; i < 6; i++) LabelButton(sb, tr, i * 100, 100, 36, small[i], 15);
    ok = Write(ctx, "data/textures/menu_dialog_buttons.png", sb) && ok;

    Canvas parts(260, 220);
    parts.Fill([](float x, float y) { return RoundRect(x, y, 1, 1, 259, 39, 8); }, 0xFF2F5D48, 0, 0, 260, 40);
    parts.Fill([](float x, float y) { return RoundRect(x, y, 3, 3, 257, 37, 6); }, 0xFFFFFDF4, 0, 0, 260, 40);
    parts.Fill([](float x, float y) { return RoundRect(x, y, 1, 41, 259, 189, 8); }, 0xFF2F5D48, 0, 40, 260, 190);
    parts.Fill([](float x, float y) { return RoundRect(x, y, 3, 43, 257, 187, 6); }, 0xFFFFFDF4, 0, 40, 260, 190);
    parts.Fill([](float x, float y) { return RoundRect(x, y, 1, 193, 247, 217, 5); }, 0x9A6FBF8A, 0, 190, 260, 220);
    ok = Write(ctx, "data/textures/menu_dialog_parts.png", parts) && ok;

    // The credits: two strips of text in the game's one family, headings in
    // bold; a top and a bottom mask. The masks are the large panel's own face
    // where they stand (window.ini puts them at y 90 and 300 of the dialog),
    // fading to nothing toward the middle, so their edges never show. Each
    // strip is half the scroll's loop and leaves room under its last line.
    Canvas strip0(440, 400), strip1(440, 400);
    struct Line {
        const char* text;
        int kind; // 0 name, 1 heading, 2 title
    };
    const Line lines0[] = {{"Verdigrove", 2}, {"", 0}, {"made by the Verdigrove team", 0}, {"", 0},
                           {"Game design", 1}, {"the Verdigrove team", 0}, {"", 0}, {"Programming", 1},
                           {"the Verdigrove team", 0}, {"", 0}, {"Pictures and garden art", 1}, {"the Verdigrove team", 0}};
    const Line lines1[] = {{"Music and sound", 1}, {"the Verdigrove team", 0}, {"", 0}, {"Plants and genetics", 1},
                           {"the Verdigrove team", 0}, {"", 0}, {"Fonts", 1}, {"URW P052, Dancing Script", 0},
                           {"", 0}, {"Thank you for playing!", 1}};
    auto credits = [&](Canvas& strip, const Line* lines, size_t n) {
        for (size_t i = 0; i < n; i++) {
            const Line& l = lines[i];
            if (!l.text[0]) continue;
            if (l.kind == 2)
                tr.Draw(strip, kScript, 44, l.text, 220, 30 + float(i) * 30, 0xFF2E6B4A);
            else
                tr.Draw(strip, l.kind == 1 ? kSerif : kFontRoman, l.kind == 1 ? 19 : 17, l.text, 220, 30 + float(i) * 30,
                        l.kind == 1 ? 0xFF2E6B4A : kInk);
        }
    };
    credits(strip0, lines0, sizeof(lines0) / sizeof(*lines0));
    credits(strip1, lines1, sizeof(lines1) / sizeof(*lines1));
    ok = Write(ctx, "data/textures/credits_0.png", strip0) && ok;
    ok = Write(ctx, "data/textures/credits_1.png", strip1) && ok;
    Canvas masks(440, 80);
    auto face = [](float y) { return Lerp(0xFFF4F1E2, 0xFFE2E6CF, y / 460); }; // the large panel's face at y
    auto smooth = [](float t) { return t * t * (3 - 2 * t); };
    for (int r = 0; r < 40; r++) {
        const float t = float(r) / 39;
        for (int x = 0; x < 440; x++) {
            masks.px[size_t(r) * 440 + size_t(x)] = 0;
            masks.Blend(x, r, face(90.0f + float(r) + 0.5f), 1 - smooth(t));
            masks.px[size_t(40 + r) * 440 + size_t(x)] = 0;
            masks.Blend(x, 40 + r, face(300.0f + float(r) + 0.5f), smooth(t));
        }
    }
    ok = Write(ctx, "data/textures/credits_masks.png", masks) && ok;

    // The help slides, 400 x 220 each, four to a row: a small picture of the
    // garden above three lines that say what to do (their titles are in the
    // string table). The tools' pages show the tool as the panel has it.
    struct Slide {
        int tool; // the tool's picture in the garden, 0 none
        const char* words[3];
    };
    const Slide slides[] = {
        {0,
         {"Click a seed on the seed bar, then click an", "empty bed: the seed is planted there. A right",
          "click puts back whatever you hold."}},
        {1,
         {"A drooping plant is thirsty. Click the can,", "then click the plant to water it. Click the",
          "can on the bar again to put it back."}},
        {5,
         {"Click the brush, then a plant in flower to take", "its pollen, then another plant in flower: a new",
          "seed ripens in the ring by its bed."}},
        {0,
         {"Click the full ring to take the new seed, then", "an empty bed to plant it. The stars tell how",
          "close a seed is to the garden's ideal plant."}},
        {2,
         {"Insects gnaw at the leaves. Click the spray,", "then click each insect on a plant to chase it",
          "away. A plant left to them withers."}},
        {3,
         {"When the sky darkens a storm is near. Click", "the umbrella, then a plant to shelter it from",
          "the storm's rain and wind."}},
        {6,
         {"Every bed taken? Click the shears, then click", "a plant you don't need: one click clears it",
          "away and its bed is free for a new seed."}},
        {0,
         {"Every garden asks for one ideal plant.", "Breed it and let it grow before the time",
          "runs out, and the garden is won."}},
    };
    const int kSlides = int(sizeof(slides) / sizeof(*slides)), kPerRow = 4;
    Canvas help(400 * kPerRow, 220 * ((kSlides + kPerRow - 1) / kPerRow));
    for (int s = 0; s < kSlides; s++) {
        const int x0 = (s % kPerRow) * 400, x1 = x0 + 400, y0 = (s / kPerRow) * 220, y1 = y0 + 130;
        const float ox = float(x0), oy = float(y0);
        auto frame = [&](float x, float y) { return RoundRect(x, y, ox + 2, oy + 2, ox + 398, oy + 126, 12); };
        help.Fill([&](float x, float y) { return frame(x, y) - 1.5f; }, 0xFF2F5D48, x0, y0, x1, y1);
        help.Shape(
            frame, [&](float, float y) { return Lerp(s == 5 ? 0xFF7A8A9A : 0xFF9FD0E8, 0xFFF3E7C0, (y - oy) / 128); },
            x0, y0, x1, y1);
        help.Fill([&](float x, float y) { return std::max(oy + 96 - y, frame(x, y)); }, 0xFF6B4A30, x0, y0, x1, y1);
        const uint32_t cols[3] = {0xFFE88FB0, 0xFFF2D36B, 0xFFB99AE8};
        for (int k = 0; k < 4; k++) {
            float hx = ox + 60 + float(k) * 90;
            help.Fill([&](float x, float y) { return std::max(Circle(x, y, hx, oy + 102, 22), oy + 96 - y); },
                      0xFF3E2A1C, x0, y0, x1, y1);
            // An empty bed waits for the seed, and one for the cut plant's place.
            if ((s == 0 || s == 3) && k == 3) continue;
            if (s == 6 && k == 2) continue;
            float stemTop = oy + 92 - 16 - float((k * 37 + s * 23) % 40);
            const bool drooping = s == 1 && k == 1;
            help.Fill(
                [&](float x, float y) {
                    return Segment(x, y, hx, oy + 98, hx + (drooping ? 10.0f : 0.0f), stemTop) - 2.5f;
                },
                0xFF3E8A52, x0, y0, x1, y1);
            help.Fill([&](float x, float y) { return Circle(x, y, hx + (drooping ? 10.0f : 0.0f), stemTop, 10); },
                      s == 7 && k == 1 ? 0xFFFFFFFF : cols[(k + s) % 3], x0, y0, x1, y1);
        }
        if (slides[s].tool) ToolPicture(help, x0 + 170, y0 + 14, slides[s].tool);
        switch (s) {
        case 0: // a seed falling into the empty bed
            help.Fill([&](float x, float y) { return Circle(x, y, ox + 330, oy + 60, 6); }, 0xFF8A5A32, x0, y0, x1, y1);
            break;
        case 1: // drops falling from the can onto the thirsty plant
            for (int k = 0; k < 3; k++)
                help.Fill(
                    [&](float x, float y) { return Circle(x, y, ox + 200 - float(k) * 12, oy + 56 + float(k) * 6, 3); },
                    0xFF5CA8E0, x0, y0, x1, y1);
            break;
        case 2: // the pollen's trail from one flower to the next
            for (int k = 0; k < 8; k++)
                help.Glow(ox + 75 + float(k) * 11, oy + 38 - 8 * std::sin(float(k) * 0.45f), 6, 0xFFFFF2A0, 0.9f);
            break;
        case 3: { // the ring of a ripe seed and the new seed in it
            const float rx = ox + 330, ry = oy + 62;
            help.Fill([&](float x, float y) { return std::fabs(Circle(x, y, rx, ry, 14)) - 2.5f; }, 0xFFF2D36B, x0, y0,
                      x1, y1);
            help.Fill([&](float x, float y) { return Circle(x, y, rx, ry, 6); }, 0xFF8A5A32, x0, y0, x1, y1);
            break;
        }
        case 4: // insects on the leaves
            for (int k = 0; k < 3; k++)
                help.Fill(
                    [&](float x, float y) {
                        return Circle(x, y, ox + 56 + float(k) * 92, oy + 76 - float(k % 2) * 14, 5);
                    },
                    0xFF402A40, x0, y0, x1, y1);
            break;
        case 5: // rain and lightning from a dark cloud
            for (int k = 0; k < 4; k++)
                help.Fill(
                    [&](float x, float y) {
                        return Circle(x, y, ox + 290 + float(k) * 18, oy + 24 + float(k % 2) * 6, 16);
                    },
                    0xFF5A6070, x0, y0, x1, y1);
            help.Fill(
                [&](float x, float y) {
                    return std::fabs(x - ox - 300 - (y - oy - 48) * 0.4f) - 1.5f +
                           (y < oy + 46 || y > oy + 70 ? 99 : 0);
                },
                0xFFFFE060, x0, y0, x1, y1);
            break;
        case 7:
            help.Glow(ox + 150, oy + 50, 40, 0xFFFFE08A, 0.9f);
            break;
        default:
            break;
        }
        for (int l = 0; l < 3; l++)
            tr.Draw(help, kFontRoman, 16, slides[s].words[l], ox + 200, oy + 152 + float(l) * 24, kInk);
    }
    ok = Write(ctx, "data/textures/help_slides.png", help) && ok;
    return ok;
}
