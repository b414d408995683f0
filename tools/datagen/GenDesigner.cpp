// The tree designer's pictures and sounds: the laboratory behind the
// designer, the tab buttons and tab backgrounds, the sliders, the colour
// swatches and sprite-grid frames, the like slots, the designer's buttons
// and the new-plant dialog's; the sound of saving a design (planting sounds
// as in the levels).
#include "DataGen.h"
#include "ArtKit.h"
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "hgecolor.h"

namespace {

using artkit::ButtonStyle;
using artkit::DrawButton;
using artkit::RoundRect;

const double kTau = 6.283185307179586;

// A plucked, bell-like note: partials with their own decays.
void Bell(std::vector<double>& mix, int rate, double start, double freq, double gain, double length) {
    size_t first = size_t(start * rate), n = size_t(length * rate);
    for (size_t i = 0; i < n && first + i < mix.size(); i++) {
        double t = double(i) / rate;
        double attack = std::min(1.0, t / 0.004);
        double s = std::sin(kTau * freq * t) * std::exp(-4 * t) + 0.4 * std::sin(kTau * freq * 2.76 * t) * std::exp(-9 * t) +
                   0.2 * std::sin(kTau * freq * 5.4 * t) * std::exp(-14 * t);
        mix[first + i] += gain * attack * s;
    }
}

std::vector<int16_t> ToPcm(const std::vector<double>& mix) {
    std::vector<int16_t> out(mix.size());
    for (size_t i = 0; i < mix.size(); i++) out[i] = int16_t(std::lround(std::clamp(mix[i] * 0.7, -1.0, 1.0) * 30000));
    return out;
}



float Noise(int x, int y) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

const char* const kSerif = "data/fonts/P052-Bold.otf";
const char* const kText = "data/fonts/P052-Roman.otf";
const uint32_t kInk = 0xFF2E3A22, kGlass = 0xFFEAF2E2;

// A rounded box of one colour with a rim.
void Box(Canvas& c, int x0, int y0, int w, int h, float r, uint32_t fill, uint32_t rim) {
    float fx = float(x0), fy = float(y0), fw = float(w), fh = float(h);
    c.Fill([&](float x, float y) { return RoundRect(x, y, fx, fy, fx + fw, fy + fh, r); }, rim, x0, y0, x0 + w, y0 + h);
    c.Fill([&](float x, float y) { return RoundRect(x, y, fx + 2, fy + 2, fx + fw - 2, fy + fh - 2, r - 1); }, fill, x0, y0,
           x0 + w, y0 + h);
}

// The greenhouse laboratory: glass panes over a warm floor, a bench on the left.
void Laboratory(Canvas& c) {
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++)
            c.px[size_t(y) * size_t(c.w) + size_t(x)] = Lerp(0xFF9CC8B8, 0xFFE9E1C0, float(y) / 520.0f);
    for (int k = 0; k <= 8; k++) {
        float x = float(k) * 100;
        c.Fill([&](float px, float) { return std::fabs(px - x) - 2.5f; }, 0xFF4E6A5A);
    }
    c.Fill([](float, float y) { return std::fabs(y - 180) - 2; }, 0xFF4E6A5A);
    c.Fill([](float, float y) { return std::fabs(y - 360) - 2; }, 0xFF4E6A5A);
    c.Shape([](float, float y) { return 500 - y; }, [](float x, float y) {
        return Lerp(0xFF8A6A48, 0xFF5E4630, (y - 500) / 100 + 0.1f * Noise(int(x) / 8, int(y) / 4)); });
    // The pot on the bench and the soft light around the plant.
    c.Glow(175, 300, 260, 0xFFFFFFF0, 0.45f);
    c.Fill([](float x, float y) { return RoundRect(x, y, 20, 492, 330, 520, 6); }, 0xFF6E5238);
    c.Fill([](float x, float y) { return std::max(std::fabs(x - 175) - (46 - (y - 486) * 0.35f), std::max(486 - y, y - 530)); },
           0xFFB0643A);
    c.Fill([](float x, float y) { return RoundRect(x, y, 122, 480, 228, 492, 4); }, 0xFFC8784A);
}

// A tab page: the card with the four labels on top, label i raised.
void TabCard(Canvas& c, int ox, TextRenderer& text, int selected) {
    const char* labels[4] = {"Trunk", "Leaves", "Flowers", "Likes"};
    float fx = float(ox);
    for (int i = 0; i < 4; i++) {
        float lx = fx + 6 + float(i) * 106;
        bool on = i == selected;
        c.Fill([&](float x, float y) { return RoundRect(x, y, lx, on ? 0 : 6, lx + 102, 48, 10); }, on ? 0xFF3E5A40 : 0xFF6E8A70,
               ox, 0, ox + 432, 48);
        c.Fill([&](float x, float y) { return RoundRect(x, y, lx + 2, on ? 2 : 8, lx + 100, 48, 9); }, on ? 0xFFF4F0DE : 0xFFD8DCC8,
               ox, 0, ox + 432, 48);
        Canvas lab(102, 34);
        text.Draw(lab, kSerif, 15, labels[i], 51, 17, on ? 0xFF2E4A30 : 0xFF56665A);
        for (int y = 0; y < 34; y++)
            for (int x = 0; x < 102; x++) {
                uint32_t p = lab.px[size_t(y) * 102 + size_t(x)];
                c.Blend(int(lx) + x, (on ? 2 : 6) + y, p | 0xFF000000, float(p >> 24) / 255.0f);
            }
    }
    c.Fill([&](float x, float y) { return RoundRect(x, y, fx, 36, fx + 432, 516, 14); }, 0xFF3E5A40, ox, 30, ox + 432, 516);
    c.Shape([&](float x, float y) { return RoundRect(x, y, fx + 3, 39, fx + 429, 513, 12); },
            [&](float, float y) { return Lerp(0xFFF4F0DE, 0xFFE4E6D0, (y - 40) / 480); }, ox, 30, ox + 432, 516);
    // The selected label joins the card.
    float lx = fx + 6 + float(selected) * 106;
    c.Fill([&](float x, float y) { return RoundRect(x, y, lx + 2, 30, lx + 100, 46, 2); }, 0xFFF4F0DE, ox, 30,
           ox + 432, 46);
}

// A label sprite: the text centred in w x h.
void Label(Canvas& c, TextRenderer& text, int x0, int y0, int w, int h, const char* s, uint32_t col, int size) {
    Canvas lab(w, h);
    text.Draw(lab, kText, size, s, float(w) / 2, float(h) / 2, col);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            uint32_t p = lab.px[size_t(y) * size_t(w) + size_t(x)];
            c.Blend(x0 + x, y0 + y, p | 0xFF000000, float(p >> 24) / 255.0f);
        }
}

void Parts(Canvas& c, TextRenderer& text) {
    // (The tab hot zones stay clear: only their size counts.)
    // Slider groove, head, fill and start mark.
    Box(c, 0, 40, 200, 10, 5, 0xFFD6D2BC, 0xFF6E7A60);
    c.Fill([](float x, float y) { return RoundRect(x, y, 1, 53, 15, 73, 6); }, 0xFF3E5A40, 0, 52, 16, 74);
    c.Fill([](float x, float y) { return RoundRect(x, y, 3, 55, 13, 71, 4); }, 0xFFA8D08A, 0, 52, 16, 74);
    c.Fill([](float x, float y) { return RoundRect(x, y, 20, 52, 220, 58, 3); }, 0xFF6EA84A, 20, 52, 220, 58);
    c.Fill([](float x, float y) { return RoundRect(x, y, 230, 52, 234, 66, 1.5f); }, 0xFF3E5A40, 230, 52, 234, 66);
    Box(c, 0, 80, 240, 10, 5, 0xFFD6D2BC, 0xFF6E7A60);
    c.Fill([](float x, float y) { return RoundRect(x, y, 0, 92, 240, 98, 3); }, 0xFF6EA84A, 0, 92, 240, 98);
    // The hue's rainbow groove; the clear groove; the white ramp the colour
    // sliders tint (below the sub-tab cells, which reach down to y 104).
    for (int y = 110; y < 124; y++)
        for (int x = 0; x < 240; x++) {
            hgeColorHSV hsv(float(x) / 239.0f, 0.85f, 0.95f, 1.0f);
            float edge = std::min({float(x), float(239 - x), float(y - 110), float(123 - y)});
            c.px[size_t(y) * size_t(c.w) + size_t(x)] = edge < 1 ? 0xFF3E5A40 : hsv.GetHWColor();
        }
    c.Fill([](float x, float y) { return std::fabs(RoundRect(x, y, 251, 111, 489, 123, 5)) - 1.0f; }, 0xFF3E5A40, 250, 110, 490, 124);
    for (int y = 110; y < 118; y++)
        for (int x = 500; x < 732; x++) c.px[size_t(y) * size_t(c.w) + size_t(x)] = 0xFFFFFFFF;
    // Dividers.
    for (int y = 0; y < 440; y++)
        for (int x = 1000; x < 1004; x++) c.Blend(x, y, 0xFF8AA07A, 0.6f * std::sin(3.14159f * float(y) / 440));
    for (int x = 0; x < 400; x++)
        for (int y = 140; y < 144; y++) c.Blend(x, y, 0xFF8AA07A, 0.6f * std::sin(3.14159f * float(x) / 400));
    // Sub-tab cells: fill (white, tinted), frame, selected frame.
    for (int k = 0; k < 2; k++) {
        int x0 = 250 + 66 * 3 * k;
        c.Fill([&](float x, float y) { return RoundRect(x, y, float(x0) + 4, 44, float(x0) + 60, 100, 8); }, 0xFFFFFFFF, x0, 40, x0 + 64, 104);
        int fx = x0 + 66, sx = x0 + 132;
        c.Fill([&](float x, float y) { return std::fabs(RoundRect(x, y, float(fx) + 3, 43, float(fx) + 61, 101, 9)) - 1.6f; }, 0xFF3E5A40, fx, 40, fx + 64, 104);
        c.Fill([&](float x, float y) { return std::fabs(RoundRect(x, y, float(sx) + 3, 43, float(sx) + 61, 101, 9)) - 3.0f; }, 0xFFE8A83A, sx, 40, sx + 64, 104);
    }
    // The sprite cell's fill is the paper behind the picture.
    c.Fill([](float x, float y) { return RoundRect(x, y, 254, 44, 310, 100, 8); }, 0xFFF8F6EA, 250, 40, 314, 104);
    for (int i = 0; i < 3; i++)
        c.Fill([&](float x, float y) { return RoundRect(x, y, 654, 44 + 21 * float(i) - (i ? 4 : 0), 710, 40 + 21 * float(i) + 21 + (i < 2 ? 4 : -4), i == 1 ? 0 : 8); },
               0xFFFFFFFF, 650, 40 + 21 * i, 714, 61 + 21 * i);
    const char* subtabs[9] = {"texture", "leaf", "heart", "petal", "colour", "shift", "variety", "inner", "outer"};
    for (int i = 0; i < 9; i++) Label(c, text, i * 90, 150, 90, 18, subtabs[i], kInk, 14);
    // Big swatch: white fill, frame; three stripes.
    c.Fill([](float x, float y) { return RoundRect(x, y, 4, 184, 92, 272, 10); }, 0xFFFFFFFF, 0, 180, 96, 276);
    c.Fill([](float x, float y) { return std::fabs(RoundRect(x, y, 103, 183, 193, 273, 11)) - 2.0f; }, 0xFF3E5A40, 100, 180, 196, 276);
    for (int i = 0; i < 3; i++)
        c.Fill([&](float x, float y) { return RoundRect(x, y, 204, 180 + 32 * float(i) + (i ? 0 : 4), 292, 212 + 32 * float(i) - (i == 2 ? 4 : 0), i == 1 ? 0 : 8); },
               0xFFFFFFFF, 200, 180 + 32 * i, 296, 212 + 32 * i);
    // The sprite grid: its back, a cell frame, the selection.
    Box(c, 0, 280, 404, 140, 10, 0xFFF8F6EA, 0xFF6E8A70);
    c.Fill([](float x, float y) { return std::fabs(RoundRect(x, y, 412, 282, 452, 322, 6)) - 0.8f; }, 0xFF9AAA8A, 410, 280, 454, 324);
    c.Fill([](float x, float y) { return std::fabs(RoundRect(x, y, 458, 282, 498, 322, 6)) - 2.4f; }, 0xFFE8A83A, 456, 280, 500, 324);
    // Like slots: the frame; add and remove buttons (four frames each).
    // The like slot's frame is drawn over its name: an outline only.
    c.Fill([](float x, float y) { return std::fabs(RoundRect(x, y, 1, 431, 299, 463, 8)) - 1.2f; }, 0xFF8AA07A, 0, 430, 300, 464);
    const uint32_t faces[4] = {0xFF6EA84A, 0xFF8CC866, 0xFF4E8A34, 0xFFA0A49A};
    for (int b = 0; b < 2; b++)
        for (int f = 0; f < 4; f++) {
            int x0 = 620 + 40 * b, y0 = 280 + 33 * f;
            uint32_t face = b ? (f == 3 ? faces[3] : Lerp(faces[f], 0xFFC8503A, 0.7f)) : faces[f];
            c.Fill([&](float x, float y) { return Circle(x, y, float(x0) + 17, float(y0) + 16, 15); }, 0xFF2E3A22, x0, y0, x0 + 34, y0 + 32);
            c.Fill([&](float x, float y) { return Circle(x, y, float(x0) + 17, float(y0) + 16, 13); }, face, x0, y0, x0 + 34, y0 + 32);
            c.Fill([&](float x, float y) { return std::max(std::fabs(x - float(x0) - 17) - 7, std::fabs(y - float(y0) - 16) - 1.6f); }, 0xFFFFFFFF, x0, y0, x0 + 34, y0 + 32);
            if (!b)
                c.Fill([&](float x, float y) { return std::max(std::fabs(y - float(y0) - 16) - 7, std::fabs(x - float(x0) - 17) - 1.6f); }, 0xFFFFFFFF, x0, y0, x0 + 34, y0 + 32);
        }
}

} // namespace

// Named to run after the kit has copied the fonts.
VG_DATAGEN(side_designer) {
    TextRenderer text(ctx);
    // Without the engine for the texts the generator fails rather than make unlabelled art.
    bool ok = text.Ok();
    Canvas back(800, 600);
    Laboratory(back);
    ok = ctx.WritePNG("data/textures/designer_back.png", back.w, back.h, back.px.data()) && ok;
    Canvas tabs(432 * 4, 516);
    for (int i = 0; i < 4; i++) TabCard(tabs, i * 432, text, i);
    ok = ctx.WritePNG("data/textures/designer_tabs.png", tabs.w, tabs.h, tabs.px.data()) && ok;
    Canvas parts(1024, 480);
    Parts(parts, text);
    ok = ctx.WritePNG("data/textures/designer_parts.png", parts.w, parts.h, parts.px.data()) && ok;
    const ButtonStyle style = {{0xFF5E9E78, 0xFF7DC497, 0xFF3F7A58, 0xFF8C948F},
                               {0xFF2F684B, 0xFF468A63, 0xFF2A5A40, 0xFF6D7570},
                               {0xFFF7F3DF, 0xFFFFFFF4, 0xFFE4E9D6, 0xFFCFCFCF},
                               0xFF1D3A2C, kSerif, 15};
    const char* labels[5] = {"Menu", "Random", "Pick", "Save", "OK"};
    Canvas buttons(500, 4 * 36 + 3);
    for (int i = 0; i < 5; i++) DrawButton(buttons, text, i * 100, 100, 36, labels[i], style);
    ok = ctx.WritePNG("data/textures/designer_buttons.png", buttons.w, buttons.h, buttons.px.data()) && ok;

    const int rate = 22050;
    // Saving: three bells up a major chord.
    std::vector<double> save(size_t(rate * 0.9), 0.0);
    Bell(save, rate, 0.0, 523.25, 0.5, 0.8);
    Bell(save, rate, 0.12, 659.25, 0.45, 0.7);
    Bell(save, rate, 0.24, 783.99, 0.45, 0.65);
    std::vector<int16_t> savePcm = ToPcm(save);
    ok = ctx.WriteWAV("data/sounds/save_plant.wav", savePcm.data(), savePcm.size(), rate, 1) && ok;
    return ok;
}
