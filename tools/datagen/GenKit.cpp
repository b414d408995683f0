// The engine kit's data: the font files the resource script names (copied
// from the Debian font packages on the build machine) and the default mouse
// cursor picture.
#include "DataGen.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

struct FontFile {
    const char* host;
    const char* game;
};

// Every font file "data/verdigrove.res" names. The game speaks in one family,
// P052 (a Palatino); the script face writes the title and the characters'
// hand in the intros; the dingbats give the page numbers' ornament. DejaVu
// Sans stays for the engine tests' own fonts.
const FontFile kFonts[] = {
    {"/usr/share/fonts/opentype/urw-base35/P052-Roman.otf", "data/fonts/P052-Roman.otf"},
    {"/usr/share/fonts/opentype/urw-base35/P052-Bold.otf", "data/fonts/P052-Bold.otf"},
    {"/usr/share/fonts/opentype/urw-base35/P052-Italic.otf", "data/fonts/P052-Italic.otf"},
    {"/usr/share/fonts/opentype/dancingscript/DancingScript-Regular.otf", "data/fonts/DancingScript-Regular.otf"},
    {"/usr/share/fonts/opentype/urw-base35/D050000L.otf", "data/fonts/D050000L.otf"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "data/fonts/DejaVuSans.ttf"},
};

struct Pt {
    float x, y;
};

bool Inside(const std::vector<Pt>& poly, float x, float y)
{
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Pt& a = poly[i];
        const Pt& b = poly[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

float SegmentDistance(Pt p, Pt a, Pt b)
{
    float vx = b.x - a.x, vy = b.y - a.y;
    float t = ((p.x - a.x) * vx + (p.y - a.y) * vy) / (vx * vx + vy * vy);
    if (t < 0) t = 0;
    if (t > 1) t = 1;
    float dx = a.x + vx * t - p.x, dy = a.y + vy * t - p.y;
    return std::sqrt(dx * dx + dy * dy);
}

float EdgeDistance(const std::vector<Pt>& poly, Pt p)
{
    float best = 1e9f;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        float d = SegmentDistance(p, poly[j], poly[i]);
        if (d < best) best = d;
    }
    return best;
}

uint32_t Mix(uint32_t c1, uint32_t c2, float t)
{
    auto ch = [&](int shift) {
        float a = float((c1 >> shift) & 0xFF), b = float((c2 >> shift) & 0xFF);
        return uint32_t(a + (b - a) * t + 0.5f) & 0xFF;
    };
    return (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

// A 32 x 32 pointer shaped like a leaf-green arrow with a pale vein, its tip
// at (1, 1): the hot spot of the sprite "cursor".
std::vector<uint32_t> CursorPicture()
{
    const int size = 32;
    const std::vector<Pt> arrow = {{1, 1}, {1, 24}, {7, 18.5f}, {11, 27}, {15, 25.5f}, {11.5f, 17}, {19, 17}};
    const Pt veinA = {2.5f, 3}, veinB = {10, 14};
    const uint32_t outline = 0x1E4D1A, fillTop = 0x9BDB74, fillBottom = 0x3F8F3A, vein = 0xE2F7C0;
    std::vector<uint32_t> px(size * size, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Coverage from 4 x 4 samples for soft edges.
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    if (Inside(arrow, float(x) + (float(sx) + 0.5f) / 4, float(y) + (float(sy) + 0.5f) / 4)) ++hits;
            if (!hits) continue;
            Pt c = {float(x) + 0.5f, float(y) + 0.5f};
            uint32_t rgb;
            if (EdgeDistance(arrow, c) < 1.3f) {
                rgb = outline;
            } else {
                rgb = Mix(fillTop, fillBottom, float(y) / float(size));
                float dv = SegmentDistance(c, veinA, veinB);
                if (dv < 0.9f) rgb = Mix(rgb, vein, 1.0f - dv / 0.9f * 0.5f);
            }
            uint32_t a = uint32_t(hits * 255 / 16);
            px[size_t(y) * size + size_t(x)] = (a << 24) | rgb;
        }
    return px;
}

} // namespace

VG_DATAGEN(kit)
{
    bool ok = true;
    for (const FontFile& f : kFonts) {
        if (!ctx.CopyFrom(f.host, f.game)) {
            std::fprintf(stderr, "kit: cannot copy %s\n", f.host);
            ok = false;
        }
    }
    std::vector<uint32_t> cursor = CursorPicture();
    ok = ctx.WritePNG("data/textures/cursor.png", 32, 32, cursor.data()) && ok;
    return ok;
}
