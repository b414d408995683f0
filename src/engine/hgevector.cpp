/*
 * Normalize and Rotate change the vector in place and return it for chaining, while Angle works on
 * copies and leaves both operands unchanged.
 */
#include "hgevector.h"

float hgeVector::Angle(const hgeVector* v) const
{
    if (v) {
        hgeVector s = *this, t = *v;
        s.Normalize();
        t.Normalize();
        float d = s.Dot(t);
        // Rounding can push the product slightly past 1, where acos would return NaN.
        if (d > 1.0f) d = 1.0f;
        if (d < -1.0f) d = -1.0f;
        return std::acos(d);
    }
    return std::atan2(y, x);
}

hgeVector* hgeVector::Normalize()
{
    float l = Length();
    if (l > 0.0f) {
        x /= l;
        y /= l;
    }
    return this;
}

hgeVector* hgeVector::Rotate(float a)
{
    float c = std::cos(a), s = std::sin(a);
    float nx = x * c - y * s;
    float ny = x * s + y * c;
    x = nx;
    y = ny;
    return this;
}
