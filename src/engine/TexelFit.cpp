// CTexelFit: bands of the rectangle, each covered by the octagon that holds
// the reach of its texels with some alpha.
#include "TexelFit.h"

#include <algorithm>
#include <cmath>

namespace {

// A cover that keeps more of the rectangle than this is not worth its
// triangles.
constexpr float kMostCovered = 0.85f;
constexpr int kMostBands = 4;

struct Line {
    float a, b, c; // a s + b t + c >= 0 inside
};

CTexelFit::Piece Clip(const CTexelFit::Piece& in, const Line& l)
{
    CTexelFit::Piece out;
    const size_t n = in.size();
    for (size_t i = 0; i < n; i++) {
        const CTexelFit::Point& p = in[i];
        const CTexelFit::Point& q = in[(i + 1) % n];
        const float dp = l.a * p.s + l.b * p.t + l.c, dq = l.a * q.s + l.b * q.t + l.c;
        if (dp >= 0)
            out.push_back(p);
        if ((dp >= 0) != (dq >= 0)) {
            const float k = dp / (dp - dq);
            out.push_back({p.s + (q.s - p.s) * k, p.t + (q.t - p.t) * k});
        }
    }
    return out;
}

float Area(const CTexelFit::Piece& p)
{
    float a = 0;
    for (size_t i = 0; i < p.size(); i++) {
        const CTexelFit::Point &u = p[i], &v = p[(i + 1) % p.size()];
        a += u.s * v.t - v.s * u.t;
    }
    return std::fabs(a) / 2;
}

// Points on the rectangle's edges exactly on them, so that a piece meets
// the quad's own edges where they are.
float Snap(float v)
{
    if (std::fabs(v) < 1e-5f)
        return 0.0f;
    if (std::fabs(v - 1.0f) < 1e-5f)
        return 1.0f;
    return v;
}

// Drops points that repeat their neighbour; a piece left with fewer than
// three points or no area is no piece.
bool Tidy(CTexelFit::Piece& p)
{
    for (CTexelFit::Point& q : p)
        q.s = Snap(q.s), q.t = Snap(q.t);
    CTexelFit::Piece out;
    for (const CTexelFit::Point& q : p)
        if (out.empty() || std::fabs(q.s - out.back().s) > 1e-6f || std::fabs(q.t - out.back().t) > 1e-6f)
            out.push_back(q);
    while (out.size() > 1 && std::fabs(out.front().s - out.back().s) <= 1e-6f &&
           std::fabs(out.front().t - out.back().t) <= 1e-6f)
        out.pop_back();
    p = std::move(out);
    return p.size() >= 3 && Area(p) > 1e-9f;
}

// The extent of the texels with some alpha in each row of the rectangle and
// the row above and below it, in the rectangle's texels (-1 to w).
struct Rows {
    int first = 0;                // the row of entry 0 (-1)
    std::vector<int> left, right; // right < left: none in the row
};

} // namespace

CTexelFit CTexelFit::Build(const uint32_t* pixels, int texW, int texH, int x, int y, int w, int h)
{
    CTexelFit fit;
    if (!pixels || texW <= 0 || texH <= 0 || w <= 0 || h <= 0)
        return fit;
    Rows rows;
    rows.first = -1;
    rows.left.assign(size_t(h) + 2, 0);
    rows.right.assign(size_t(h) + 2, -2);
    int top = h + 1, bottom = -2;
    for (int j = -1; j <= h; j++) {
        const int ty = std::clamp(y + j, 0, texH - 1);
        const uint32_t* row = pixels + size_t(ty) * size_t(texW);
        int l = w + 1, r = -2;
        for (int i = -1; i <= w; i++) {
            const int tx = std::clamp(x + i, 0, texW - 1);
            if ((row[tx] >> 24) == 0)
                continue;
            l = std::min(l, i);
            r = i;
        }
        if (r < l)
            continue;
        rows.left[size_t(j + 1)] = l;
        rows.right[size_t(j + 1)] = r;
        top = std::min(top, j);
        bottom = j;
    }
    if (bottom < top) {
        // Nothing the rectangle shows has any alpha: it draws nothing.
        fit.m_bEmpty = true;
        return fit;
    }
    // The reach of the texels, in texels of the rectangle: a texel i reaches
    // from i - 0.5 to i + 1.5.
    const float y0 = std::max(0.0f, float(top) - 0.5f), y1 = std::min(float(h), float(bottom) + 1.5f);
    const float fw = float(w), fh = float(h);

    // The octagons of nb bands from y0 to y1, in texels.
    auto bands = [&](int nb, std::vector<Piece>& out) {
        out.clear();
        for (int b = 0; b < nb; b++) {
            const float ya = y0 + (y1 - y0) * float(b) / float(nb), yb = y0 + (y1 - y0) * float(b + 1) / float(nb);
            float xmin = 1e9f, xmax = -1e9f, tmin = 1e9f, tmax = -1e9f;
            float pmin = 1e9f, pmax = -1e9f, qmin = 1e9f, qmax = -1e9f; // x + y, x - y
            for (int j = top; j <= bottom; j++) {
                const int l = rows.left[size_t(j + 1)], r = rows.right[size_t(j + 1)];
                if (r < l)
                    continue;
                const float ra = std::max(ya, float(j) - 0.5f), rb = std::min(yb, float(j) + 1.5f);
                if (!(rb > ra))
                    continue;
                const float xa = std::max(0.0f, float(l) - 0.5f), xb = std::min(fw, float(r) + 1.5f);
                if (!(xb > xa))
                    continue;
                xmin = std::min(xmin, xa), xmax = std::max(xmax, xb);
                tmin = std::min(tmin, ra), tmax = std::max(tmax, rb);
                pmin = std::min(pmin, xa + ra), pmax = std::max(pmax, xb + rb);
                qmin = std::min(qmin, xa - rb), qmax = std::max(qmax, xb - ra);
            }
            if (!(xmax > xmin) || !(tmax > tmin))
                continue;
            Piece p{{xmin, tmin}, {xmax, tmin}, {xmax, tmax}, {xmin, tmax}};
            for (const Line& l : {Line{1, 1, -pmin}, Line{-1, -1, pmax}, Line{1, -1, -qmin}, Line{-1, 1, qmax}})
                p = Clip(p, l);
            for (Point& q : p)
                q.s /= fw, q.t /= fh;
            if (Tidy(p))
                out.push_back(std::move(p));
        }
    };
    // The tightest box, then octagons of one band and of more.
    const Line sides[2][2] = {{{1, -1, 0}, {-1, 1, 0}}, {{-1, -1, 1}, {1, 1, -1}}};
    auto add = [&](std::vector<Piece> pieces) {
        Cover c;
        c.covered = 0;
        for (const Piece& p : pieces)
            c.covered += Area(p), c.triangles += int(p.size()) - 2;
        if (pieces.empty() || c.covered > kMostCovered)
            return;
        if (!fit.m_Covers.empty() && fit.m_Covers.back().covered - c.covered < 0.02f)
            return;
        for (int d = 0; d < 2; d++) {
            int triangles = 0;
            for (int side = 0; side < 2; side++)
                for (const Piece& p : pieces) {
                    Piece q = Clip(p, sides[d][side]);
                    if (!Tidy(q))
                        continue;
                    triangles += int(q.size()) - 2;
                    c.split[d][side].push_back(std::move(q));
                }
            c.splitTriangles = std::max(c.splitTriangles, triangles);
        }
        c.pieces = std::move(pieces);
        fit.m_Covers.push_back(std::move(c));
    };
    {
        float xa = 1e9f, xb = -1e9f;
        for (int j = top; j <= bottom; j++)
            if (rows.right[size_t(j + 1)] >= rows.left[size_t(j + 1)]) {
                xa = std::min(xa, float(rows.left[size_t(j + 1)]) - 0.5f);
                xb = std::max(xb, float(rows.right[size_t(j + 1)]) + 1.5f);
            }
        xa = std::max(0.0f, xa) / fw, xb = std::min(fw, xb) / fw;
        Piece box{{xa, y0 / fh}, {xb, y0 / fh}, {xb, y1 / fh}, {xa, y1 / fh}};
        if (Tidy(box))
            add({box});
    }
    {
        // The whole rectangle cut by the diagonals of the texels' reach
        // alone: for a picture round its middle (a spark, a star) that is a
        // diamond, two triangles as the quad is, over half of it.
        float pmin = 1e9f, pmax = -1e9f, qmin = 1e9f, qmax = -1e9f; // x + y, x - y
        for (int j = top; j <= bottom; j++) {
            const int l = rows.left[size_t(j + 1)], r = rows.right[size_t(j + 1)];
            if (r < l)
                continue;
            const float ra = std::max(0.0f, float(j) - 0.5f), rb = std::min(fh, float(j) + 1.5f);
            const float xa = std::max(0.0f, float(l) - 0.5f), xb = std::min(fw, float(r) + 1.5f);
            if (!(rb > ra) || !(xb > xa))
                continue;
            pmin = std::min(pmin, xa + ra), pmax = std::max(pmax, xb + rb);
            qmin = std::min(qmin, xa - rb), qmax = std::max(qmax, xb - ra);
        }
        Piece cut{{0, 0}, {fw, 0}, {fw, fh}, {0, fh}};
        for (const Line& l : {Line{1, 1, -pmin}, Line{-1, -1, pmax}, Line{1, -1, -qmin}, Line{-1, 1, qmax}})
            cut = Clip(cut, l);
        for (Point& q : cut)
            q.s /= fw, q.t /= fh;
        if (Tidy(cut) && cut.size() <= 4)
            add({cut});
    }
    std::vector<Piece> pieces;
    const int most = std::clamp(int((y1 - y0) / 4.0f), 1, kMostBands);
    for (int nb = 1; nb <= most; nb++) {
        bands(nb, pieces);
        add(pieces);
    }
    return fit;
}
