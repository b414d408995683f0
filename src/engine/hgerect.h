// hgeRect: an axis-aligned rectangle given by two corners. It is never
// normalised: a rectangle whose x2 lies left of x1 (a mirrored picture) keeps
// its corners, and then holds no point. Plain value type, owned by whoever
// holds it.
#pragma once

class hgeRect {
public:
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;

    hgeRect() = default;
    hgeRect(float _x1, float _y1, float _x2, float _y2) : x1(_x1), y1(_y1), x2(_x2), y2(_y2), bClean(false) {}

    // Clear makes the rectangle empty; the next Encapsulate starts it afresh.
    void Clear() { bClean = true; x1 = y1 = x2 = y2 = 0; }
    bool IsClean() const { return bClean; }
    void Set(float _x1, float _y1, float _x2, float _y2) { x1 = _x1; y1 = _y1; x2 = _x2; y2 = _y2; bClean = false; }
    // The square of half-side r around (x, y).
    void SetRadius(float x, float y, float r) { Set(x - r, y - r, x + r, y + r); }
    // Grows the rectangle so that it holds (x, y).
    void Encapsulate(float x, float y) {
        if (bClean) { Set(x, y, x, y); return; }
        if (x < x1) x1 = x;
        if (x > x2) x2 = x;
        if (y < y1) y1 = y;
        if (y > y2) y2 = y;
    }
    // Left and top edges inside, right and bottom edges outside.
    bool TestPoint(float x, float y) const { return x >= x1 && x < x2 && y >= y1 && y < y2; }
    // True when the two rectangles overlap in an area (touching edges do not count).
    bool Intersect(const hgeRect* rect) const {
        return rect && x1 < rect->x2 && rect->x1 < x2 && y1 < rect->y2 && rect->y1 < y2;
    }
    bool Intersect(const hgeRect& rect) const { return Intersect(&rect); }

private:
    bool bClean = true;
};
