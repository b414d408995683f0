// The program's icon; see GameIcon.h.
#include "GameIcon.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

const int kSamples = 4; // per side of a pixel

struct Sample {
    bool inside = false;
    float r = 0, g = 0, b = 0;
};

// The leaf at (fx, fy), both -1 .. 1 across the icon (y down). It lies on
// the diagonal with its stalk at the lower left and its point at the upper
// right, bent a little, widest near the stalk: a lighter and a darker half
// either side of the midrib, side veins, a dark rim.
Sample Leaf(float fx, float fy) {
    Sample s;
    const float u = (fx - fy) * 0.7071f; // along the leaf, towards the point
    const float v = (fx + fy) * 0.7071f; // across it
    const float t = (u - 0.08f) / 0.9f;  // -1 at the stalk's end of the blade, 1 at the point
    const float bend = 0.07f * (1.0f - t * t);
    const float d = v + bend; // across, from the midrib

    if (t <= -1.0f) {
        // The stalk.
        if (t > -1.36f && std::fabs(d) < 0.035f) {
            s.inside = true;
            s.r = 92, s.g = 110, s.b = 40;
        }
        return s;
    }
    if (t >= 1.0f) return s;
    const float half = 0.37f * (1.0f - t) * std::sqrt(1.0f + t); // half the blade's width here
    const float a = std::fabs(d);
    if (a >= half) return s;
    s.inside = true;

    const float edge = a / half; // 0 at the midrib, 1 at the rim
    float light = (d < 0 ? 1.0f : 0.8f) * (1.0f - 0.3f * edge * edge);
    const float rib = 0.012f + 0.02f * (1.0f - t) * 0.5f;
    // Side veins leave the midrib slanting towards the point.
    const float along = u - a * 0.9f;
    const float spacing = 0.26f;
    const float k = along / spacing - std::floor(along / spacing);
    const bool vein = edge < 0.85f && t < 0.8f && std::min(k, 1.0f - k) * spacing < 0.012f;
    if (half - a < 0.03f)
        light *= 0.62f; // the rim
    else if (a < rib)
        light *= 0.7f;
    else if (vein)
        light *= 0.84f;
    s.r = 74 * light;
    s.g = 186 * light;
    s.b = 52 * light;
    return s;
}

uint32_t Byte(float v) {
    const int n = int(v + 0.5f);
    return uint32_t(n < 0 ? 0 : n > 255 ? 255 : n);
}

} // namespace

std::vector<uint32_t> GameIcon_Draw(int size) {
    std::vector<uint32_t> pixels;
    if (size < 1) return pixels;
    pixels.resize(size_t(size) * size_t(size));
    const float half = size / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int covered = 0;
            float r = 0, g = 0, b = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float px = x + (sx + 0.5f) / kSamples, py = y + (sy + 0.5f) / kSamples;
                    const Sample s = Leaf((px - half) / half, (py - half) / half);
                    if (!s.inside) continue;
                    ++covered;
                    r += s.r;
                    g += s.g;
                    b += s.b;
                }
            }
            if (covered == 0) continue; // transparent black
            const float alpha = 255.0f * covered / (kSamples * kSamples);
            pixels[size_t(y) * size_t(size) + size_t(x)] =
                Byte(alpha) << 24 | Byte(r / covered) << 16 | Byte(g / covered) << 8 | Byte(b / covered);
        }
    }
    return pixels;
}
