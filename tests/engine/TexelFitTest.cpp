// A sprite drawn through the fit of its texels: the pieces reach every point
// a texel with some alpha can colour under linear filtering, they leave out
// what only transparent texels reach, and a quad drawn through them gives
// the pixels of the same quad drawn whole.
#include "TexelFit.h"
#include "Engine.h"
#include "HeadlessEngine.h"
#include "hge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Pixels {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    uint32_t& At(int x, int y) { return px[size_t(y) * size_t(w) + size_t(x)]; }
};

Pixels Blank(int w, int h)
{
    return Pixels{w, h, std::vector<uint32_t>(size_t(w) * size_t(h), 0x00FFFFFFu)};
}

// A soft disc of radius r at (cx, cy), its colour changing across it.
void Disc(Pixels& p, float cx, float cy, float r)
{
    for (int y = 0; y < p.h; y++)
        for (int x = 0; x < p.w; x++) {
            const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy) / r;
            if (d < 1)
                p.At(x, y) = (uint32_t(255 * (1 - d)) << 24) | (uint32_t(40 + x * 8) << 16) | 0x8020u | uint32_t(y * 9);
        }
}

// A four-pointed spark: a soft disc of radius 10 in the middle of a 32 x 32
// cell, with arms two texels wide reaching to two texels from its edges.
Pixels Spark()
{
    Pixels p = Blank(32, 32);
    Disc(p, 16, 16, 10);
    for (int i = 2; i < 30; i++)
        for (int k : {15, 16}) {
            p.At(k, i) |= 0x40000000u;
            p.At(i, k) |= 0x40000000u;
        }
    return p;
}

bool Inside(const CTexelFit::Piece& piece, float s, float t)
{
    // Convex, in either winding: the point is on one side of every edge.
    int pos = 0, neg = 0;
    for (size_t i = 0; i < piece.size(); i++) {
        const CTexelFit::Point &a = piece[i], &b = piece[(i + 1) % piece.size()];
        const float c = (b.s - a.s) * (t - a.t) - (b.t - a.t) * (s - a.s);
        pos += c > 1e-6f;
        neg += c < -1e-6f;
    }
    return pos == 0 || neg == 0;
}

bool InAny(const std::vector<CTexelFit::Piece>& pieces, float s, float t)
{
    return std::any_of(pieces.begin(), pieces.end(), [&](const CTexelFit::Piece& p) { return Inside(p, s, t); });
}

struct FitCase {
    const char* name;
    std::function<Pixels()> make;
    int x, y, w, h; // the rectangle
    bool empty;     // nothing has alpha
    bool covers;    // some cover is worth its triangles
};

} // namespace

TEST(TexelFit, PiecesReachEveryPointATexelWithAlphaColours)
{
    const FitCase cases[] = {
        {"a disc in the middle",
         [] {
             Pixels p = Blank(32, 32);
             Disc(p, 16, 16, 9);
             return p;
         },
         0, 0, 32, 32, false, true},
        {"a disc in a corner of an atlas cell",
         [] {
             Pixels p = Blank(40, 40);
             Disc(p, 12, 30, 6);
             return p;
         },
         4, 4, 32, 32, false, true},
        {"one texel of a neighbouring cell just left of the rectangle",
         [] {
             Pixels p = Blank(40, 24);
             p.At(7, 12) = 0xFF00FF00u;
             return p;
         },
         8, 0, 24, 24, false, true},
        {"a thin diagonal stroke",
         [] {
             Pixels p = Blank(32, 32);
             for (int i = 2; i < 30; i++)
                 p.At(i, i) = 0x80FFFFFFu;
             return p;
         },
         0, 0, 32, 32, false, true},
        {"a four-pointed spark", Spark, 0, 0, 32, 32, false, true},
        {"nothing but transparent texels", [] { return Blank(16, 16); }, 0, 0, 16, 16, true, false},
        {"opaque all over",
         [] {
             Pixels p = Blank(16, 16);
             std::fill(p.px.begin(), p.px.end(), 0xFF336699u);
             return p;
         },
         0, 0, 16, 16, false, false},
        {"a rectangle at the texture's edge, which clamps",
         [] {
             Pixels p = Blank(20, 20);
             p.At(19, 19) = 0xFFFFFFFFu;
             return p;
         },
         10, 10, 10, 10, false, true},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Pixels p = c.make();
        const CTexelFit fit = CTexelFit::Build(p.px.data(), p.w, p.h, c.x, c.y, c.w, c.h);
        EXPECT_EQ(fit.Empty(), c.empty);
        EXPECT_EQ(!fit.Covers().empty(), c.covers);
        for (const CTexelFit::Cover& cover : fit.Covers()) {
            EXPECT_LT(cover.covered, 0.9f);
            EXPECT_GT(cover.triangles, 0);
            // Points on a grid finer than the texels: one that a texel with
            // alpha reaches (less than a texel from its centre both ways,
            // clamped at the texture's edge) lies in the pieces, whole and
            // cut along either diagonal.
            const int steps = 6;
            int missed = 0;
            for (int gy = 0; gy < c.h * steps; gy++)
                for (int gx = 0; gx < c.w * steps; gx++) {
                    const float u = (float(gx) + 0.5f) / steps, v = (float(gy) + 0.5f) / steps;
                    bool reached = false;
                    for (int j = int(std::floor(v - 1)); j <= int(std::floor(v + 1)) && !reached; j++)
                        for (int i = int(std::floor(u - 1)); i <= int(std::floor(u + 1)) && !reached; i++) {
                            if (std::fabs(u - (float(i) + 0.5f)) >= 1 || std::fabs(v - (float(j) + 0.5f)) >= 1)
                                continue;
                            const int tx = std::clamp(c.x + i, 0, p.w - 1), ty = std::clamp(c.y + j, 0, p.h - 1);
                            reached = (p.At(tx, ty) >> 24) != 0;
                        }
                    if (!reached)
                        continue;
                    const float s = u / float(c.w), t = v / float(c.h);
                    bool in = InAny(cover.pieces, s, t);
                    for (int d = 0; d < 2; d++)
                        in = in && (InAny(cover.split[d][0], s, t) || InAny(cover.split[d][1], s, t));
                    missed += !in;
                }
            EXPECT_EQ(missed, 0) << "points a texel with alpha reaches left out, cover of " << cover.covered;
        }
    }
}

// A picture round its middle with arms along both axes is covered by a
// diamond: two triangles, as many as the quad, for half its pixels.
TEST(TexelFit, ASparkIsCoveredByADiamondOfTwoTriangles)
{
    Pixels p = Spark();
    const CTexelFit fit = CTexelFit::Build(p.px.data(), p.w, p.h, 0, 0, 32, 32);
    ASSERT_FALSE(fit.Covers().empty());
    float tightest = 1;
    for (const CTexelFit::Cover& c : fit.Covers())
        if (c.triangles == 2)
            tightest = std::min(tightest, c.covered);
    EXPECT_LE(tightest, 0.55f);
}

namespace {

struct DrawCase {
    const char* name;
    int blend;
    DWORD colours[4];
    float xy[8]; // the corners on the screen, in the quad's order
    bool flip;   // the texture mirrored left to right
};

// The quad, or the same two triangles drawn on their own, into a fresh
// target; the target's pixels.
std::vector<DWORD> DrawInto(HeadlessEngine& eng, HTEXTURE tex, const DrawCase& c, bool asTriangles)
{
    const int kSize = 128;
    HTARGET target = eng->Target_Create(kSize, kSize, false);
    std::vector<DWORD> px(size_t(kSize) * kSize, 0);
    if (!target)
        return px;
    hgeQuad q{};
    const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; i++) {
        q.v[i].x = c.xy[2 * i];
        q.v[i].y = c.xy[2 * i + 1];
        q.v[i].z = 0.5f;
        q.v[i].col = c.colours[i];
        q.v[i].tx = c.flip ? 1 - u[i] : u[i];
        q.v[i].ty = v[i];
    }
    q.tex = tex;
    q.blend = c.blend;
    eng->Gfx_BeginScene(target);
    eng->Gfx_Clear(0xFF204060);
    if (asTriangles) {
        const int tris[2][3] = {{0, 1, 2}, {0, 2, 3}};
        for (const auto& tri : tris) {
            hgeTriple t{};
            for (int i = 0; i < 3; i++)
                t.v[i] = q.v[tri[i]];
            t.tex = tex;
            t.blend = c.blend;
            eng->Gfx_RenderTriple(&t);
        }
    } else {
        eng->Gfx_RenderQuad(&q);
    }
    eng->Gfx_EndScene();
    eng->Gfx_ReadPixels(target, 0, 0, kSize, kSize, px.data());
    eng->Target_Free(target);
    return px;
}

} // namespace

TEST(TexelFit, AQuadDrawnThroughItsFitGivesThePixelsOfTheWholeQuad)
{
    HeadlessEngine eng;
    ASSERT_TRUE(eng.Ok());
    // A soft disc off the middle of a 40 x 40 texture, with a lone texel in
    // a corner: most of the texture is transparent.
    Pixels p = Blank(40, 40);
    Disc(p, 16, 22, 11);
    p.At(36, 3) = 0xC0FFE040u;
    HTEXTURE tex = eng.MakeTexture(p.w, p.h, std::vector<DWORD>(p.px.begin(), p.px.end()));
    ASSERT_NE(tex, 0u);
    const DWORD white[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    const float c30 = std::cos(0.5f), s30 = std::sin(0.5f);
    auto turned = [&](float cx, float cy, float half) {
        DrawCase d{};
        const float corners[4][2] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
        for (int i = 0; i < 4; i++) {
            d.xy[2 * i] = cx + corners[i][0] * c30 - corners[i][1] * s30;
            d.xy[2 * i + 1] = cy + corners[i][0] * s30 + corners[i][1] * c30;
        }
        return d;
    };
    std::vector<DrawCase> cases;
    auto add = [&](const char* name, int blend, const DWORD* col, DrawCase geometry, bool flip) {
        geometry.name = name;
        geometry.blend = blend;
        std::copy(col, col + 4, geometry.colours);
        geometry.flip = flip;
        cases.push_back(geometry);
    };
    add("upright at its own size, off the pixel grid", BLEND_DEFAULT, white,
        DrawCase{"", 0, {}, {10.3f, 12.6f, 50.3f, 12.6f, 50.3f, 52.6f, 10.3f, 52.6f}, false}, false);
    add("three times larger", BLEND_DEFAULT, white, DrawCase{"", 0, {}, {2, 3, 122, 3, 122, 123, 2, 123}, false},
        false);
    add("turned and larger", BLEND_DEFAULT, white, turned(64, 64, 45), false);
    add("mirrored", BLEND_DEFAULT, white, DrawCase{"", 0, {}, {4, 4, 84, 4, 84, 84, 4, 84}, false}, true);
    const DWORD fade[4] = {0xFFFF8040, 0xFFFF8040, 0x8040A0FF, 0x8040A0FF};
    add("coloured from top to bottom", BLEND_DEFAULT, fade,
        DrawCase{"", 0, {}, {8, 8, 108, 8, 108, 108, 8, 108}, false}, false);
    add("a trapezoid, as a trunk's segment", BLEND_DEFAULT, fade,
        DrawCase{"", 0, {}, {30, 10, 90, 14, 118, 120, 4, 116}, false}, false);
    const DWORD glow[4] = {0xC0FFD080, 0xC0FFD080, 0xC0FFD080, 0xC0FFD080};
    add("added, turned", BLEND_ALPHAADD | BLEND_COLORMUL, glow, turned(60, 66, 50), false);
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<DWORD> fitted = DrawInto(eng, tex, c, false), whole = DrawInto(eng, tex, c, true);
        int worst = 0, changed = 0;
        for (size_t i = 0; i < fitted.size(); i++) {
            for (int shift = 0; shift < 24; shift += 8)
                worst = std::max(worst, std::abs(int((fitted[i] >> shift) & 0xFF) - int((whole[i] >> shift) & 0xFF)));
            changed += whole[i] != 0xFF204060u;
        }
        EXPECT_GT(changed, 100) << "the quad drew something";
        EXPECT_LE(worst, 2) << "a pixel differs from the whole quad's";
        // On the screen the frame's record shows what was drawn: the
        // pieces, not the quad's four corners.
        hgeQuad q{};
        const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
        for (int i = 0; i < 4; i++)
            q.v[i] = hgeVertex{c.xy[2 * i], c.xy[2 * i + 1], 0.5f, c.colours[i], u[i], v[i]};
        q.tex = tex;
        q.blend = c.blend;
        ASSERT_TRUE(eng->Gfx_BeginScene());
        eng->Gfx_Clear(0xFF000000);
        eng->Gfx_RenderQuad(&q);
        eng->Gfx_EndScene();
        EXPECT_NE(CEngine::Instance()->ShownFrame().Vertices(), 4u) << "drawn through its fit";
    }
    eng->Texture_Free(tex);
}
