// The plant part pictures and the seed atlas.
//
// Part pictures are light (near white) shapes cut by their alpha: the genes
// tint them through the vertex colours, which multiply the picture. All of
// them point up. They share one texture, "texPlantParts" (576 x 256), so a
// plant is drawn in one batch, in bands:
//   y 0    bark: 6 sets of 3 strips, 32 x 64, hot spot at the bottom centre
//          (a segment's length is its hot-spot y); each strip tiles
//          vertically, since trunk quads stretch it
//   y 96   9 leaf shapes, 16 x 32, stem at the bottom centre
//   y 160  9 petal shapes, 16 x 32, base at the bottom centre
//   y 224  6 flower centres, 16 x 16, hot spot in the middle
// Around each band two rows and columns repeat its edge pixels, so that
// filtering at a band's edge sees what it would at a texture's edge.
//   "texSeeds"        13 seeds of 32 x 32 in each of 7 rows, one row a zone
// The sprite sections of the resource script name them "trunkN_M",
// "leavesN", "flowersN" and "flowers_centerN".
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "DataGen.h"

namespace {

const float kPi = 3.14159265f;

uint32_t Hash(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Value noise in 0..1 on a lattice that wraps every `period` cells in y.
float Noise(float x, float y, uint32_t seed, int period)
{
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(xi), fy = y - static_cast<float>(yi);
    auto at = [&](int a, int b) {
        const int bb = ((b % period) + period) % period;
        return static_cast<float>(Hash(static_cast<uint32_t>(a) * 73856093u ^ static_cast<uint32_t>(bb) * 19349663u ^ seed) & 0xFFFF) / 65535.0f;
    };
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = at(xi, yi) + (at(xi + 1, yi) - at(xi, yi)) * sx;
    const float b = at(xi, yi + 1) + (at(xi + 1, yi + 1) - at(xi, yi + 1)) * sx;
    return a + (b - a) * sy;
}

uint32_t Argb(float a, float r, float g, float b)
{
    auto c = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return (c(a) << 24) | (c(r) << 16) | (c(g) << 8) | c(b);
}

// A picture w x h placed at (ox, oy) of an atlas: for each pixel, 3 x 3
// samples of a coverage function (0..1) and one colour (grey value, or
// r, g, b) at the pixel's centre.
struct Atlas {
    int w, h;
    std::vector<uint32_t> px;
    Atlas(int _w, int _h) : w(_w), h(_h), px(size_t(_w) * size_t(_h), 0) {}

    void Paint(int ox, int oy, int cw, int ch, const std::function<float(float, float)>& cover,
               const std::function<void(float, float, float*)>& colour)
    {
        for (int y = 0; y < ch; ++y) {
            for (int x = 0; x < cw; ++x) {
                float a = 0;
                for (int sy = 0; sy < 3; ++sy)
                    for (int sx = 0; sx < 3; ++sx)
                        a += cover(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 3.0f,
                                   static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 3.0f);
                a /= 9.0f;
                if (a <= 0.0f) continue;
                float rgb[3];
                colour(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, rgb);
                px[size_t(oy + y) * size_t(w) + size_t(ox + x)] = Argb(a, rgb[0], rgb[1], rgb[2]);
            }
        }
    }

    // Copies a picture in at (0, y0) with a border of kEdge pixels that
    // repeats its edge (where the atlas has room).
    void Place(const Atlas& band, int y0)
    {
        for (int y = -kEdge; y < band.h + kEdge; ++y) {
            const int ty = y0 + y;
            if (ty < 0 || ty >= h) continue;
            const int sy = std::clamp(y, 0, band.h - 1);
            for (int x = 0; x < band.w + kEdge && x < w; ++x) {
                const int sx = std::min(x, band.w - 1);
                px[size_t(ty) * size_t(w) + size_t(x)] = band.px[size_t(sy) * size_t(band.w) + size_t(sx)];
            }
        }
    }
    static constexpr int kEdge = 2;
};

// The shared part texture and where its bands start.
constexpr int kPartsW = 18 * 32, kPartsH = 256;
constexpr int kBarkY = 0, kLeavesY = 96, kPetalsY = 160, kCentersY = 224;

void Grey(float v, float* out)
{
    out[0] = out[1] = out[2] = v;
}

// ---- Bark: 32 x 64 strips, tiling vertically.

float BarkShade(int set, int variant, float x, float y)
{
    const uint32_t seed = static_cast<uint32_t>(set * 17 + variant * 101 + 7);
    const float u = (x - 16.0f) / 16.0f; // -1..1 across
    float v = 0.92f - 0.18f * u * u;     // rounded: darker at the sides
    switch (set) {
    case 0: // smooth, with faint lines
        v -= 0.10f * Noise(x * 0.6f, y / 16.0f, seed, 4);
        break;
    case 1: // rough grooves
        v -= 0.30f * std::pow(Noise(x * 0.45f, y / 8.0f, seed, 8), 2.0f);
        v -= 0.10f * Noise(x * 1.3f, y / 4.0f, seed + 1, 16);
        break;
    case 2: { // birch: light, with dark dashes
        v = 0.98f - 0.10f * u * u;
        const float n = Noise(x / 6.0f, y / 5.0f, seed, 13);
        if (n > 0.72f) v -= 0.55f * (n - 0.72f) / 0.28f + 0.15f;
        break;
    }
    case 3: { // ringed, like bamboo: a node every 32 pixels
        const float ring = std::fabs(std::fmod(y + 64.0f, 32.0f) - 16.0f) / 16.0f; // 1 at a node
        if (ring > 0.9f) v -= 0.35f * (ring - 0.9f) / 0.1f;
        v -= 0.05f * Noise(x * 0.8f, y / 16.0f, seed, 4);
        break;
    }
    case 4: { // twisted: diagonal bands
        const float t = std::sin((y / 64.0f + x / 48.0f) * 2.0f * kPi * 2.0f);
        v -= 0.12f * (t * 0.5f + 0.5f) + 0.08f * Noise(x * 0.7f, y / 8.0f, seed, 8);
        break;
    }
    default: { // scaly, like a palm
        const float row = std::fmod(y + 64.0f, 16.0f) / 16.0f;
        const float chevron = std::fmod(row + std::fabs(u) * 0.5f, 1.0f);
        v -= 0.28f * std::pow(chevron, 3.0f);
        break;
    }
    }
    return std::clamp(v, 0.3f, 1.0f);
}

// ---- Leaves: 16 x 32, u across (-1..1), t along from the stem (0) to the tip (1).

float LeafHalfWidth(int shape, float t)
{
    if (t < 0.0f || t > 1.0f) return 0.0f;
    const float s = std::sin(kPi * t);
    switch (shape) {
    case 0: return 0.85f * std::pow(s, 0.8f);                                    // oval
    case 1: return 0.60f * std::pow(std::sin(kPi * std::pow(t, 0.75f)), 1.2f);   // lance
    case 2: return 0.95f * std::pow(std::sin(kPi * std::pow(t, 1.4f)), 0.7f);    // heart, broad near the base
    case 3: return 0.22f * (1.0f - t) + 0.04f;                                    // needle
    case 4: return 0.95f * std::sqrt(std::max(0.0f, 1.0f - (2.0f * t - 1.0f) * (2.0f * t - 1.0f))); // round
    case 5: return 0.85f * std::pow(s, 0.8f) * (0.72f + 0.28f * std::fabs(std::cos(t * 4.0f * kPi))); // lobed
    case 6: return 0.80f * std::pow(s, 0.9f) * (0.86f + 0.14f * std::fabs(std::sin(t * 9.0f * kPi))); // toothed
    case 7: return t < 0.8f ? 0.95f * std::pow(t / 0.8f, 0.8f) : 0.95f * std::sqrt(std::max(0.0f, 1.0f - ((t - 0.8f) / 0.2f) * ((t - 0.8f) / 0.2f))); // fan
    default: return 0.32f * (1.0f - t * t) + 0.02f;                               // grass blade
    }
}

float LeafCover(int shape, float x, float y)
{
    const float u = (x - 8.0f) / 8.0f;
    const float t = (32.0f - y) / 32.0f;
    const float stem = 0.09f;
    if (t < stem) return std::fabs(u) < 0.10f ? 1.0f : 0.0f;
    const float tt = (t - stem) / (1.0f - stem);
    return std::fabs(u) < LeafHalfWidth(shape, tt) ? 1.0f : 0.0f;
}

void LeafColour(int shape, float x, float y, float* out)
{
    const float u = (x - 8.0f) / 8.0f;
    const float t = (32.0f - y) / 32.0f;
    float v = 0.80f + 0.18f * t;                       // lighter towards the tip
    v -= 0.18f * std::exp(-u * u * 90.0f);            // the middle vein
    const float side = std::fabs(std::sin((t * 5.0f - std::fabs(u) * 1.5f) * kPi)); // side veins
    if (shape != 3 && shape != 8) v -= 0.06f * std::pow(side, 8.0f);
    v += 0.08f * u;                                    // light from the right
    Grey(std::clamp(v, 0.5f, 1.0f), out);
}

// ---- Petals: 16 x 32, base at the bottom.

float PetalCover(int shape, float x, float y)
{
    const float u = (x - 8.0f) / 8.0f;
    const float t = (32.0f - y) / 32.0f;
    if (t < 0.0f || t > 1.0f) return 0.0f;
    const float s = std::sin(kPi * t);
    float w;
    switch (shape) {
    case 0: w = std::sqrt(std::sin(kPi * std::pow(t, 0.7f))); break;             // round
    case 1: w = 0.9f * std::pow(s, 0.7f) * std::pow(1.0f - t, 0.25f); break;      // pointed
    case 2: {                                                                       // notched
        w = std::sqrt(std::sin(kPi * std::pow(t, 0.65f)));
        if (t > 0.8f && std::fabs(u) < 0.35f * (t - 0.8f) / 0.2f) return 0.0f;
        break;
    }
    case 3: w = 0.38f * std::pow(s, 0.6f); break;                                 // thin
    case 4: {                                                                       // heart, two lobes at the top
        w = std::min(1.0f, 1.3f * std::pow(t, 0.8f));
        const float lobe = std::fabs(std::fabs(u) - 0.5f) / 0.5f;
        if (t > 1.0f - 0.25f * std::sqrt(std::max(0.0f, 1.0f - lobe * lobe))) return 0.0f;
        break;
    }
    case 5: w = 0.15f + 0.85f * std::pow(std::sin(kPi * 0.5f * std::pow(t, 1.6f) * 1.6f), 1.0f) * (t < 0.85f ? 1.0f : std::sqrt(std::max(0.0f, 1.0f - ((t - 0.85f) / 0.15f) * ((t - 0.85f) / 0.15f)))); break; // spoon
    case 6: {                                                                       // fringed
        w = std::sqrt(std::sin(kPi * std::pow(t, 0.7f)));
        if (t > 0.75f && std::fmod((u + 1.0f) * 5.0f, 1.0f) < (t - 0.75f) * 2.5f) return 0.0f;
        break;
    }
    case 7: w = std::pow(s, 1.3f); break;                                         // teardrop
    default: w = std::min(1.0f, 2.0f * t) * (t < 0.8f ? 1.0f : std::sqrt(std::max(0.0f, 1.0f - ((t - 0.8f) / 0.2f) * ((t - 0.8f) / 0.2f)))); break; // fan
    }
    return std::fabs(u) < w ? 1.0f : 0.0f;
}

void PetalColour(float x, float y, float* out)
{
    const float u = (x - 8.0f) / 8.0f;
    const float t = (32.0f - y) / 32.0f;
    float v = 0.86f + 0.14f * t;
    v -= 0.05f * std::pow(std::fabs(std::sin(u * 3.5f * kPi)), 6.0f) * (1.0f - t); // fine veins
    Grey(std::clamp(v, 0.6f, 1.0f), out);
}

// ---- Flower centres: 16 x 16.

float CenterCover(int shape, float x, float y)
{
    const float dx = x - 8.0f, dy = y - 8.0f;
    const float r = std::sqrt(dx * dx + dy * dy);
    if (shape == 2) { // star
        const float a = std::atan2(dy, dx);
        return r < 4.5f + 3.0f * std::pow(std::fabs(std::cos(a * 2.5f)), 3.0f) ? 1.0f : 0.0f;
    }
    if (shape == 3) { // a cluster of pollen dots
        for (int i = 0; i < 7; ++i) {
            const float a = static_cast<float>(i) * 2.0f * kPi / 6.0f;
            const float cx = i == 6 ? 8.0f : 8.0f + 4.2f * std::cos(a), cy = i == 6 ? 8.0f : 8.0f + 4.2f * std::sin(a);
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < 3.2f * 3.2f) return 1.0f;
        }
        return 0.0f;
    }
    return r < (shape == 4 ? 5.5f : 7.3f) ? 1.0f : 0.0f;
}

void CenterColour(int shape, float x, float y, float* out)
{
    const float dx = x - 8.0f, dy = y - 8.0f;
    const float r = std::sqrt(dx * dx + dy * dy);
    float v = 1.0f - 0.25f * (r / 8.0f);
    switch (shape) {
    case 0: v -= 0.25f * (std::sin(dx * 1.6f) * std::sin(dy * 1.6f) > 0.5f ? 1.0f : 0.0f); break; // dotted disc
    case 1: if (r > 4.5f && r < 6.2f) v -= 0.35f; break;                                              // ring
    case 5: {                                                                                          // seeds in a spiral
        const float a = std::atan2(dy, dx) + r * 0.9f;
        v -= 0.22f * (std::sin(a * 5.0f) > 0.3f ? 1.0f : 0.0f);
        break;
    }
    default: v -= 0.1f * (dx + dy) / 16.0f; break;
    }
    Grey(std::clamp(v, 0.4f, 1.0f), out);
}

// ---- Seeds: 32 x 32, coloured by zone.

struct SeedPalette {
    float r, g, b;    // main colour
    float r2, g2, b2; // second colour (stripes, caps, wings)
};

const SeedPalette kSeedZones[7] = {
    {0.72f, 0.55f, 0.32f, 0.45f, 0.30f, 0.15f}, // meadow: tan
    {0.50f, 0.32f, 0.16f, 0.30f, 0.38f, 0.14f}, // forest: acorn brown
    {0.90f, 0.68f, 0.35f, 0.75f, 0.38f, 0.18f}, // desert: sand and rust
    {0.45f, 0.52f, 0.25f, 0.28f, 0.34f, 0.16f}, // swamp: olive
    {0.50f, 0.55f, 0.62f, 0.32f, 0.35f, 0.42f}, // mountains: slate
    {0.85f, 0.30f, 0.18f, 0.95f, 0.70f, 0.20f}, // tropics: red and gold
    {0.55f, 0.35f, 0.80f, 0.25f, 0.75f, 0.70f}, // enchanted: violet and teal
};

// Signed inside test of seed shape n at a point relative to the cell centre
// (y up is negative); answers > 0 inside, with the second colour's share in *mix.
float SeedShape(int n, float x, float y, float* mix)
{
    *mix = 0.0f;
    auto ell = [](float px, float py, float a, float b) { return 1.0f - (px * px) / (a * a) - (py * py) / (b * b); };
    switch (n) {
    case 0: return ell(x, y, 7.0f, 11.0f);                                   // oval
    case 1: return ell(x + 1.5f * std::cos(y / 5.0f), y, 6.5f, 11.5f);      // bean
    case 2: return ell(x, y, 9.5f, 9.5f);                                    // round
    case 3: return ell(x, y + 0.35f * (y + 12.0f) * 0.0f, 8.0f * std::clamp((y + 12.0f) / 18.0f, 0.15f, 1.0f), 11.5f); // teardrop
    case 4: return ell(x, y, 5.0f + 2.5f * std::cos(y / 12.0f * kPi / 2.0f), 12.0f) ; // almond
    case 5: return ell(x, y, 11.0f, 7.0f);                                   // flat disc
    case 6: {                                                                // winged
        const float body = ell(x, y - 6.0f, 5.0f, 5.5f);
        if (body > 0.0f) return body;
        const float wing = ell(x + 0.4f * (y + 6.0f), y + 5.0f, 6.5f, 10.5f);
        if (wing > 0.0f) *mix = 0.7f;
        return wing;
    }
    case 7: {                                                                // striped (sunflower)
        const float e = ell(x, y, 6.5f, 12.0f * std::clamp(0.6f + (y + 12.0f) / 30.0f, 0.0f, 1.0f));
        *mix = std::fabs(std::sin(x * 0.9f)) > 0.85f ? 1.0f : 0.0f;
        return e;
    }
    case 8: {                                                                // acorn with a cap
        if (y < -3.0f) {
            const float cap = ell(x, y + 4.0f, 10.0f, 6.5f);
            if (cap > 0.0f) *mix = 1.0f;
            return cap;
        }
        return ell(x, y + 1.0f, 8.0f, 11.0f);
    }
    case 9: {                                                                // three-sided
        const float a = std::atan2(y, x);
        const float r = std::sqrt(x * x + y * y);
        return 1.0f - r / (8.0f + 2.5f * std::cos(3.0f * a + kPi / 2.0f));
    }
    case 10: {                                                               // pod
        const float e = ell(x + 2.0f * std::sin(y / 6.0f), y, 5.0f, 13.0f);
        *mix = std::fabs(std::fmod(y + 26.0f, 6.5f) - 3.25f) < 0.7f ? 0.6f : 0.0f;
        return e;
    }
    case 11: {                                                               // heart
        const float lx = std::fabs(x) - 4.0f;
        const float top = ell(lx, y + 3.0f, 5.5f, 5.5f);
        const float bottom = 1.0f - (std::fabs(x) / 9.0f + (y + 0.0f) / 10.0f);
        if (y < -3.0f) return top;
        // Nothing below the tip (y 10): the cell's bottom rows stay clear.
        return y < 10.0f ? std::min(bottom, 1.0f - std::fabs(x) / 9.5f) : -1.0f;
    }
    default: {                                                               // spiky
        const float a = std::atan2(y, x);
        const float r = std::sqrt(x * x + y * y);
        const float e = 1.0f - r / (7.0f + 2.0f * std::pow(std::fabs(std::cos(a * 4.0f)), 6.0f));
        return e;
    }
    }
}

void PaintSeed(Atlas& atlas, int col, int row)
{
    const SeedPalette& p = kSeedZones[row];
    const int ox = col * 32, oy = row * 32;
    atlas.Paint(ox, oy, 32, 32,
                [&](float x, float y) {
                    float mix;
                    return SeedShape(col, x - 16.0f, y - 16.0f, &mix) > 0.0f ? 1.0f : 0.0f;
                },
                [&](float x, float y, float* out) {
                    float mix;
                    const float px = x - 16.0f, py = y - 16.0f;
                    const float inside = SeedShape(col, px, py, &mix);
                    // Light from the top left, a dark rim and a small highlight.
                    float shade = 0.75f + 0.35f * std::clamp(-(px + py) / 20.0f, -1.0f, 1.0f);
                    shade *= 0.55f + 0.45f * std::clamp(inside * 4.0f, 0.0f, 1.0f);
                    const float hx = px + 4.0f, hy = py + 5.0f;
                    const float hl = std::exp(-(hx * hx + hy * hy) / 6.0f) * 0.35f;
                    const float n = 0.06f * (Noise(x * 0.5f, y * 0.5f, static_cast<uint32_t>(row * 13 + col), 1 << 20) - 0.5f);
                    const float r = p.r + (p.r2 - p.r) * mix, g = p.g + (p.g2 - p.g) * mix, b = p.b + (p.b2 - p.b) * mix;
                    out[0] = r * shade + hl + n;
                    out[1] = g * shade + hl + n;
                    out[2] = b * shade + hl + n;
                });
}

} // namespace

VG_DATAGEN(plants)
{
    bool ok = true;

    Atlas bark(18 * 32, 64);
    for (int set = 0; set < 6; ++set) {
        for (int var = 0; var < 3; ++var) {
            const int ox = (set * 3 + var) * 32;
            bark.Paint(ox, 0, 32, 64,
                       [](float x, float) {
                           // Full in the middle, soft over the outer pixel and a half.
                           const float e = std::min(x, 32.0f - x);
                           return std::clamp((e - 0.5f) / 1.5f, 0.0f, 1.0f);
                       },
                       [set, var](float x, float y, float* out) { Grey(BarkShade(set, var, x, y), out); });
        }
    }

    Atlas leaves(9 * 16, 32);
    for (int s = 0; s < 9; ++s)
        leaves.Paint(s * 16, 0, 16, 32, [s](float x, float y) { return LeafCover(s, x, y); },
                     [s](float x, float y, float* out) { LeafColour(s, x, y, out); });

    Atlas petals(9 * 16, 32);
    for (int s = 0; s < 9; ++s)
        petals.Paint(s * 16, 0, 16, 32, [s](float x, float y) { return PetalCover(s, x, y); },
                     [](float x, float y, float* out) { PetalColour(x, y, out); });

    Atlas centers(6 * 16, 16);
    for (int s = 0; s < 6; ++s)
        centers.Paint(s * 16, 0, 16, 16, [s](float x, float y) { return CenterCover(s, x, y); },
                      [s](float x, float y, float* out) { CenterColour(s, x, y, out); });

    Atlas parts(kPartsW, kPartsH);
    parts.Place(bark, kBarkY);
    parts.Place(leaves, kLeavesY);
    parts.Place(petals, kPetalsY);
    parts.Place(centers, kCentersY);
    ok = ctx.WritePNG("data/textures/plant_parts.png", parts.w, parts.h, parts.px.data()) && ok;

    Atlas seeds(13 * 32, 7 * 32);
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 13; ++col) PaintSeed(seeds, col, row);
    ok = ctx.WritePNG("data/textures/seeds.png", seeds.w, seeds.h, seeds.px.data()) && ok;
    return ok;
}
