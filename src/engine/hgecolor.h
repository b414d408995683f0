// hgeColorRGB and hgeColorHSV: colours as four floats in 0..1 (alpha
// included), with arithmetic for blending and conversion to and from the
// engine's packed ARGB. Packing clamps every channel to 0..1 and converts
// with truncation: byte = int(channel * 255 + 0.001), so 1.0 gives 255,
// 0.5 gives 127 and 0.999 gives 254 (the slack keeps a colour taken through
// HSV and back on its own bytes). Plain value types.
#pragma once

#include "hge.h"

class hgeColorRGB {
public:
    float r = 0, g = 0, b = 0, a = 0;

    hgeColorRGB() = default;
    hgeColorRGB(float _r, float _g, float _b, float _a) : r(_r), g(_g), b(_b), a(_a) {}
    explicit hgeColorRGB(DWORD col) { SetHWColor(col); }

    hgeColorRGB operator-(const hgeColorRGB& c) const { return hgeColorRGB(r - c.r, g - c.g, b - c.b, a - c.a); }
    hgeColorRGB operator+(const hgeColorRGB& c) const { return hgeColorRGB(r + c.r, g + c.g, b + c.b, a + c.a); }
    hgeColorRGB operator*(const hgeColorRGB& c) const { return hgeColorRGB(r * c.r, g * c.g, b * c.b, a * c.a); }
    hgeColorRGB& operator-=(const hgeColorRGB& c) { r -= c.r; g -= c.g; b -= c.b; a -= c.a; return *this; }
    hgeColorRGB& operator+=(const hgeColorRGB& c) { r += c.r; g += c.g; b += c.b; a += c.a; return *this; }
    bool operator==(const hgeColorRGB& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    bool operator!=(const hgeColorRGB& c) const { return !(*this == c); }

    hgeColorRGB operator/(float s) const { return hgeColorRGB(r / s, g / s, b / s, a / s); }
    hgeColorRGB operator*(float s) const { return hgeColorRGB(r * s, g * s, b * s, a * s); }
    hgeColorRGB& operator*=(float s) { r *= s; g *= s; b *= s; a *= s; return *this; }

    // Limits every channel to 0..1.
    void Clamp();
    void SetHWColor(DWORD col);
    DWORD GetHWColor() const;
};

inline hgeColorRGB operator*(float s, const hgeColorRGB& c) { return c * s; }

class hgeColorHSV {
public:
    float h = 0, s = 0, v = 0, a = 0; // hue 0..1 goes once round the colour wheel

    hgeColorHSV() = default;
    hgeColorHSV(float _h, float _s, float _v, float _a) : h(_h), s(_s), v(_v), a(_a) {}
    explicit hgeColorHSV(DWORD col) { SetHWColor(col); }

    hgeColorHSV operator-(const hgeColorHSV& c) const { return hgeColorHSV(h - c.h, s - c.s, v - c.v, a - c.a); }
    hgeColorHSV operator+(const hgeColorHSV& c) const { return hgeColorHSV(h + c.h, s + c.s, v + c.v, a + c.a); }
    hgeColorHSV operator*(const hgeColorHSV& c) const { return hgeColorHSV(h * c.h, s * c.s, v * c.v, a * c.a); }
    hgeColorHSV& operator-=(const hgeColorHSV& c) { h -= c.h; s -= c.s; v -= c.v; a -= c.a; return *this; }
    hgeColorHSV& operator+=(const hgeColorHSV& c) { h += c.h; s += c.s; v += c.v; a += c.a; return *this; }
    bool operator==(const hgeColorHSV& c) const { return h == c.h && s == c.s && v == c.v && a == c.a; }
    bool operator!=(const hgeColorHSV& c) const { return !(*this == c); }

    hgeColorHSV operator/(float x) const { return hgeColorHSV(h / x, s / x, v / x, a / x); }
    hgeColorHSV operator*(float x) const { return hgeColorHSV(h * x, s * x, v * x, a * x); }
    hgeColorHSV& operator*=(float x) { h *= x; s *= x; v *= x; a *= x; return *this; }

    void Clamp();
    void SetHWColor(DWORD col);
    // Hue outside 0..1 wraps round the wheel; s, v and a are clamped.
    DWORD GetHWColor() const;
};

inline hgeColorHSV operator*(float x, const hgeColorHSV& c) { return c * x; }
