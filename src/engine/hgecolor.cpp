/*
 * Converts colours between packed ARGB and floats, directly for RGB and through a hue wheel of six
 * sectors for HSV. Both packers send every channel through ToByte, which clamps first, so sums or
 * differences outside 0..1 can be packed without calling Clamp.
 */
#include "hgecolor.h"

#include <cmath>

namespace {

float Clamp01(float x)
{
    if (!(x > 0.0f)) return 0.0f; // also catches NaN
    if (x > 1.0f) return 1.0f;
    return x;
}

// Truncation, with a thousandth of a step of slack so that a value that
// went through the HSV conversion and back lands on the byte it came from.
DWORD ToByte(float x)
{
    return DWORD(Clamp01(x) * 255.0f + 0.001f);
}

} // namespace

void hgeColorRGB::Clamp()
{
    r = Clamp01(r);
    g = Clamp01(g);
    b = Clamp01(b);
    a = Clamp01(a);
}

void hgeColorRGB::SetHWColor(DWORD col)
{
    a = float(GETA(col)) / 255.0f;
    r = float(GETR(col)) / 255.0f;
    g = float(GETG(col)) / 255.0f;
    b = float(GETB(col)) / 255.0f;
}

DWORD hgeColorRGB::GetHWColor() const
{
    return (ToByte(a) << 24) | (ToByte(r) << 16) | (ToByte(g) << 8) | ToByte(b);
}

void hgeColorHSV::Clamp()
{
    // Hue is cut off here, not wrapped: 1.25 becomes 1, while GetHWColor would take it as 0.25.
    h = Clamp01(h);
    s = Clamp01(s);
    v = Clamp01(v);
    a = Clamp01(a);
}

void hgeColorHSV::SetHWColor(DWORD col)
{
    a = float(GETA(col)) / 255.0f;
    float r = float(GETR(col)) / 255.0f;
    float g = float(GETG(col)) / 255.0f;
    float b = float(GETB(col)) / 255.0f;

    float maxv = r > g ? (r > b ? r : b) : (g > b ? g : b);
    float minv = r < g ? (r < b ? r : b) : (g < b ? g : b);
    float delta = maxv - minv;

    v = maxv;
    // Greys have no hue. Returning here also keeps black, whose maxv is 0, out of the division
    // below.
    if (delta <= 0.0f) {
        h = 0;
        s = 0;
        return;
    }
    s = delta / maxv;
    float hh;
    if (r == maxv) hh = (g - b) / delta;
    else if (g == maxv) hh = 2.0f + (b - r) / delta;
    else hh = 4.0f + (r - g) / delta;
    hh /= 6.0f;
    // Hues just below red come out negative: magenta (1, 0, 1) gives -1 / 6, which wraps to about
    // 0.833.
    if (hh < 0.0f) hh += 1.0f;
    if (hh >= 1.0f) hh -= 1.0f;
    h = hh;
}

DWORD hgeColorHSV::GetHWColor() const
{
    float sv = Clamp01(s), vv = Clamp01(v);
    float r, g, b;
    if (sv <= 0.0f) {
        r = g = b = vv;
    } else {
        float hh = h - std::floor(h); // wrap round the wheel
        hh *= 6.0f;
        // A tiny negative hue can round up to exactly 1 after the wrap, giving 6; without this
        // reset, red would land in the default case as magenta.
        if (hh >= 6.0f) hh = 0.0f;
        int i = int(hh);
        float f = hh - float(i);
        float p = vv * (1.0f - sv);
        float q = vv * (1.0f - sv * f);
        float t = vv * (1.0f - sv * (1.0f - f));
        switch (i) {
        case 0: r = vv; g = t; b = p; break;
        case 1: r = q; g = vv; b = p; break;
        case 2: r = p; g = vv; b = t; break;
        case 3: r = p; g = q; b = vv; break;
        case 4: r = t; g = p; b = vv; break;
        default: r = vv; g = p; b = q; break;
        }
    }
    return (ToByte(a) << 24) | (ToByte(r) << 16) | (ToByte(g) << 8) | ToByte(b);
}
