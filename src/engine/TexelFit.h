// CTexelFit: the part of a sprite's rectangle of a texture that its texels
// can colour, as a few convex pieces. A texel whose alpha is 0 adds nothing
// to a blended or added picture, and linear filtering reaches a texel from
// at most one texel away: outside the pieces every sample is of texels of
// alpha 0, so drawing a sprite through its pieces instead of its whole quad
// gives the same pixels for less rasterising. The engine keeps one for each
// sprite rectangle it draws large enough (CEngine::Texture::fits).
//
// The pieces are given in the rectangle's own coordinates, s and t from 0 to
// 1 across and down, already cut along both diagonals of the rectangle: a
// quad is drawn as two triangles split along one of them, and each piece
// must lie in one triangle so that it takes that triangle's mapping.
#pragma once

#include <cstdint>
#include <vector>

class CTexelFit {
public:
    struct Point {
        float s = 0, t = 0;
    };
    // A convex polygon of at least three points, in order round it.
    using Piece = std::vector<Point>;
    // One way of covering the rectangle: its pieces whole (for a quad that is
    // a parallelogram on the screen and in its texture, which one mapping
    // takes over all of it) and cut along each diagonal.
    struct Cover {
        float covered = 1.0f; // the share of the rectangle
        int triangles = 0, splitTriangles = 0;
        std::vector<Piece> pieces;
        // [diagonal][side]: diagonal 0 runs from (0, 0) to (1, 1), diagonal 1
        // from (1, 0) to (0, 1); side 0 holds corner (1, 0) of diagonal 0 and
        // corner (0, 0) of diagonal 1.
        std::vector<Piece> split[2][2];
    };

    // The fit of the rectangle (x, y, w, h) of a texture of texW x texH ARGB
    // pixels, row by row; texels outside the texture are its edge's, as
    // clamped sampling reads them.
    static CTexelFit Build(const uint32_t* pixels, int texW, int texH, int x, int y, int w, int h);

    // No texel the rectangle shows has any alpha: it draws nothing.
    bool Empty() const { return m_bEmpty; }
    // The ways of covering it, from the fewest triangles to the tightest;
    // none when every one keeps most of the rectangle.
    const std::vector<Cover>& Covers() const { return m_Covers; }

private:
    bool m_bEmpty = false;
    std::vector<Cover> m_Covers;
};
