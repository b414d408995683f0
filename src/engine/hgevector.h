// hgeVector: a 2D vector of floats with the usual operators. Angles are in
// radians, measured from the +x axis towards +y (clockwise on the screen,
// whose y grows downwards). Plain value type.
#pragma once

#include <cmath>

class hgeVector {
public:
    float x = 0, y = 0;

    hgeVector() = default;
    hgeVector(float _x, float _y) : x(_x), y(_y) {}

    hgeVector operator-() const { return hgeVector(-x, -y); }
    hgeVector operator-(const hgeVector& v) const { return hgeVector(x - v.x, y - v.y); }
    hgeVector operator+(const hgeVector& v) const { return hgeVector(x + v.x, y + v.y); }
    hgeVector& operator-=(const hgeVector& v) { x -= v.x; y -= v.y; return *this; }
    hgeVector& operator+=(const hgeVector& v) { x += v.x; y += v.y; return *this; }
    bool operator==(const hgeVector& v) const { return x == v.x && y == v.y; }
    bool operator!=(const hgeVector& v) const { return !(*this == v); }
    hgeVector operator/(float s) const { return hgeVector(x / s, y / s); }
    hgeVector operator*(float s) const { return hgeVector(x * s, y * s); }
    hgeVector& operator*=(float s) { x *= s; y *= s; return *this; }
    hgeVector& operator/=(float s) { x /= s; y /= s; return *this; }

    float Dot(const hgeVector* v) const { return x * v->x + y * v->y; }
    float Dot(const hgeVector& v) const { return x * v.x + y * v.y; }
    float Length() const { return std::sqrt(Dot(*this)); }
    // The angle of this vector; with another vector, the unsigned angle between the two.
    float Angle(const hgeVector* v = nullptr) const;
    void Clamp(float max) { float l = Length(); if (l > max) { *this *= max / l; } }
    // Makes the length 1; a zero vector stays zero.
    hgeVector* Normalize();
    // Turns the vector by a radians.
    hgeVector* Rotate(float a);
};

inline hgeVector operator*(float s, const hgeVector& v) { return v * s; }
inline float operator^(const hgeVector& v, const hgeVector& u) { return v.Angle(&u); }
inline float operator%(const hgeVector& v, const hgeVector& u) { return v.Dot(u); }
