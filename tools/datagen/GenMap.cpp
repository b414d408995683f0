// The maps' pictures: the garden world seen from above with the path through
// its seven zones, each zone's blooming patch (fading in as the player gets
// on), its keeper and signpost, the drifting clouds, the frame, the title
// ribbon and the free-gardening title with its highlight, the level markers
// and the map's buttons.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ArtKit.h"
#include "DataGen.h"
#include "MapPath.h"

using namespace artkit;

namespace {

// Each zone's own colour: bloom, then a darker leaf.
const uint32_t kBloom[7] = {0xFFF2D36B, 0xFF9AD3F0, 0xFFF0A85A, 0xFF9BE0B0, 0xFFD8C0A0, 0xFFC6A8F0, 0xFFF5F0FF};
// The path's sand.
const uint32_t kPathColour = 0xFFC9B07A;
const uint32_t kLeaf[7] = {0xFF4F8A3A, 0xFF3D7F6A, 0xFF8A7A3A, 0xFF3A6E55, 0xFF6E6A5A, 0xFF3B4F7A, 0xFF7A8AA8};

// The path through the markers as a smooth curve: a centripetal Catmull-Rom
// spline through its points, which passes through every marker's centre.
std::vector<mappath::Point> SmoothPath() {
    const std::vector<mappath::Point> p = mappath::Path();
    std::vector<mappath::Point> out;
    auto at = [&p](long i) { return p[size_t(std::clamp(i, 0L, long(p.size()) - 1))]; };
    for (long i = 0; i + 1 < long(p.size()); i++) {
        const mappath::Point q[4] = {at(i - 1), at(i), at(i + 1), at(i + 2)};
        float t[4] = {0, 0, 0, 0};
        for (int k = 1; k < 4; k++)
            t[k] = t[k - 1] + std::max(std::sqrt(std::hypot(q[k].x - q[k - 1].x, q[k].y - q[k - 1].y)), 1e-3f);
        const int steps = 10;
        for (int s = 0; s < steps; s++) {
            const float u = t[1] + (t[2] - t[1]) * float(s) / steps;
            auto lerp = [](mappath::Point a, mappath::Point b, float ta, float tb, float v) {
                const float f = (v - ta) / (tb - ta);
                return mappath::Point{a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
            };
            const mappath::Point a1 = lerp(q[0], q[1], t[0], t[1], u), a2 = lerp(q[1], q[2], t[1], t[2], u),
                                 a3 = lerp(q[2], q[3], t[2], t[3], u);
            const mappath::Point b1 = lerp(a1, a2, t[0], t[2], u), b2 = lerp(a2, a3, t[1], t[3], u);
            out.push_back(lerp(b1, b2, t[1], t[2], u));
        }
    }
    out.push_back(p.back());
    return out;
}

// Distance from a map point to the path through every level's marker.
float ToPath(float x, float y) {
    static const std::vector<mappath::Point> path = SmoothPath();
    float d = 1e9f;
    for (size_t i = 0; i + 1 < path.size(); i++)
        d = std::min(d, Segment(x, y, path[i].x, path[i].y, path[i + 1].x, path[i + 1].y));
    return d;
}

// The path with its edge, drawn on a picture whose top-left lies at (ox, oy)
// of the map.
void DrawPath(Canvas& cv, float ox, float oy, int x0 = 0, int x1 = -1) {
    cv.Fill([&](float x, float y) { return ToPath(x + ox, y + oy) - 9; }, kPathColour, x0, 0, x1, cv.h);
    cv.Fill([&](float x, float y) { return std::fabs(ToPath(x + ox, y + oy) - 9) - 0.8f; }, 0x80735A30, x0, 0, x1, cv.h);
}

void Background(Canvas& cv) {
    for (int y = 0; y < cv.h; y++)
        for (int x = 0; x < cv.w; x++) {
            float n = Hash(x / 6, y / 6) * 0.08f + Hash(x / 23, y / 23) * 0.12f;
            cv.px[size_t(y) * size_t(cv.w) + size_t(x)] = Lerp(0xFF7FA862, 0xFF5E8A4C, float(y) / 600.0f + n);
        }
    // A river from the top down between the middle and the right column of
    // zones.
    cv.Shape([](float x, float y) { return std::fabs(x - (503 + 9 * std::sin(y / 47))) - 11; },
             [](float, float y) { return Lerp(0xFF7FC0D8, 0xFF4F90B8, y / 600); });
    // The path through every level's marker in order (MapPath.h).
    // Bushes and small trees scattered away from the zones and the path.
    for (int i = 0; i < 140; i++) {
        float x = 40 + Hash(i, 3) * 720, y = 110 + Hash(i, 4) * 430;
        bool nearZone = ToPath(x, y) < 30;
        for (int z = 0; z < mappath::kZones; z++) {
            const mappath::Point c = mappath::ZoneCentre(z);
            if (std::fabs(x - c.x) < 140 && std::fabs(y - c.y) < 75) nearZone = true;
        }
        if (nearZone) continue;
        float r = 6 + Hash(i, 5) * 8;
        cv.Fill([&](float px, float py) { return Circle(px, py, x + 2, y + 3, r); }, 0x50203018);
        cv.Shape([&](float px, float py) { return Circle(px, py, x, y, r); },
                 [&](float px, float py) { return Lerp(0xFF4E7F3A, 0xFF2F5A2A, ((px - x) + (py - y)) / (2 * r) + 0.5f); });
    }
    DrawPath(cv, 0, 0);
}

// A zone's patch: a soft-edged bed of flowers in the zone's colours.
void ZonePatch(Canvas& cv, int ox, int z) {
    const float w = 260, h = 150, cx = float(ox) + w / 2, cy = h / 2;
    cv.Shape([&](float x, float y) {
                 float dx = (x - cx) / (w / 2 - 6), dy = (y - cy) / (h / 2 - 6);
                 return (std::sqrt(dx * dx + dy * dy) - 1) * 60 + 6 * Hash(int(x) / 7, int(y) / 7);
             },
             [&](float x, float y) {
                 float dx = (x - cx) / (w / 2), dy = (y - cy) / (h / 2);
                 float d = std::sqrt(dx * dx + dy * dy);
                 return SETA(Lerp(kLeaf[z], 0xFF2F4A28, 0.2f), uint32_t(std::clamp(255 * (1.2f - d), 0.0f, 230.0f)));
             },
             ox, 0, ox + int(w), int(h));
    for (int i = 0; i < 70; i++) {
        float a = Hash(z * 100 + i, 1) * 2 * kPi, r = std::sqrt(Hash(z * 100 + i, 2)) * 0.85f;
        float x = cx + std::cos(a) * r * (w / 2 - 14), y = cy + std::sin(a) * r * (h / 2 - 12);
        float s = 2.5f + Hash(i, z) * 2.5f;
        cv.Glow(x, y, s * 2.2f, kBloom[z], 0.7f);
        cv.Fill([&](float px, float py) { return Circle(px, py, x, y, s); }, Lerp(kBloom[z], 0xFFFFFFFF, 0.2f));
    }
    // The path runs on through the flowers, just where the map has it.
    const mappath::Point c = mappath::ZoneCentre(z);
    DrawPath(cv, c.x - w / 2 - float(ox), c.y - h / 2, ox, ox + int(w));
}

// A zone's keeper: robe, head and hat in the zone's colours (44 x 60).
void Character(Canvas& cv, int ox, int z) {
    float cx = float(ox) + 22;
    cv.Fill([&](float x, float y) { return std::hypot((x - cx) / 18, (y - 57) / 3) - 0.5f; }, 0x60203018);
    cv.Shape([&](float x, float y) {
                 float half = 7 + (y - 26) * 0.42f;
                 return std::max(std::fabs(x - cx) - half, std::max(26 - y, y - 57));
             },
             [&](float x, float) { return Lerp(kLeaf[z], 0xFF1E2C20, (x - cx + 20) / 60); });
    cv.Fill([&](float x, float y) { return Circle(x, y, cx, 19, 8); }, 0xFFF0C8A0);
    cv.Fill([&](float x, float y) { return Circle(x, y, cx - 3, 18, 1.2f); }, 0xFF302018);
    cv.Fill([&](float x, float y) { return Circle(x, y, cx + 3, 18, 1.2f); }, 0xFF302018);
    cv.Fill([&](float x, float y) { return std::max(std::fabs(x - cx) - (1 + (y - 1) * 0.9f), std::max(1 - y, y - 12)); },
            kBloom[z]);
    cv.Fill([&](float x, float y) { return std::hypot((x - cx) / 15, (y - 12) / 2.5f) - 1; }, Lerp(kBloom[z], 0xFF000000, 0.3f));
}

// A signpost with the zone's number (50 x 36).
void Sign(Canvas& cv, TextRenderer& tr, int ox, int z) {
    float fx = float(ox);
    cv.Fill([&](float x, float y) { return std::max(std::fabs(x - fx - 25) - 2.5f, std::max(14 - y, y - 35)); }, 0xFF6A4A2A);
    cv.Fill([&](float x, float y) { return RoundRect(x, y, fx + 2, 2, fx + 48, 22, 3); }, 0xFF8A6038);
    cv.Fill([&](float x, float y) { return RoundRect(x, y, fx + 4, 4, fx + 46, 20, 2); }, 0xFFC89A60);
    Canvas label(50, 24);
    char text[8];
    snprintf(text, sizeof(text), "%d", z + 1);
    tr.Draw(label, kSerif, 15, text, 25, 12, 0xFF3A2410);
    for (int y = 0; y < 24; y++)
        for (int x = 0; x < 50; x++) {
            uint32_t p = label.px[size_t(y) * 50 + size_t(x)];
            cv.Blend(ox + x, y, p | 0xFF000000, float(p >> 24) / 255.0f);
        }
}

void Cloud(Canvas& cv, float ox, int seed) {
    for (int i = 0; i < 8; i++) {
        float x = ox + 40 + Hash(seed, i) * 120, y = 40 + Hash(seed, i + 20) * 16;
        float r = 18 + Hash(seed, i + 40) * 16;
        for (int yy = std::max(0, int(y - r)); yy < std::min(cv.h, int(y + r) + 1); yy++)
            for (int xx = std::max(0, int(x - r)); xx < std::min(cv.w, int(x + r) + 1); xx++) {
                float d = std::hypot(float(xx) - x, float(yy) - y) / r;
                if (d < 1) cv.Blend(xx, yy, 0xFFFFFFFF, 0.6f * (1 - d * d));
            }
    }
}

// The wooden frame: a border strip with carved edges.
void Border(Canvas& cv, bool vertical) {
    for (int y = 0; y < cv.h; y++)
        for (int x = 0; x < cv.w; x++) {
            float along = vertical ? float(y) : float(x), across = vertical ? float(x) : float(y);
            float grain = 0.15f * std::sin(along / 9 + Hash(int(across), 0) * 3) + 0.1f * Hash(int(along) / 3, int(across));
            cv.px[size_t(y) * size_t(cv.w) + size_t(x)] = Lerp(0xFF6A4526, 0xFF8E6236, 0.5f + grain);
        }
    int len = vertical ? cv.h : cv.w, thick = vertical ? cv.w : cv.h;
    for (int a = 0; a < len; a++)
        for (int t : {2, thick - 3}) {
            int x = vertical ? t : a, y = vertical ? a : t;
            cv.Blend(x, y, 0xFFD9B07A, 0.7f);
        }
}

void LevelMarker(Canvas& cv, float cx, float cy, uint32_t inner, uint32_t rim) {
    cv.Fill([&](float x, float y) { return Circle(x, y, cx, cy, 12); }, rim);
    cv.Shape([&](float x, float y) { return Circle(x, y, cx, cy, 9.5f); },
             [&](float x, float y) { return Lerp(Lerp(inner, 0xFFFFFFFF, 0.35f), inner, ((x - cx) + (y - cy)) / 20 + 0.5f); });
    for (int k = 0; k < 5; k++) {
        float a = float(k) * 2 * kPi / 5 - kPi / 2;
        cv.Fill([&](float x, float y) { return Circle(x, y, cx + std::cos(a) * 4.5f, cy + std::sin(a) * 4.5f, 2.6f); }, 0xFFFFF8E8);
    }
    cv.Fill([&](float x, float y) { return Circle(x, y, cx, cy, 2.4f); }, 0xFFE0A030);
}

} // namespace

VG_DATAGEN(map) {
    bool ok = true;
    TextRenderer tr(ctx);

    Canvas bg(800, 600, 0xFF000000);
    Background(bg);
    ok = Write(ctx, "data/textures/map_background.png", bg) && ok;

    Canvas zones(260 * 7, 150);
    for (int z = 0; z < 7; z++) ZonePatch(zones, z * 260, z);
    ok = Write(ctx, "data/textures/map_zones.png", zones) && ok;

    // Row 0: the seven keepers (44 x 60, 60 apart); row 1 (y 64): the signs (50 x 36).
    Canvas people(60 * 7, 100);
    for (int z = 0; z < 7; z++) Character(people, z * 60, z);
    {
        Canvas signs(60 * 7, 36);
        for (int z = 0; z < 7; z++) Sign(signs, tr, z * 60, z);
        for (int y = 0; y < 36; y++)
            for (int x = 0; x < signs.w; x++) people.px[size_t(y + 64) * size_t(people.w) + size_t(x)] = signs.px[size_t(y) * size_t(signs.w) + size_t(x)];
    }
    ok = Write(ctx, "data/textures/map_people.png", people) && ok;

    Canvas clouds(600, 90);
    for (int i = 0; i < 3; i++) Cloud(clouds, float(i * 200), i + 11);
    ok = Write(ctx, "data/textures/map_clouds.png", clouds) && ok;

    Canvas top(800, 44), bottom(800, 52), side(34, 600);
    Border(top, false);
    Border(bottom, false);
    Border(side, true);
    ok = Write(ctx, "data/textures/map_border_top.png", top) && ok;
    ok = Write(ctx, "data/textures/map_border_bottom.png", bottom) && ok;
    ok = Write(ctx, "data/textures/map_border_side.png", side) && ok;

    // The title ribbon (320 x 56) and, below it at y 60, the free-gardening
    // title (260 x 44) with its highlight frame one pixel under it.
    Canvas titles(320, 60 + 44 + 1 + 44);
    titles.Fill([](float x, float y) { return RoundRect(x, y, 4, 6, 316, 52, 10); }, 0xFF2F5D48, 0, 0, 320, 56);
    titles.Shape([](float x, float y) { return RoundRect(x, y, 8, 10, 312, 48, 7); },
                 [](float, float y) { return Lerp(0xFFF4F1E2, 0xFFE2D6B0, y / 56); }, 0, 0, 320, 56);
    tr.Draw(titles, kSerif, 22, "The Valley of Verdigrove", 160, 29, 0xFF23402E, 0x40102018);
    {
        Canvas t(260, 44);
        tr.Draw(t, kSerif, 28, "Free Gardening", 130, 22, 0xFFF7F3DF, 0xC0102018);
        Canvas h(260, 44);
        tr.Draw(h, kSerif, 28, "Free Gardening", 130, 22, 0xFFFFFFFF);
        for (int y = 0; y < 44; y++)
            for (int x = 0; x < 260; x++) {
                titles.px[size_t(60 + y) * 320 + size_t(x)] = t.px[size_t(y) * 260 + size_t(x)];
                titles.px[size_t(105 + y) * 320 + size_t(x)] = h.px[size_t(y) * 260 + size_t(x)];
            }
    }
    ok = Write(ctx, "data/textures/map_titles.png", titles) && ok;

    // Level markers, 32 x 32 cells: finished, finished glow, last, last glow, last shadow.
    Canvas marks(32 * 5, 32);
    LevelMarker(marks, 16, 16, 0xFF5E9E78, 0xFF1D3A2C);
    marks.Glow(48, 16, 16, 0xFFFFF8C0, 1.0f);
    LevelMarker(marks, 80, 16, 0xFFE8B040, 0xFF6A3A10);
    marks.Glow(112, 16, 16, 0xFFFFE080, 1.0f);
    marks.Fill([](float x, float y) { return std::hypot((x - 146) / 13, (y - 20) / 9) - 0.5f; }, 0x90102010);
    ok = Write(ctx, "data/textures/map_marks.png", marks) && ok;

    // Buttons, four frames each: Play and Back (150 x 40), Start New Game
    // (190 x 40), the big Back of free gardening (200 x 46).
    Canvas buttons(150 + 150 + 190 + 200, 4 * 46 + 3);
    LabelButton(buttons, tr, 0, 0, 150, 40, "Play", 20);
    LabelButton(buttons, tr, 150, 0, 150, 40, "Back", 20);
    LabelButton(buttons, tr, 300, 0, 190, 40, "New Game", 19);
    LabelButton(buttons, tr, 490, 0, 200, 46, "Main Menu", 21);
    ok = Write(ctx, "data/textures/map_buttons.png", buttons) && ok;
    return ok;
}

VG_DATAGEN(mapsounds) {
    bool ok = true;
    ok = WriteTones(ctx, "data/sounds/map_button_over.wav", {{0, 0.07, Semitone(19), 0.3}}, 0.08) && ok;
    return ok;
}
