// The scene decorations' pictures: one atlas of every zone's scenery (trees,
// bushes, rocks, a cactus, a crystal, a cliff, a swinging branch, a liana and
// reeds), the sky's drifting clouds and sun rays, the rainbow's band, a
// firefly and a puff of vapour; and the waterfall's water, a picture of its
// own because it repeats as it scrolls. The ini sections that place them are
// in data/scene.ini, the sprites in data/verdigrove.res.
#include "ArtKit.h"
#include "Canvas.h"
#include "DataGen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using artkit::Hash;
using artkit::RoundRect;
using artkit::Segment;

const float kPi = 3.14159265f;

// An approximate signed distance: below 0 inside, 0 on the outline. The scaled radius is
// multiplied by the smaller half-axis, so it is true along that axis and too small along the
// longer one: with radii 52 and 30, a point 10 px beyond the long end gives (62/52 - 1) * 30,
// about 5.8. Neither radius may be 0.
float Ellipse(float x, float y, float cx, float cy, float rx, float ry) {
    return (std::hypot((x - cx) / rx, (y - cy) / ry) - 1.0f) * std::min(rx, ry);
}

// A smooth noise in 0..1 over the plane, period-free.
float Smooth(float x, float y, int seed) {
    // Rounding with floor rather than a cast keeps the cells even across zero: x = -0.3 gives ix =
    // -1 and fx = 0.7.
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    const float fx = x - float(ix), fy = y - float(iy);
    // The seed merely shifts the lattice by (131, -71) a step, so two seeds read the same noise at
    // different places. The callers pass atlas coordinates, so moving a picture within the atlas
    // changes its grain and its rough edges too.
    auto h = [&](int a, int b) { return Hash(a + seed * 131, b - seed * 71); };
    // The blend weights have zero slope at the lattice points, which keeps the cell borders from
    // showing as creases. A quarter of the way across, the weight is 0.156 instead of 0.25.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float top = h(ix, iy) + (h(ix + 1, iy) - h(ix, iy)) * sx;
    const float bot = h(ix, iy + 1) + (h(ix + 1, iy + 1) - h(ix, iy + 1)) * sx;
    return top + (bot - top) * sy;
}

// A trunk tapering from the foot (fx, fy, width w0) to the top (tx, ty, w1).
float Trunk(float x, float y, float fx, float fy, float tx, float ty, float w0, float w1) {
    // The point is projected onto the axis and t is clamped, so both ends are round caps. Foot and
    // top must differ, or this divides zero by zero.
    const float vx = tx - fx, vy = ty - fy;
    const float t = std::clamp(((x - fx) * vx + (y - fy) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
    // w0 and w1 are full widths, hence the w / 2 below. A trunk from 22 to 12 is 17 wide at half
    // height, so its edge lies 8.5 px from the axis.
    const float w = w0 + (w1 - w0) * t;
    return std::hypot(x - fx - vx * t, y - fy - vy * t) - w / 2;
}

uint32_t Bark(float x, float y, uint32_t base) {
    // The noise cells are 2.5 px wide and 12.5 px tall, which draws the grain out along an upright
    // trunk.
    const float n = Smooth(x * 0.4f, y * 0.08f, 3);
    return Lerp(base, 0xFF000000, 0.35f * n);
}

// A crown of leafy blobs: light from the upper left, darker inside.
struct Blob {
    float x, y, r;
};

// The union of the blobs: the nearest one wins. The wobble depends on the point alone and shifts
// the edge by at most 1.5 px either way. An empty list answers 1e9, which is far outside.
float Crown(float x, float y, const std::vector<Blob>& blobs) {
    float d = 1e9f;
    for (const Blob& b : blobs) {
        const float wobble = 3.0f * (Smooth(x * 0.15f, y * 0.15f, 7) - 0.5f);
        d = std::min(d, Circle(x, y, b.x, b.y, b.r) + wobble);
    }
    return d;
}

// Lights each blob as a ball of its own and keeps the brightest answer where blobs overlap, so the
// crown reads as separate clumps. A blob's centre gives 0.6, a fifth of the way from mid to light;
// its upper left rim is clamped to 1 (light) and its lower right rim to 0 (dark).
uint32_t Leaves(float x, float y, const std::vector<Blob>& blobs, uint32_t dark, uint32_t mid, uint32_t light) {
    float best = -1;
    for (const Blob& b : blobs) {
        const float lx = (x - b.x) / b.r, ly = (y - b.y) / b.r;
        // The limit is on the squared radius, so it reaches about 1.095 radii. That takes in the
        // strip that Crown's wobble adds outside a blob: 2.1 px for a radius of 22, against a
        // wobble of 1.5.
        if (lx * lx + ly * ly > 1.2f) continue;
        best = std::max(best, std::clamp(0.6f - 0.5f * (lx + ly), 0.0f, 1.0f));
    }
    // Points that no blob claims still need a colour, here one between dark and mid.
    if (best < 0) best = 0.3f;
    const float speck = Smooth(x * 0.35f, y * 0.35f, 11);
    uint32_t c = best < 0.5f ? Lerp(dark, mid, best * 2) : Lerp(mid, light, (best - 0.5f) * 2);
    // The strength of the speckle falls to 0 at speck = 0.5, exactly where its colour switches
    // from dark to light, so the switch leaves no hard line. At the extremes it reaches a quarter.
    return Lerp(c, speck > 0.5f ? light : dark, 0.25f * std::fabs(speck - 0.5f) * 2);
}

// ---- Trees (each in its own box of the atlas; foot at the box's bottom middle)

void MeadowTree(Canvas& cv, int ox, int oy) { // 200 x 256
    const float cx = float(ox) + 100, by = float(oy) + 252;
    cv.Shape([&](float x, float y) {
                 // A trunk and two boughs joined by taking the least distance. They are drawn
                 // before the crown, which then covers their upper ends.
                 return std::min({Trunk(x, y, cx, by, cx - 4, by - 130, 22, 12),
                                  Trunk(x, y, cx - 3, by - 90, cx - 40, by - 150, 9, 4),
                                  Trunk(x, y, cx - 2, by - 105, cx + 38, by - 160, 9, 4)});
             },
             [&](float x, float y) { return Bark(x, y, 0xFF6B4A2E); }, ox, oy, ox + 200, oy + 256);
    // With their radii, the blobs span 10 to 187 of the 200 px width and start 15 px below the
    // box's top, which leaves room for the wobble. Check these sums when moving or enlarging a
    // blob.
    const std::vector<Blob> crown = {{cx - 45, by - 150, 42}, {cx + 40, by - 155, 44}, {cx, by - 185, 52},
                                     {cx - 20, by - 125, 36}, {cx + 25, by - 120, 34}, {cx - 60, by - 185, 30},
                                     {cx + 55, by - 195, 32}};
    cv.Shape([&](float x, float y) { return Crown(x, y, crown); },
             [&](float x, float y) { return Leaves(x, y, crown, 0xFF2E5A26, 0xFF4C8A38, 0xFF86BE58); }, ox, oy,
             ox + 200, oy + 256);
}

void ForestTree(Canvas& cv, int ox, int oy) { // 160 x 256
    const float cx = float(ox) + 80, by = float(oy) + 252;
    cv.Shape([&](float x, float y) { return Trunk(x, y, cx, by, cx + 2, by - 200, 20, 8); },
             [&](float x, float y) { return Bark(x, y, 0xFF4A3424); }, ox, oy, ox + 160, oy + 256);
    std::vector<Blob> crown;
    // Nine blobs climb in a zigzag that narrows to the top: the first is 18 px left of the axis
    // with radius 46, the fifth 9 px left with radius 34, the last on the axis with radius 22.
    // That last one reaches by - 252, the top of the box, so the crown has no room to grow
    // upwards.
    for (int i = 0; i < 9; i++) {
        const float t = float(i) / 8;
        crown.push_back({cx + (i % 2 ? 18.0f : -18.0f) * (1 - t), by - 90 - 140 * t, 46 - 24 * t});
    }
    cv.Shape([&](float x, float y) { return Crown(x, y, crown); },
             [&](float x, float y) { return Leaves(x, y, crown, 0xFF183A1E, 0xFF2C5E30, 0xFF508C48); }, ox, oy,
             ox + 160, oy + 256);
}

void Willow(Canvas& cv, int ox, int oy) { // 220 x 256
    const float cx = float(ox) + 110, by = float(oy) + 252;
    cv.Shape([&](float x, float y) {
                 return std::min(Trunk(x, y, cx, by, cx - 10, by - 150, 24, 12), Trunk(x, y, cx - 6, by - 110, cx + 30, by - 170, 10, 5));
             },
             [&](float x, float y) { return Bark(x, y, 0xFF5A4A34); }, ox, oy, ox + 220, oy + 256);
    const std::vector<Blob> crown = {{cx - 40, by - 170, 40}, {cx + 35, by - 175, 42}, {cx, by - 200, 44}};
    cv.Shape([&](float x, float y) { return Crown(x, y, crown); },
             [&](float x, float y) { return Leaves(x, y, crown, 0xFF2E4A2A, 0xFF4E7240, 0xFF7C9C5A); }, ox, oy,
             ox + 220, oy + 256);
    // Hanging strands.
    for (int i = 0; i < 34; i++) {
        // One strand to each 5 px slot (170 / 34), shifted at random within its slot. This looks
        // irregular without leaving wide gaps or heaps.
        const float sx = cx - 85 + 170 * (float(i) + Hash(i, 2)) / 34;
        // The lowest start is by - 165 and the greatest length 160, so the strands end at least 5
        // px above the foot.
        const float top = by - 190 + 25 * Hash(i, 4), len = 90 + 70 * Hash(i, 5);
        const float sway = 6 * (Hash(i, 6) - 0.5f);
        cv.Fill([&](float x, float y) {
                    const float t = std::clamp((y - top) / len, 0.0f, 1.0f);
                    // Squaring t leaves the strand nearly straight at its root and puts the sway,
                    // at most 3 px, at its tip. The half-width shrinks from 2.2 to 0.8, and the
                    // inner max cuts the strand at both ends.
                    return std::max(std::fabs(x - sx - sway * t * t) - (2.2f - 1.4f * t), std::max(top - y, y - top - len));
                },
                Lerp(0xFF3E6034, 0xFF86A660, Hash(i, 7)), ox, oy, ox + 220, oy + 256);
    }
}

void Pine(Canvas& cv, int ox, int oy) { // 120 x 256
    const float cx = float(ox) + 60, by = float(oy) + 252;
    cv.Shape([&](float x, float y) { return Trunk(x, y, cx, by, cx, by - 60, 14, 10); },
             [&](float x, float y) { return Bark(x, y, 0xFF4E3828); }, ox, oy, ox + 120, oy + 256);
    for (int tier = 0; tier < 5; tier++) {
        // Tiers go from the bottom up, each painted over the one below. They are 80 px high but
        // step up by 42, so neighbours overlap by 38 px.
        const float base = by - 40 - 42 * float(tier), top = base - 80, half = 56 - 9 * float(tier);
        cv.Shape([&](float x, float y) {
                     // Far above or below the tier, answer a plain large distance. The 2 px of
                     // slack keep real distances next to the edges, where a partly covered pixel
                     // needs them.
                     if (y > base + 2 || y < top - 2) return 1e3f;
                     const float t = (y - top) / (base - top);
                     // The half-width grows evenly from the tip to the base; the sine, with a
                     // period of about 7 rows, makes the sides ragged like needles.
                     const float edge = half * t + 2 * std::sin(y * 0.9f);
                     return std::max(std::fabs(x - cx) - edge, std::max(top - y, y - base));
                 },
                 [&](float x, float y) {
                     const float side = (x - cx) / half;
                     return Lerp(Lerp(0xFF2A5A3A, 0xFF173A26, 0.5f + 0.5f * side), 0xFF0E2418,
                                 0.3f * Smooth(x * 0.3f, y * 0.3f, tier));
                 },
                 ox, oy, ox + 120, oy + 256);
    }
}

void Palm(Canvas& cv, int ox, int oy) { // 180 x 256
    // The foot stands at 60 of the 180 px, left of the middle, and the trunk bends 40 px to the
    // right, so its top is at 100.
    const float fx = float(ox) + 60, by = float(oy) + 252;
    auto trunkAt = [&](float t) { return std::pair<float, float>{fx + 40 * t * t, by - 190 * t}; };
    cv.Shape([&](float x, float y) {
                 float d = 1e9f;
                 // The curved trunk is a chain of 12 straight pieces. Their radius drops by 0.25 a
                 // piece, from 8 to 5.25.
                 for (int i = 0; i < 12; i++) {
                     auto [ax, ay] = trunkAt(float(i) / 12);
                     auto [bx, byy] = trunkAt(float(i + 1) / 12);
                     d = std::min(d, Segment(x, y, ax, ay, bx, byy) - (8.0f - 3.0f * float(i) / 12));
                 }
                 return d;
             },
             [&](float x, float y) {
                 const float ring = 0.5f + 0.5f * std::sin(y * 0.7f);
                 return Lerp(0xFF8A6A44, 0xFF5A4028, ring * 0.6f + 0.2f * Smooth(x * 0.3f, y * 0.1f, 5));
             },
             ox, oy, ox + 180, oy + 256);
    auto [tx, ty] = trunkAt(1);
    for (int i = 0; i < 7; i++) {
        // Arching fronds: up from the crown, then drooping at their ends,
        // each a rib with leaflets along it.
        const float a = -kPi + 0.3f + (kPi - 0.6f) * float(i) / 6 + 0.12f * (Hash(i, 1) - 0.5f);
        const float len = 66 + 12 * Hash(i, 2);
        // The end is lowered by 42 px, while the upward part is at most 0.3 * 78 = 23.4 px, so the
        // tips hang at least 18.6 px below the trunk's top.
        const float ex = tx + std::cos(a) * len, ey = ty + std::sin(a) * len * 0.3f + 42;
        const float mx = tx + std::cos(a) * len * 0.55f, my = ty + std::sin(a) * len * 0.7f - 6;
        // A quadratic Bezier curve from the trunk's top to (ex, ey). It is pulled towards (mx, my)
        // without passing through it, which gives the arch.
        auto pt = [&](float t) {
            const float u = 1 - t;
            return std::pair<float, float>{u * u * tx + 2 * u * t * mx + t * t * ex, u * u * ty + 2 * u * t * my + t * t * ey};
        };
        const uint32_t leaf = Lerp(0xFF3E8E36, 0xFF2A6A28, Hash(i, 3));
        for (int k = 1; k < 14; k++) {
            const float t = float(k) / 14;
            auto [px, py] = pt(t);
            auto [qx, qy] = pt(t + 0.02f);
            // The rib's direction comes from a second point slightly further along the curve. The
            // tiny addition keeps the division valid should both points coincide.
            const float dx = qx - px, dy = qy - py, l = std::hypot(dx, dy) + 1e-6f;
            const float nx = -dy / l, ny = dx / l;
            // Leaflets are about 11 px at the first step, longest (16) near t = 0.41 and about 5.5
            // at the last.
            const float size = 13 * std::sin(kPi * (0.15f + 0.85f * t)) + 3;
            for (float side : {-1.0f, 1.0f}) {
                // Each leaflet points mostly sideways (0.8) and partly towards the frond's tip
                // (0.5); the 3 px added to y let it droop.
                const float lx = px + (nx * side * 0.8f + dx / l * 0.5f) * size;
                const float ly = py + (ny * side * 0.8f + dy / l * 0.5f) * size + 3;
                cv.Fill([&](float x, float y) { return Segment(x, y, px, py, lx, ly) - 2.2f; }, Lerp(leaf, 0xFF70B050, 0.3f * t),
                        ox, oy, ox + 180, oy + 256);
            }
        }
        // The rib goes on after its leaflets so that it covers their inner ends. It thins from 1.6
        // to 0.7.
        cv.Fill([&](float x, float y) {
                    float d = 1e9f;
                    for (int k = 0; k < 10; k++) {
                        auto [ax, ay] = pt(float(k) / 10);
                        auto [bx, byy] = pt(float(k + 1) / 10);
                        d = std::min(d, Segment(x, y, ax, ay, bx, byy) - (1.6f - 0.1f * float(k)));
                    }
                    return d;
                },
                0xFF2E5A22, ox, oy, ox + 180, oy + 256);
    }
    for (int i = 0; i < 3; i++)
        cv.Fill([&](float x, float y) { return Circle(x, y, tx - 6 + 6 * float(i), ty + 8, 5); }, 0xFF6A4A22, ox, oy,
                ox + 180, oy + 256);
}

void EnchantedTree(Canvas& cv, int ox, int oy) { // 144 x 256
    const float cx = float(ox) + 72, by = float(oy) + 252;
    cv.Shape([&](float x, float y) {
                 const float t = std::clamp((by - y) / 170, 0.0f, 1.0f);
                 // The trunk winds about the middle: it leans furthest right, by 14 px, about a
                 // third of the way up and ends some 13 px to the left. Its half-width goes from
                 // 11 to 5.
                 const float mid = cx + 14 * std::sin(t * 5.0f);
                 return std::max(std::fabs(x - mid) - (11 - 6 * t), std::max(y - by, by - 170 - y));
             },
             [&](float x, float y) { return Bark(x, y, 0xFF5A3A6A); }, ox, oy, ox + 144, oy + 256);
    const std::vector<Blob> crown = {{cx - 28, by - 160, 32}, {cx + 28, by - 165, 33}, {cx, by - 192, 38},
                                     {cx - 42, by - 188, 22}, {cx + 42, by - 194, 22}};
    cv.Shape([&](float x, float y) { return Crown(x, y, crown); },
             [&](float x, float y) { return Leaves(x, y, crown, 0xFF4A2A6A, 0xFF8050A8, 0xFFD0A0F0); }, ox, oy,
             ox + 144, oy + 256);
    for (int i = 0; i < 14; i++) {
        const float gx = cx - 55 + 110 * Hash(i, 3), gy = by - 240 + 90 * Hash(i, 4);
        // Keep a light only where its centre lies at least 4 px inside the crown. Skipped ones are
        // not replaced, so fewer than 14 may appear; the positions are hashed, so they are the
        // same on every run.
        if (Crown(gx, gy, crown) > -4) continue;
        cv.Glow(gx, gy, 7, 0xFFFFE8FF, 0.9f);
    }
}

// ---- Smaller scenery

void Bush(Canvas& cv, int ox, int oy) { // 160 x 96
    const float cx = float(ox) + 80, by = float(oy) + 92;
    const std::vector<Blob> blobs = {{cx - 45, by - 28, 28}, {cx + 42, by - 26, 30}, {cx, by - 42, 38},
                                     {cx - 20, by - 20, 24}, {cx + 18, by - 18, 24}};
    // The max with y - by cuts the blobs off flat at the ground; the right-hand one would
    // otherwise reach 4 px below it.
    cv.Shape([&](float x, float y) { return std::max(Crown(x, y, blobs), y - by); },
             [&](float x, float y) { return Leaves(x, y, blobs, 0xFF2E5E2A, 0xFF4E9040, 0xFF8CC460); }, ox, oy,
             ox + 160, oy + 96);
    for (int i = 0; i < 16; i++) {
        const float fx = cx - 60 + 120 * Hash(i, 8), fy = by - 70 + 60 * Hash(i, 9);
        // Crown is asked again, with the same blobs, to keep flowers at least 3 px inside the
        // outline.
        if (Crown(fx, fy, blobs) > -3 || fy > by - 4) continue;
        const uint32_t col = i % 3 == 0 ? 0xFFF8F0F0 : (i % 3 == 1 ? 0xFFF8D040 : 0xFFF080A0);
        cv.Fill([&](float x, float y) { return Circle(x, y, fx, fy, 3.2f); }, col, ox, oy, ox + 160, oy + 96);
        cv.Fill([&](float x, float y) { return Circle(x, y, fx, fy, 1.2f); }, 0xFFB08020, ox, oy, ox + 160, oy + 96);
    }
}

void Cactus(Canvas& cv, int ox, int oy) { // 90 x 128
    const float cx = float(ox) + 45, by = float(oy) + 124;
    // Kept as one function because the spines below test against the very outline that is drawn.
    // The level parts of the arms run to cx, so their inner ends vanish inside the body.
    auto sdf = [&](float x, float y) {
        const float body = RoundRect(x, y, cx - 11, by - 110, cx + 11, by, 11);
        const float armL = std::min(RoundRect(x, y, cx - 34, by - 80, cx - 22, by - 40, 6),
                                    RoundRect(x, y, cx - 34, by - 52, cx, by - 40, 6));
        const float armR = std::min(RoundRect(x, y, cx + 22, by - 95, cx + 34, by - 60, 6),
                                    RoundRect(x, y, cx, by - 72, cx + 34, by - 60, 6));
        return std::min({body, armL, armR});
    };
    cv.Shape(sdf,
             [&](float x, float) {
                 // The shade depends on x alone, so the ribs run straight up, one about every 5.7
                 // px, on the arms as well.
                 const float ribs = 0.5f + 0.5f * std::sin((x - cx) * 1.1f);
                 return Lerp(0xFF5A9A48, 0xFF2E6A30, ribs * 0.7f);
             },
             ox, oy, ox + 90, oy + 128);
    for (int i = 0; i < 40; i++) {
        const float sx = cx - 34 + 68 * Hash(i, 12), sy = by - 110 + 110 * Hash(i, 13);
        // Spines sit between 1 and 4 px inside the outline, so they follow the edges and leave the
        // middle bare.
        if (sdf(sx, sy) > -1 || sdf(sx, sy) < -4) continue;
        cv.Fill([&](float x, float y) { return Circle(x, y, sx, sy, 0.8f); }, 0xFFF0E8C0, ox, oy, ox + 90, oy + 128);
    }
}

void Rock(Canvas& cv, int ox, int oy, uint32_t light, uint32_t dark) { // 150 x 80
    const float cx = float(ox) + 75, by = float(oy) + 76;
    auto sdf = [&](float x, float y) {
        // Two overlapping mounds, their edge moved by up to 2 in the distance's own units, then
        // cut flat at the ground. As the noise follows atlas coordinates, the two rocks differ in
        // outline as well as in colour.
        return std::max(std::min(Ellipse(x, y, cx - 20, by - 24, 52, 30), Ellipse(x, y, cx + 30, by - 18, 40, 22)) +
                            4 * (Smooth(x * 0.08f, y * 0.08f, 21) - 0.5f),
                        y - by);
    };
    cv.Shape(sdf,
             [&](float x, float y) {
                 // Darkness grows from 0 to 1 over the 56 px down to the ground, and by up to a
                 // quarter more or less towards the right or left side.
                 const float t = std::clamp((y - (by - 56)) / 56 + (x - cx) / 300, 0.0f, 1.0f);
                 return Lerp(Lerp(light, dark, t), 0xFF000000,
                             0.18f * Smooth(x * 0.05f, y * 0.07f, 22) + 0.06f * Smooth(x * 0.3f, y * 0.3f, 23));
             },
             ox, oy, ox + 150, oy + 80);
}

void Crystal(Canvas& cv, int ox, int oy) { // 80 x 128
    const float cx = float(ox) + 40, by = float(oy) + 124;
    struct Prism {
        float dx, h, w, lean;
    };
    const Prism prisms[] = {{-16, 70, 11, -0.25f}, {14, 84, 12, 0.2f}, {0, 110, 15, 0.0f}, {-4, 50, 9, -0.5f}};
    for (const Prism& p : prisms) {
        const float c = std::cos(p.lean), s = std::sin(p.lean);
        // Turns a point into the prism's own axes: u across it, v up along it from its foot. A
        // positive lean (in radians) tips the prism to the left.
        auto local = [&](float x, float y, float& u, float& v) {
            const float dx = x - (cx + p.dx), dy = by - y;
            u = dx * c + dy * s;
            v = -dx * s + dy * c;
        };
        cv.Shape([&](float x, float y) {
                     float u, v;
                     local(x, y, u, v);
                     // The point starts 1.2 widths below the end. For h = 110 and w = 15 that is v
                     // = 92: up to there the half-width is 15, at v = 101 it is 7.5, and at 110 it
                     // is 0.
                     const float tip = p.h - p.w * 1.2f;
                     const float side = std::fabs(u) - p.w * (v > tip ? (p.h - v) / (p.h - tip) : 1.0f);
                     return std::max(side, std::max(-v, v - p.h));
                 },
                 [&](float x, float y) {
                     float u, v;
                     local(x, y, u, v);
                     const float facet = u < 0 ? 0.25f : 0.75f;
                     return Lerp(Lerp(0xE0B090F0, 0xE070E0F0, v / p.h), 0xF0FFFFFF, facet * 0.5f);
                 },
                 ox, oy, ox + 80, oy + 128);
    }
    // Glow is given no box, unlike Shape and Fill, so its radius has to fit the cell: 38 px
    // against a half-width of 40.
    cv.Glow(cx, by - 60, 38, 0x80D0B0FF, 0.5f);
}

void Cliff(Canvas& cv, int ox, int oy) { // 200 x 280
    const float cx = float(ox) + 100, by = float(oy) + 276;
    auto sdf = [&](float x, float y) {
        // The rim's height depends on x alone and lies 20 to 46 px below the box's top.
        const float top = float(oy) + 20 + 26 * Smooth((x - float(ox)) * 0.03f, 0, 31);
        const float half = 70 + 28 * (y - float(oy)) / 280 + 8 * (Smooth(0, y * 0.05f, 32) - 0.5f);
        return std::max({std::fabs(x - cx) - half, top - y, y - by});
    };
    cv.Shape(sdf,
             [&](float x, float y) {
                 // Dark layers come about every 27 rows; the noise shifts them by up to 3 radians,
                 // nearly half a period, so they do not run level.
                 const float strata = 0.5f + 0.5f * std::sin(y * 0.23f + 3 * Smooth(x * 0.05f, y * 0.02f, 33));
                 const float side = std::clamp((x - cx) / 100 + 0.5f, 0.0f, 1.0f);
                 return Lerp(Lerp(0xFF9098A8, 0xFF586070, side), 0xFF404652, 0.35f * strata);
             },
             ox, oy, ox + 200, oy + 280);
    // Moss along the top and the foot.
    cv.Shape([&](float x, float y) {
                 // This must stay the same formula, noise seed included, as the rim in sdf above;
                 // otherwise the moss leaves the edge. The band reaches 6 to 10 px below the rim,
                 // and the max with sdf keeps it on the rock.
                 const float top = float(oy) + 20 + 26 * Smooth((x - float(ox)) * 0.03f, 0, 31);
                 return std::max(sdf(x, y), y - top - 6 - 4 * Smooth(x * 0.2f, 0, 34));
             },
             [&](float x, float y) { return Lerp(0xFF5E8A44, 0xFF3E6A30, Smooth(x * 0.3f, y * 0.3f, 35)); }, ox, oy,
             ox + 200, oy + 280);
}

// Swinging things: the pivot is the sprite's hot spot.

void Branch(Canvas& cv, int ox, int oy) { // 220 x 90, pivot at the right end
    const float px = float(ox) + 216, py = float(oy) + 14;
    cv.Shape([&](float x, float y) {
                 return std::min(Trunk(x, y, px, py, float(ox) + 20, float(oy) + 40, 14, 4),
                                 Trunk(x, y, float(ox) + 120, float(oy) + 28, float(ox) + 80, float(oy) + 70, 6, 2));
             },
             [&](float x, float y) { return Bark(x, y, 0xFF4A3424); }, ox, oy, ox + 220, oy + 90);
    for (int i = 0; i < 26; i++) {
        const float t = Hash(i, 40);
        // At t = 0 the leaf is near the thin left end and at t = 1 near the pivot; 40 - 22 * t
        // follows the limb's slope. The random part runs from -9 to +21, so more of the leaves
        // hang below the limb than stand above it.
        const float lx = float(ox) + 14 + 170 * t, ly = float(oy) + 40 - 22 * t + 30 * (Hash(i, 41) - 0.3f);
        const float a = 1.2f + 0.8f * (Hash(i, 42) - 0.5f);
        cv.Fill([&](float x, float y) {
                    const float dx = x - lx, dy = y - ly;
                    // The point is turned by the leaf's angle, 0.8 to 1.6 radians, so that a plain
                    // ellipse serves for a steeply hanging leaf.
                    const float u = dx * std::cos(a) + dy * std::sin(a), v = -dx * std::sin(a) + dy * std::cos(a);
                    return Ellipse(u, v, 0, 0, 10, 4.5f);
                },
                Lerp(0xFF2E6A30, 0xFF6AA64A, Hash(i, 43)), ox, oy, ox + 220, oy + 90);
    }
}

void Liana(Canvas& cv, int ox, int oy) { // 64 x 256, pivot at the top middle
    const float cx = float(ox) + 32;
    // Shared by the stem and its leaves, so both follow the same wave. At the top row the sine is
    // 0, which puts the vine exactly on the pivot.
    auto vine = [&](float y) { return cx + 10 * std::sin((y - float(oy)) * 0.035f); };
    cv.Fill([&](float x, float y) { return std::max(std::fabs(x - vine(y)) - 2.5f, y - float(oy) - 250); },
            0xFF4A6A2A, ox, oy, ox + 64, oy + 256);
    for (int i = 0; i < 16; i++) {
        const float ly = float(oy) + 12 + 15 * float(i);
        const float side = i % 2 ? 1.0f : -1.0f;
        // A leaf is 9 px off the stem and 9 px in half-length, so its inner tip touches the stem's
        // middle line.
        const float lx = vine(ly) + side * 9;
        cv.Fill([&](float x, float y) { return Ellipse(x, y, lx, ly, 9, 5); }, Lerp(0xFF2E7A30, 0xFF5EAA40, Hash(i, 50)),
                ox, oy, ox + 64, oy + 256);
    }
}

void Reeds(Canvas& cv, int ox, int oy) { // 200 x 128, pivot at the bottom middle
    const float by = float(oy) + 126;
    for (int i = 0; i < 22; i++) {
        const float bx = float(ox) + 14 + 172 * (float(i) + Hash(i, 60)) / 22;
        const float h = 60 + 55 * Hash(i, 61), lean = 14 * (Hash(i, 62) - 0.5f);
        cv.Fill([&](float x, float y) {
                    const float t = std::clamp((by - y) / h, 0.0f, 1.0f);
                    // The bend grows with the square of the height, so the root stays at bx and
                    // the tip moves by the full lean, at most 7 px.
                    return std::max(std::fabs(x - bx - lean * t * t) - (2.4f - 1.8f * t), std::max(y - by, by - h - y));
                },
                Lerp(0xFF4A6A34, 0xFF8A9A50, Hash(i, 63)), ox, oy, ox + 200, oy + 128);
        if (i % 3 == 0)
            cv.Fill([&](float x, float y) { return Ellipse(x, y, bx + lean * 0.8f, by - h + 14, 3.5f, 10); }, 0xFF5A3A20, ox,
                    oy, ox + 200, oy + 128);
    }
}

// ---- Sky and effects

// A cloud of round puffs, soft and round on every side: a row of large puffs
// rising to the middle, a row of small ones under them rounding the base,
// melted together and fading out over a rim of a few pixels. The puffs are
// laid out first and then fitted into the box with a margin, so the sprite's
// rectangle never cuts an edge.
void Cloud(Canvas& cv, int ox, int oy, int w, int h, int seed) {
    // The hashes use seed to seed + 3, so clouds whose seeds are less than 4 apart would share
    // some of their random numbers.
    std::vector<Blob> puffs; // in units of the cloud's height
    const float aspect = float(w) / float(h);
    const int top = 6, base = 4;
    for (int i = 0; i < top; i++) {
        const float t = (float(i) + 0.5f) / float(top), bulge = std::sin(t * kPi);
        const float r = 0.16f + 0.16f * bulge + 0.05f * Hash(i, seed);
        puffs.push_back({(t - 0.5f) * (aspect - 0.55f), 0.62f - r * 0.55f - 0.16f * bulge * (0.6f + 0.6f * Hash(i, seed + 1)), r});
    }
    for (int i = 0; i < base; i++) {
        const float t = (float(i) + 0.5f) / float(base);
        puffs.push_back({(t - 0.5f) * (aspect - 1.1f), 0.6f + 0.03f * Hash(i, seed + 2), 0.19f + 0.03f * Hash(i, seed + 3)});
    }
    // Melted together: a smooth minimum of the puffs' distances.
    auto field = [&](float ux, float uy) {
        const float k = 0.12f;
        float d = 1e9f;
        for (const Blob& b : puffs) {
            const float c = std::hypot(ux - b.x, uy - b.y) - b.r;
            // With equal distances m is 0.5 and the result drops by k / 4 = 0.03, which fills the
            // crease between two puffs. Puffs further apart than k do not affect each other, and
            // the first one simply replaces the huge starting value.
            const float m = std::clamp(0.5f + 0.5f * (c - d) / k, 0.0f, 1.0f);
            d = c + (d - c) * m - k * m * (1 - m);
        }
        return d;
    };
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const Blob& b : puffs) {
        x0 = std::min(x0, b.x - b.r);
        x1 = std::max(x1, b.x + b.r);
        y0 = std::min(y0, b.y - b.r);
        y1 = std::max(y1, b.y + b.r);
    }
    const float soft = std::max(3.0f, float(h) * 0.07f); // the fading rim, in pixels
    const float margin = soft + 2;
    // One scale for both directions keeps the puffs round; the tighter direction decides. In the
    // 256 x 100 box soft is 7 and margin 9, so the puffs must fit into 238 x 82.
    const float scale = std::min((float(w) - 2 * margin) / (x1 - x0), (float(h) - 2 * margin) / (y1 - y0));
    // Puts the middle of the puffs' bounds on the middle of the box, whatever the random radii
    // were.
    const float cx = float(ox) + float(w) / 2 - (x0 + x1) / 2 * scale;
    const float cy = float(oy) + float(h) / 2 - (y0 + y1) / 2 * scale;
    const float yTop = cy + y0 * scale, ySpan = (y1 - y0) * scale;
    cv.Shape([&](float x, float y) {
                 // The field is measured in cloud units, so the point is scaled down on the way in
                 // and the distance back up to pixels. Dividing by soft then stretches the edge: 7
                 // px count as one.
                 const float d = field((x - cx) / scale, (y - cy) / scale) * scale;
                 return d / soft;
             },
             [&](float, float y) {
                 // White on top, a light blue-grey underside.
                 const float t = (y - yTop) / ySpan;
                 return Lerp(0xF0FFFFFF, 0xD0D4DEEA, t * t);
             },
             ox, oy, ox + w, oy + h);
}

void Ray(Canvas& cv, int ox, int oy, int w, int h) { // a wedge from the top middle, soft
    for (int y = oy; y < oy + h; y++)
        for (int x = ox; x < ox + w; x++) {
            const float t = (float(y - oy) + 0.5f) / float(h);
            // The half-width opens from 15% of its full size at the top to all of it at the
            // bottom: about 9.6 to 64 px in a box 128 wide.
            const float half = float(w) / 2 * (0.15f + 0.85f * t);
            const float u = std::fabs(float(x) + 0.5f - float(ox) - float(w) / 2) / half;
            if (u >= 1) continue;
            // Three fades multiplied: across to the wedge's sides, down to nothing at the foot,
            // and in over the first sixth so that the top has no hard edge. On the axis at half
            // height the opacity is about 0.41.
            const float a = (1 - u * u) * std::pow(1 - t, 1.3f) * std::min(1.0f, t * 6);
            cv.Blend(x, y, 0xFFFFFFFF, a);
        }
}

void RainbowBand(Canvas& cv, int ox, int oy, int w, int h) {
    // Across x, from the outer edge: red to violet within the middle band,
    // clear outside it; the same down every row.
    const uint32_t bands[] = {0xFFFF3030, 0xFFFF9030, 0xFFFFF040, 0xFF40D050, 0xFF40A0FF, 0xFF6050E0, 0xFFA050D0};
    for (int x = ox; x < ox + w; x++) {
        const float u = (float(x - ox) + 0.5f) / float(w);
        // The colours fill 0.2 to 0.5 of the width: in a box of 64, the columns 13 to 31.
        const float b = (u - 0.2f) / 0.3f; // 0..1 inside the band
        if (b <= 0 || b >= 1) continue;
        const float f = b * 6;
        // Seven colours make six steps. The limit of 5 keeps i + 1 inside the array even if f
        // rounds up to 6. At b = 0.5, f is 3 and the colour is exactly bands[3].
        const int i = std::min(5, int(f));
        const uint32_t c = Lerp(bands[i], bands[i + 1], f - float(i));
        const float a = std::min(1.0f, std::min(b, 1 - b) * 8);
        for (int y = oy; y < oy + h; y++) cv.Blend(x, y, c, a);
    }
}

// The falling water: streaks that repeat every 256 rows, so the scrolled
// picture has no seam.
void Water(Canvas& cv) {
    const int w = cv.w, h = cv.h;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const float u = (float(x) + 0.5f) / float(w);
            const float edge = std::min(1.0f, std::min(u, 1 - u) * 6);
            float streak = 0;
            for (int k = 0; k < 5; k++) {
                const float fx = float(x) * (0.35f + 0.17f * float(k)) + 7 * float(k);
                // The phase makes k + 1 whole turns over the picture's height, and it is the sole
                // way y enters the sum, so row h would equal row 0. Use whole multiples of it in
                // any new term, or the seam will show.
                const float phase = 2 * kPi * float(y) / float(h) * float(k + 1);
                streak += (0.5f + 0.5f * std::sin(fx + std::sin(phase + float(k)) * 0.8f)) *
                          (0.5f + 0.5f * std::sin(phase * 2 + fx * 0.3f));
            }
            streak /= 5;
            const uint32_t c = Lerp(0xFF7AB8E8, 0xFFFFFFFF, streak);
            // Bright streaks are also the more solid ones: opacity runs from 0.45 to 1, and edge
            // fades it over a sixth of the width at either side.
            cv.Blend(x, y, c, edge * (0.45f + 0.55f * streak));
        }
}

} // namespace

// The atlas, 1024 x 1024:
//   y 0..255      Meadow.Tree 0,0,200,256  Forest.Tree 200,0,160,256  Swamp.Willow 360,0,220,256
//                 Mountains.Pine 580,0,120,256  Tropics.Palm 700,0,180,256  Enchanted.Tree 880,0,144,256
//   y 256..383    Meadow.Bush 0,256,160,96  Desert.Cactus 160,256,90,128  Desert.Rock 250,256,150,80
//                 Enchanted.Crystal 400,256,80,128  Forest.Branch 480,256,220,90  Swamp.Reeds 700,256,200,128
//   y 384..       Mountains.Cliff 0,384,200,280  Tropics.Liana 200,384,64,256  Clouds 272,384,256,100
//                 Clouds.Small 272,488,160,70  SunRays 540,384,128,400  Rainbow band 680,384,64,16
//                 Firefly 760,384,16,16  Vapour 784,384,32,32  Swamp.Stone 820,384,150,80
VG_DATAGEN(scenery) {
    // The corners passed here repeat the table above, while the box sizes of most pictures are
    // fixed inside their functions. When one moves or grows, change the call, the table and the
    // sprite sections together, and keep the boxes apart.
    Canvas atlas(1024, 1024);
    MeadowTree(atlas, 0, 0);
    ForestTree(atlas, 200, 0);
    Willow(atlas, 360, 0);
    Pine(atlas, 580, 0);
    Palm(atlas, 700, 0);
    EnchantedTree(atlas, 880, 0);
    Bush(atlas, 0, 256);
    Cactus(atlas, 160, 256);
    Rock(atlas, 250, 256, 0xFFE0C090, 0xFF9A7048);
    Rock(atlas, 820, 384, 0xFF8A9478, 0xFF4A5440);
    Crystal(atlas, 400, 256);
    Branch(atlas, 480, 256);
    Reeds(atlas, 700, 256);
    Cliff(atlas, 0, 384);
    Liana(atlas, 200, 384);
    Cloud(atlas, 272, 384, 256, 100, 70);
    Cloud(atlas, 272, 488, 160, 70, 80);
    Ray(atlas, 540, 384, 128, 400);
    RainbowBand(atlas, 680, 384, 64, 16);
    // These two are given by centre and radius: 768, 392 with radius 8 fills the cell at 760, 384
    // of 16 x 16, and 800, 400 with radius 16 the one at 784, 384 of 32 x 32.
    atlas.Glow(768, 392, 8, 0xFFF8FFA0, 1.6f);
    atlas.Glow(800, 400, 16, 0xFFFFFFFF, 1.0f);
    bool ok = artkit::Write(ctx, "data/textures/scene_atlas.png", atlas);
    Canvas water(64, 256);
    Water(water);
    // The call stands before && ok so that the waterfall is still written when the atlas failed;
    // the result reports either failure.
    ok = artkit::Write(ctx, "data/textures/scene_waterfall.png", water) && ok;
    return ok;
}
