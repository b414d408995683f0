// The pictures of the first two screens: the four start-up logos
// ("data/loader/logo1.jpg" .. "logo4.jpg", 800 x 600: the studio's mark, the
// Verdigrove title with a leaf, a grove of leaves and a sunrise over the
// hills) and the loading screen's caption and progress bar (a leaf that
// fills with green from the bottom up). Clean shapes with soft edges; the
// letters are drawn as strokes.
#include "DataGen.h"
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace {

float Segment(float px, float py, float ax, float ay, float bx, float by) {
    float vx = bx - ax, vy = by - ay;
    float t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy + 1e-6f), 0.0f, 1.0f);
    float dx = ax + vx * t - px, dy = ay + vy * t - py;
    return std::sqrt(dx * dx + dy * dy);
}

// A leaf: the meeting of two circles, pointed at both ends, from (ax, ay) to
// (bx, by), as wide as `width` at its middle.
float Leaf(float x, float y, float ax, float ay, float bx, float by, float width) {
    float mx = (ax + bx) / 2, my = (ay + by) / 2;
    float len = std::hypot(bx - ax, by - ay);
    float ux = (bx - ax) / len, uy = (by - ay) / len;
    float lx = (x - mx) * ux + (y - my) * uy, ly = -(x - mx) * uy + (y - my) * ux;
    float half = len / 2, s = width / 2;
    float r = (half * half + s * s) / (2 * s); // the circles through both tips
    float d1 = std::hypot(lx, ly - (s - r)) - r;
    float d2 = std::hypot(lx, ly + (s - r)) - r;
    return std::max(d1, d2);
}

// Stroke letters on a unit box (x 0..1 right, y 0..1 down).
using Strokes = std::vector<std::pair<std::pair<float, float>, std::pair<float, float>>>;

Strokes Arc(float cx, float cy, float rx, float ry, float a0, float a1, int n) {
    Strokes s;
    for (int i = 0; i < n; i++) {
        float t0 = a0 + (a1 - a0) * float(i) / float(n), t1 = a0 + (a1 - a0) * float(i + 1) / float(n);
        s.push_back({{cx + rx * std::cos(t0), cy + ry * std::sin(t0)}, {cx + rx * std::cos(t1), cy + ry * std::sin(t1)}});
    }
    return s;
}

Strokes Letter(char c) {
    const float pi = 3.14159265f;
    Strokes s;
    auto add = [&](float a, float b, float cc, float d) { s.push_back({{a, b}, {cc, d}}); };
    auto addArc = [&](const Strokes& a) { s.insert(s.end(), a.begin(), a.end()); };
    switch (c) {
    case 'V': add(0, 0, 0.5f, 1); add(0.5f, 1, 1, 0); break;
    case 'E': add(0, 0, 0, 1); add(0, 0, 0.9f, 0); add(0, 0.5f, 0.75f, 0.5f); add(0, 1, 0.9f, 1); break;
    case 'L': add(0, 0, 0, 1); add(0, 1, 0.85f, 1); break;
    case 'I': add(0, 0, 0, 1); break; // a bare stem: LetterWidth gives it no box
    case 'A': add(0, 1, 0.5f, 0); add(0.5f, 0, 1, 1); add(0.22f, 0.62f, 0.78f, 0.62f); break;
    case 'N': add(0, 1, 0, 0); add(0, 0, 1, 1); add(1, 1, 1, 0); break;
    case 'R':
        add(0, 0, 0, 1); add(0, 0, 0.55f, 0); add(0, 0.52f, 0.55f, 0.52f); add(0.45f, 0.52f, 0.95f, 1);
        addArc(Arc(0.55f, 0.26f, 0.4f, 0.26f, -pi / 2, pi / 2, 8));
        break;
    case 'D':
        add(0, 0, 0, 1); add(0, 0, 0.4f, 0); add(0, 1, 0.4f, 1);
        addArc(Arc(0.4f, 0.5f, 0.58f, 0.5f, -pi / 2, pi / 2, 12));
        break;
    case 'O': addArc(Arc(0.5f, 0.5f, 0.5f, 0.5f, 0, 2 * pi, 20)); break;
    case 'G':
        addArc(Arc(0.5f, 0.5f, 0.5f, 0.5f, -0.25f * pi, -2.0f * pi, 18));
        add(0.55f, 0.58f, 1.0f, 0.58f); add(1.0f, 0.58f, 1.0f, 0.85f);
        break;
    default: break;
    }
    return s;
}

// How much of the unit box a letter's strokes span across.
float LetterWidth(char c) { return c == 'I' ? 0.0f : 1.0f; }

// Draws the text centred on (cx, cy), letters size h tall, with a stroke of
// the given width.
void Text(Canvas& cv, const char* text, float cx, float cy, float h, float stroke, uint32_t col) {
    float lw = h * 0.62f, gap = h * 0.28f;
    float total = 0;
    for (const char* p = text; *p; p++) total += LetterWidth(*p) * lw + (p == text ? 0 : gap);
    Strokes all;
    float x0 = cx - total / 2, y0 = cy - h / 2;
    float lx = x0;
    for (const char* p = text; *p; p++) {
        for (auto& st : Letter(*p))
            all.push_back({{lx + st.first.first * lw, y0 + st.first.second * h},
                           {lx + st.second.first * lw, y0 + st.second.second * h}});
        lx += LetterWidth(*p) * lw + gap;
    }
    float r = stroke / 2;
    float minX = x0 - stroke, maxX = x0 + total + stroke, minY = y0 - stroke, maxY = y0 + h + stroke;
    cv.Fill(
        [&](float x, float y) {
            if (x < minX || x > maxX || y < minY || y > maxY) return 99.0f;
            float d = 1e9f;
            for (auto& st : all)
                d = std::min(d, Segment(x, y, st.first.first, st.first.second, st.second.first, st.second.second));
            return d - r;
        },
        col);
}

void Background(Canvas& cv, uint32_t top, uint32_t bottom) {
    for (int y = 0; y < cv.h; y++)
        for (int x = 0; x < cv.w; x++) cv.px[size_t(y) * size_t(cv.w) + size_t(x)] = Lerp(top, bottom, float(y) / float(cv.h));
}

const uint32_t kLeafDark = 0xFF2E6B4A, kLeafLight = 0xFF6FBF8A, kVerdigris = 0xFF43B3AE, kCream = 0xFFF3EBD2;

// A leaf with its midrib, shaded from base to tip.
void DrawLeaf(Canvas& cv, float ax, float ay, float bx, float by, float width, uint32_t base, uint32_t tip) {
    float len = std::hypot(bx - ax, by - ay);
    cv.Shape([&](float x, float y) { return Leaf(x, y, ax, ay, bx, by, width); },
             [&](float x, float y) {
                 float t = ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / (len * len);
                 return Lerp(base, tip, t);
             });
    cv.Fill([&](float x, float y) { return Segment(x, y, ax, ay, ax + (bx - ax) * 0.85f, ay + (by - ay) * 0.85f) - width * 0.025f; },
            0xAA1E4A32);
}

// Logo 1: the studio's mark, a round badge with a sprout.
void Logo1(Canvas& cv) {
    Background(cv, 0xFF0E1A14, 0xFF050A08);
    cv.Fill([](float x, float y) { return std::fabs(Circle(x, y, 400, 270, 150)) - 6; }, kVerdigris);
    cv.Fill([](float x, float y) { return Circle(x, y, 400, 270, 138); }, 0xFF163326);
    cv.Fill([](float x, float y) { return Segment(x, y, 400, 370, 400, 250) - 6; }, kLeafLight);
    DrawLeaf(cv, 400, 262, 318, 190, 56, kLeafDark, kLeafLight);
    DrawLeaf(cv, 400, 250, 486, 168, 60, kLeafDark, kLeafLight);
    cv.Fill([](float x, float y) { return Segment(x, y, 330, 372, 470, 372) - 5; }, 0xFF8A6A3E);
    Text(cv, "VERDIGROVE", 400, 480, 30, 5, kCream);
}

// Logo 2: the title with a leaf over its "O".
void Logo2(Canvas& cv) {
    Background(cv, 0xFF10271D, 0xFF1D4A35);
    DrawLeaf(cv, 400, 330, 470, 160, 90, kLeafDark, kLeafLight);
    cv.Fill([](float x, float y) { return Segment(x, y, 400, 330, 392, 360) - 4; }, 0xFF8A6A3E);
    Text(cv, "VERDIGROVE", 402, 422, 60, 11, 0x80000000); // shadow
    Text(cv, "VERDIGROVE", 400, 418, 60, 10, kCream);
    cv.Fill([](float x, float y) { return Segment(x, y, 210, 470, 590, 470) - 1.5f; }, kVerdigris);
}

// Logo 3: a ring of leaves, the grove.
void Logo3(Canvas& cv) {
    Background(cv, 0xFFF3EBD2, 0xFFDCCFA8);
    const float pi = 3.14159265f;
    for (int i = 0; i < 9; i++) {
        float a = float(i) * 2 * pi / 9 - pi / 2;
        float ax = 400 + 60 * std::cos(a), ay = 300 + 60 * std::sin(a);
        float bx = 400 + 190 * std::cos(a), by = 300 + 190 * std::sin(a);
        DrawLeaf(cv, ax, ay, bx, by, 58, i % 2 ? kLeafDark : 0xFF3D8A5E, kLeafLight);
    }
    cv.Fill([](float x, float y) { return Circle(x, y, 400, 300, 40); }, 0xFFD9A441);
}

// Logo 4: the sun rising over green hills.
void Logo4(Canvas& cv) {
    Background(cv, 0xFF8FC9E8, 0xFFF6E3B4);
    cv.Fill([](float x, float y) { return Circle(x, y, 400, 330, 90); }, 0xFFF2B84B);
    cv.Fill([](float x, float y) { return Circle(x, y, 190, 760, 400); }, 0xFF4E9A63);
    cv.Fill([](float x, float y) { return Circle(x, y, 640, 800, 420); }, 0xFF3A7D50);
    cv.Fill([](float x, float y) { return Circle(x, y, 400, 1050, 560); }, kLeafDark);
}

} // namespace

VG_DATAGEN(screens) {
    bool ok = true;
    void (*logos[])(Canvas&) = {Logo1, Logo2, Logo3, Logo4};
    for (int i = 0; i < 4; i++) {
        Canvas cv(800, 600, 0xFF000000);
        logos[i](cv);
        ok = ctx.WriteJPEG("data/loader/logo" + std::to_string(i + 1) + ".jpg", 800, 600, cv.px.data(), 92) && ok;
    }

    // The progress bar: the empty leaf (left) and the full one (right), each
    // 140 x 120, drawn at (330, 209).
    Canvas bar(280, 120);
    auto leafAt = [](float ox) {
        return [ox](float x, float y) { return Leaf(x, y, ox + 70, 114, ox + 70, 6, 84); };
    };
    bar.Fill([&](float x, float y) { return std::fabs(leafAt(0)(x, y)) - 2.5f; }, 0xFF7C8F84);
    bar.Fill([&](float x, float y) { return leafAt(0)(x, y) + 2.5f; }, 0xFF1E2A24);
    bar.Shape([&](float x, float y) { return leafAt(140)(x, y); },
              [](float, float y) { return Lerp(kLeafLight, kLeafDark, y / 120.0f); });
    bar.Fill([&](float x, float y) { return std::fabs(leafAt(140)(x, y)) - 2.5f; }, 0xFFB8E6C6);
    bar.Fill([](float x, float y) { return Segment(x, y, 210, 112, 210, 18) - 2; }, 0xAA1E4A32);
    ok = ctx.WritePNG("data/loader/loader_bar.png", bar.w, bar.h, bar.px.data()) && ok;

    Canvas caption(200, 40);
    Text(caption, "LOADING", 100, 20, 22, 4, kCream);
    ok = ctx.WritePNG("data/loader/loader_text.png", caption.w, caption.h, caption.px.data()) && ok;
    return ok;
}
