// The shared drawing surface of the picture generators (see Canvas.h).
#include "Canvas.h"

#include <algorithm>
#include <cmath>

// Source-over blending with straight alpha: c's own alpha is scaled by the coverage, and the
// result is divided by the combined alpha so the stored colour is not premultiplied. Half-covered
// opaque white over opaque black gives sa 0.5 and oa 1, so each channel is 127.5 and is stored as
// 128.
void Canvas::Blend(int x, int y, uint32_t c, float a) {
    if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
    if (a > 1) a = 1;
    uint32_t& d = px[size_t(y) * size_t(w) + size_t(x)];
    float sa = float(c >> 24) / 255.0f * a;
    float da = float(d >> 24) / 255.0f;
    float oa = sa + da * (1 - sa);
    auto ch = [&](int shift) {
        float s = float((c >> shift) & 0xFF), t = float((d >> shift) & 0xFF);
        float v = oa > 0 ? (s * sa + t * da * (1 - sa)) / oa : 0;
        return uint32_t(std::clamp(v, 0.0f, 255.0f) + 0.5f);
    };
    // The channels are computed from the old d before the assignment replaces it, since ch reads d
    // by reference.
    d = (uint32_t(oa * 255 + 0.5f) << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

void Canvas::Shape(const std::function<float(float, float)>& sdf, const std::function<uint32_t(float, float)>& col,
                   int x0, int y0, int x1, int y1) {
    if (x1 < 0) x1 = w;
    if (y1 < 0) y1 = h;
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(w, x1); ++x) {
            float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
            // The distance is taken at the pixel's centre and must be in pixels: 0 on the edge
            // gives half coverage, 0.5 inside gives full, 0.5 outside gives none.
            float a = std::clamp(0.5f - sdf(fx, fy), 0.0f, 1.0f);
            if (a > 0) Blend(x, y, col(fx, fy), a);
        }
}

void Canvas::Fill(const std::function<float(float, float)>& sdf, uint32_t c, int x0, int y0, int x1, int y1) {
    Shape(sdf, [c](float, float) { return c; }, x0, y0, x1, y1);
}

void Canvas::Glow(float cx, float cy, float r, uint32_t c, float strength) {
    for (int y = std::max(0, int(cy - r)); y < std::min(h, int(cy + r) + 1); ++y)
        for (int x = std::max(0, int(cx - r)); x < std::min(w, int(cx + r) + 1); ++x) {
            float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy) / r;
            if (d < 1) Blend(x, y, c, strength * (1 - d) * (1 - d));
        }
}

uint32_t Lerp(uint32_t a, uint32_t b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    uint32_t out = 0;
    for (int s = 0; s < 32; s += 8) {
        // The clamped t keeps each sum within 0..255.5, so the truncated value never spills into
        // the next channel.
        float va = float((a >> s) & 0xFF), vb = float((b >> s) & 0xFF);
        out |= uint32_t(va + (vb - va) * t + 0.5f) << s;
    }
    return out;
}

float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }
