// The encyclopedia's pictures and sounds: the open book, the page
// decorations, the list's highlight, line and icons, the plant page's frames
// and braces, the book's buttons; the page-flip swish.
#include "DataGen.h"
#include "ArtKit.h"
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using artkit::ButtonStyle;
using artkit::DrawButton;
using artkit::RoundRect;
using artkit::Segment;

const float kPi = 3.14159265f;
const char* const kSerif = "data/fonts/P052-Bold.otf";
const uint32_t kInk = 0xFF5A3A22, kPaper = 0xFFF6EBCF, kPaperShade = 0xFFE6D3AA, kGold = 0xFFC89A4A;

float Noise(int x, int y) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// The open book: a leather cover, two pages with a darker fold between them.
void Book(Canvas& cv) {
    cv.Shape([](float x, float y) { return RoundRect(x, y, 8, 14, 792, 590, 18); },
             [](float x, float y) { return Lerp(0xFF2E4A30, 0xFF1C3020, 0.5f + 0.5f * std::sin(x / 90 + y / 140)); });
    cv.Fill([](float x, float y) { return std::fabs(RoundRect(x, y, 16, 22, 784, 582, 14)) - 1.2f; }, 0xFF9A7A3A);
    for (int side = 0; side < 2; side++) {
        float x0 = side ? 402.0f : 34.0f, x1 = side ? 766.0f : 398.0f;
        // A few page edges under the top page.
        for (int k = 3; k >= 1; k--)
            cv.Fill([&](float x, float y) { return RoundRect(x, y, x0 - float(side ? 0 : k * 2), 34 + float(k * 2), x1 + float(side ? k * 2 : 0), 566 + float(k * 2), 6); },
                    Lerp(kPaperShade, 0xFFB89A6A, float(k) / 3));
        cv.Shape([&](float x, float y) { return RoundRect(x, y, x0, 32, x1, 566, 6); },
                 [&](float x, float y) {
                     float fold = side ? (x - x0) / 60 : (x1 - x) / 60;
                     uint32_t c = Lerp(0xFFCDB88C, kPaper, std::min(1.0f, fold));
                     return Lerp(c, kPaperShade, 0.12f * Noise(int(x) / 3, int(y) / 3) + y / 6000);
                 });
    }
    cv.Fill([](float x, float y) { return std::max(std::fabs(x - 400) - 2.5f, std::max(30 - y, y - 568)); }, 0x803A2A1A);
}

// A little vine ornament across w pixels at height h.
void Ornament(Canvas& cv, int ox, int oy, int w, int h, bool flowers) {
    float fx = float(ox), fy = float(oy) + float(h) / 2, fw = float(w);
    cv.Fill([&](float x, float y) { return std::fabs(y - fy - 3 * std::sin((x - fx) / 14)) - 0.9f; }, 0xFF7A5A30, ox, oy,
            ox + w, oy + h);
    for (int i = 1; i < 8; i++) {
        float x = fx + fw * float(i) / 8, y = fy + 3 * std::sin((x - fx) / 14);
        float side = (i % 2) ? -1.0f : 1.0f;
        cv.Fill([&](float px, float py) { return Circle(px, py, x + 3, y + side * 4, 3.2f); }, 0xFF5E8A4A, ox, oy, ox + w, oy + h);
        if (flowers && i % 3 == 0) cv.Fill([&](float px, float py) { return Circle(px, py, x, y, 3.0f); }, 0xFFC8604A, ox, oy, ox + w, oy + h);
    }
    cv.Fill([&](float x, float y) { return Circle(x, y, fx + fw / 2, fy, 4); }, kGold, ox, oy, ox + w, oy + h);
}

// A small tree for the title page.
void TitleTree(Canvas& cv, int ox, int oy) {
    float cx = float(ox) + 110, base = float(oy) + 210;
    cv.Fill([&](float x, float y) { return std::max(std::fabs(x - cx - 4 * std::sin(y / 25)) - (7 + (y - float(oy)) * 0.04f), std::max(float(oy) + 90 - y, y - base)); },
            0xFF5A3A22, ox, oy, ox + 220, oy + 220);
    for (int i = 0; i < 5; i++) {
        float a = -kPi / 2 + (float(i) - 2) * 0.5f;
        cv.Fill([&](float x, float y) { return Segment(x, y, cx, float(oy) + 130, cx + std::cos(a) * 70, float(oy) + 130 + std::sin(a) * 60) - 3; },
                0xFF5A3A22, ox, oy, ox + 220, oy + 220);
    }
    const float blobs[][3] = {{110, 70, 56}, {60, 95, 40}, {160, 95, 42}, {80, 50, 36}, {140, 48, 38}};
    for (const auto& b : blobs)
        cv.Shape([&](float x, float y) { return Circle(x, y, float(ox) + b[0], float(oy) + b[1], b[2]) + 5 * Noise(int(x) / 7, int(y) / 7); },
                 [&](float x, float y) { return Lerp(0xFF4E7A3C, 0xFF86AE5A, 0.5f + 0.5f * ((float(ox) + b[0] - x) + (float(oy) + b[1] - y)) / b[2]); },
                 ox, oy, ox + 220, oy + 220);
    for (int i = 0; i < 14; i++)
        cv.Fill([&](float x, float y) { return Circle(x, y, float(ox) + 40 + Noise(i, 1) * 140, float(oy) + 30 + Noise(i, 2) * 90, 3.5f); },
                (i % 2) ? 0xFFE88FB0 : 0xFFF2D36B, ox, oy, ox + 220, oy + 220);
}

// A plant page frame: a soft oval of lighter paper with a thin gold line.
void Frame(Canvas& cv, int ox, int oy, int w, int h) {
    float x0 = float(ox), y0 = float(oy), x1 = x0 + float(w), y1 = y0 + float(h);
    cv.Fill([&](float x, float y) { return RoundRect(x, y, x0 + 2, y0 + 2, x1 - 2, y1 - 2, 16); }, 0x60FFFFFF, ox, oy, ox + w, oy + h);
    cv.Fill([&](float x, float y) { return std::fabs(RoundRect(x, y, x0 + 4, y0 + 4, x1 - 4, y1 - 4, 14)) - 0.8f; }, 0xC0B08A48, ox, oy,
            ox + w, oy + h);
}

// The page-flip: a short filtered noise swish rising then falling.
std::vector<int16_t> Swish(int rate, double length) {
    size_t n = size_t(length * rate);
    std::vector<int16_t> out(n);
    double lp = 0;
    uint32_t seed = 12345;
    for (size_t i = 0; i < n; i++) {
        seed = seed * 1664525u + 1013904223u;
        double white = double(seed >> 8) / double(1 << 24) * 2 - 1;
        double t = double(i) / double(n);
        lp += (white - lp) * (0.08 + 0.3 * t);
        double env = std::sin(kPi * t) * std::exp(-2.0 * t);
        out[i] = int16_t(std::lround(std::clamp(lp * env * 2.2, -1.0, 1.0) * 30000));
    }
    return out;
}

} // namespace

// Named to run after the kit has copied the fonts.
VG_DATAGEN(side_encycl) {
    TextRenderer text(ctx);
    // Without the engine for the texts the generator fails rather than make unlabelled art.
    bool ok = text.Ok();

    Canvas book(800, 600);
    Book(book);
    ok = ctx.WritePNG("data/textures/encycl_book.png", book.w, book.h, book.px.data()) && ok;

    Canvas parts(720, 580);
    // The title lettering.
    text.Draw(parts, kSerif, 34, "Encyclopedia", 150, 30, kInk);
    parts.Fill([](float x, float y) { return Segment(x, y, 40, 58, 260, 58) - 0.8f; }, 0xC0B08A48, 0, 0, 300, 64);
    TitleTree(parts, 400, 0);
    Ornament(parts, 0, 64, 300, 24, true);
    Ornament(parts, 0, 88, 310, 24, false);
    Ornament(parts, 0, 112, 300, 14, false);
    // The info bar: a light band with rounded ends.
    parts.Fill([](float x, float y) { return RoundRect(x, y, 2, 128, 302, 164, 12); }, 0x50FFFFFF, 0, 126, 304, 166);
    // The highlight bar of the lists: white, tinted by the list's colour.
    parts.Shape([](float x, float y) { return RoundRect(x, y, 1, 167, 299, 195, 10); },
                [](float x, float) { return Lerp(0xFFFFFFFF, 0x80FFFFFF, std::fabs(x - 150) / 150); }, 0, 166, 300, 196);
    for (int x = 0; x < 300; x++) parts.px[196 * 720 + size_t(x)] = 0xFFFFFFFF;
    // Icons: a magic star and a laboratory flask.
    parts.Fill([](float x, float y) {
        float dx = x - 9, dy = y - 209, a = std::atan2(dy, dx), r = std::hypot(dx, dy);
        return r - (3.5f + 5 * std::pow(std::fabs(std::cos(2.5f * a)), 3.0f));
    }, 0xFF8A4AC8, 0, 200, 18, 218);
    parts.Fill([](float x, float y) {
        return std::min(Circle(x, y, 29, 212, 6), std::max(std::fabs(x - 29) - 2, std::max(201 - y, y - 207)));
    }, 0xFF3A8AA8, 20, 200, 38, 218);
    parts.Glow(48, 208, 8, 0xFFFFF2C0, 1.0f);
    for (int x = 0; x < 300; x++) parts.Blend(60 + x, 200, 0xFFB08A48, 0.8f), parts.Blend(60 + x, 201, 0xFFB08A48, 0.4f);
    // A brace, a seed's shadow and place, a parent's shadow and empty picture
    // (the shadows fade out inside their cells).
    parts.Fill([](float x, float y) { return std::min(Segment(x, y, 331, 353, 324, 370), Segment(x, y, 324, 370, 331, 387)) - 1.2f; },
               0xFF9A7A3A, 320, 350, 334, 390);
    parts.Shape([](float x, float y) { return std::hypot((x - 368) / 26, (y - 359) / 7) - 0.5f; },
                [](float, float) { return 0x50302010u; }, 340, 350, 396, 368);
    parts.Shape([](float x, float y) { return std::hypot((x - 440) / 38, (y - 357) / 6) - 0.5f; },
                [](float, float) { return 0x50302010u; }, 400, 350, 480, 364);
    parts.Fill([](float x, float y) { return std::fabs(RoundRect(x, y, 404, 374, 496, 482, 10)) - 0.8f; }, 0x80A08050, 400, 370,
               500, 486);
    text.Draw(parts, kSerif, 40, "?", 450, 428, 0x60A08050);
    Frame(parts, 0, 220, 300, 340);
    Frame(parts, 300, 220, 300, 124);
    ok = ctx.WritePNG("data/textures/encycl_parts.png", parts.w, parts.h, parts.px.data()) && ok;

    const ButtonStyle style = {{0xFFB08448, 0xFFCCA060, 0xFF8E6A38, 0xFFA09A90},
                               {0xFF7A5628, 0xFF96703A, 0xFF6A4A20, 0xFF807A72},
                               {0xFFFFF6E0, 0xFFFFFFF4, 0xFFF0E4C8, 0xFFD8D4CC},
                               0xFF3E2A14, kSerif, 15};
    const char* labels[] = {"Return", "Contents", "Done", "Pick", "Cancel"};
    Canvas buttons(500, 4 * 36 + 3);
    for (int i = 0; i < 5; i++) DrawButton(buttons, text, i * 100, 100, 36, labels[i], style);
    ok = ctx.WritePNG("data/textures/encycl_buttons.png", buttons.w, buttons.h, buttons.px.data()) && ok;

    std::vector<int16_t> flip = Swish(22050, 0.28);
    ok = ctx.WriteWAV("data/sounds/page_flip.wav", flip.data(), flip.size(), 22050, 1) && ok;
    return ok;
}
