// Drawing through the real engine, headless, read back from the device.
#include "HeadlessEngine.h"
#include "hgevector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {

class EngineGraphics : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(eng.Ok()) << eng->System_GetErrorMessage(); }

    // Draws into a fresh target: clear to dst, then the quad.
    DWORD DrawOne(const hgeQuad& q, DWORD dst)
    {
        HTARGET t = eng->Target_Create(16, 16, false);
        EXPECT_NE(t, 0u);
        EXPECT_TRUE(eng->Gfx_BeginScene(t));
        eng->Gfx_Clear(dst);
        eng->Gfx_RenderQuad(&q);
        eng->Gfx_EndScene();
        DWORD p = eng.Pixel(t, 8, 8);
        eng->Target_Free(t);
        return p;
    }

    HeadlessEngine eng;
};

struct BlendCase {
    const char* name;
    int blend;
    DWORD texel; // 0: no texture
    DWORD vertex;
    DWORD dst;
    DWORD expect; // rgb compared
};

TEST_F(EngineGraphics, BlendModesGiveTheExpectedColours)
{
    const BlendCase cases[] = {
        {"alpha blend", BLEND_DEFAULT, 0x80FF0000, 0xFFFFFFFF, 0xFF0000FF, 0xFF80007F},
        {"vertex colour multiplies", BLEND_DEFAULT, 0xFFFFFFFF, 0xFF00FF80, 0xFF0000FF, 0xFF00FF80},
        {"additive", BLEND_COLORMUL | BLEND_ALPHAADD, 0x80FF0000, 0xFFFFFFFF, 0xFF2000FF, 0xFFA000FF},
        {"colour-add opaque", BLEND_COLORADD | BLEND_ALPHABLEND, 0xFF400000, 0xFF204060, 0xFF0000FF, 0xFF604060},
        {"colour-add half alpha", BLEND_COLORADD | BLEND_ALPHABLEND, 0xFF400000, 0x80204060, 0xFF0000FF, 0xFF3020AF},
        {"colour-add additive", BLEND_COLORADD | BLEND_ALPHAADD, 0xFF400000, 0xFF102030, 0xFF101010, 0xFF603040},
        {"untextured", BLEND_DEFAULT, 0, 0x80FFFFFF, 0xFF000000, 0xFF808080},
    };
    for (const BlendCase& c : cases) {
        HTEXTURE tex = c.texel ? eng.MakeTexture(4, 4, std::vector<DWORD>(16, c.texel)) : 0;
        hgeQuad q = MakeQuad(0, 0, 16, 16, tex, c.blend, c.vertex);
        DWORD got = DrawOne(q, c.dst);
        EXPECT_TRUE(ColorNear(got, c.expect, 2, true)) << c.name << ": got " << ColorText(got) << ", want " << ColorText(c.expect);
        if (tex)
            eng->Texture_Free(tex);
    }
}

TEST_F(EngineGraphics, RotatedScaledTransformMovesVerticesAndResets)
{
    HTARGET t = eng->Target_Create(256, 256, false);
    ASSERT_TRUE(eng->Gfx_BeginScene(t));
    eng->Gfx_Clear(0xFF000000);
    // Local (4..8, 0..4) around (100, 100), scaled by 2 to (8..16, 0..8),
    // turned by 90 degrees the transform's way, (x, y) -> (y, -x), to
    // (0..8, -16..-8), moved to (120, 90): x 120..128, y 74..82.
    eng->Gfx_SetTransform(100, 100, 20, -10, float(M_PI / 2), 2, 2);
    hgeQuad red = MakeQuad(104, 100, 108, 104, 0, BLEND_DEFAULT, 0xFFFF0000);
    eng->Gfx_RenderQuad(&red);
    eng->Gfx_SetTransform();
    hgeQuad green = MakeQuad(0, 0, 4, 4, 0, BLEND_DEFAULT, 0xFF00FF00);
    eng->Gfx_RenderQuad(&green);
    eng->Gfx_EndScene();

    for (auto [x, y] : {std::pair{124, 78}, {121, 75}, {127, 81}})
        EXPECT_EQ(eng.Pixel(t, x, y), 0xFFFF0000u) << x << "," << y;
    for (auto [x, y] : {std::pair{119, 78}, {129, 78}, {124, 73}, {124, 83}, {116, 102}})
        EXPECT_EQ(eng.Pixel(t, x, y), 0xFF000000u) << x << "," << y;
    EXPECT_EQ(eng.Pixel(t, 2, 2), 0xFF00FF00u);
}

// Where a small red square around the local point (lx, ly) lands under a
// transform: the centre of its red pixels on an 800 x 600 target.
struct Xform {
    float x, y, dx, dy, rot, hs, vs;
};
hgeVector DrawnAt(HeadlessEngine& eng, const Xform& f, float lx, float ly)
{
    HTARGET t = eng->Target_Create(800, 600, false);
    EXPECT_TRUE(eng->Gfx_BeginScene(t));
    eng->Gfx_Clear(0xFF000000);
    eng->Gfx_SetTransform(f.x, f.y, f.dx, f.dy, f.rot, f.hs, f.vs);
    hgeQuad q = MakeQuad(lx - 3, ly - 3, lx + 3, ly + 3, 0, BLEND_DEFAULT, 0xFFFF0000);
    eng->Gfx_RenderQuad(&q);
    eng->Gfx_EndScene();
    std::vector<DWORD> px(800 * 600);
    EXPECT_TRUE(eng->Gfx_ReadPixels(t, 0, 0, 800, 600, px.data()));
    eng->Target_Free(t);
    double sx = 0, sy = 0, n = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            if (GETR(px[size_t(y) * 800 + x]) > 128) {
                sx += x + 0.5;
                sy += y + 0.5;
                ++n;
            }
    EXPECT_GT(n, 0) << "nothing drawn";
    return n > 0 ? hgeVector(float(sx / n), float(sy / n)) : hgeVector(-1, -1);
}

TEST_F(EngineGraphics, HoleTransformsMatchTheFieldCameraAndPickingInvertsThem)
{
    // The field draws in its camera transform; each hole draws its plant in a
    // transform of its own about the hole, built from the camera: shifted by
    // (scale - 1) * (hole - camera centre) + camera shift, plus, for a turned
    // camera, (that offset turned by -rotation - the offset) * scale. Without
    // a tilt of its own the hole must draw exactly where the camera does.
    const float cx = 400, cy = 300, cdx = 12, cdy = -7, crot = 0.35f, cs = 1.4f;
    const float hx = 480, hy = 350;
    hgeVector off(hx - cx, hy - cy), turned = off;
    turned.Rotate(-crot);
    const Xform camera{cx, cy, cdx, cdy, crot, cs, cs};
    const Xform hole{hx, hy, (cs - 1) * off.x + cdx + (turned.x - off.x) * cs,
                     (cs - 1) * off.y + cdy + (turned.y - off.y) * cs, crot, cs, cs};
    const float lx = hx + 20, ly = hy - 30; // a point of the plant
    const hgeVector byCamera = DrawnAt(eng, camera, lx, ly);
    const hgeVector byHole = DrawnAt(eng, hole, lx, ly);
    EXPECT_NEAR(byCamera.x, byHole.x, 0.6f);
    EXPECT_NEAR(byCamera.y, byHole.y, 0.6f);
    hgeVector want(lx - cx, ly - cy);
    want.Rotate(-crot);
    EXPECT_NEAR(byCamera.x, cx + cdx + want.x * cs, 0.6f);
    EXPECT_NEAR(byCamera.y, cy + cdy + want.y * cs, 0.6f);

    // Picking in a tilted hole: the mouse offset from the hole turned by the
    // hole's rotation and divided by its scale gives the plant's own point.
    const float tilt = 0.6f, s = 1.25f;
    const hgeVector seen = DrawnAt(eng, Xform{hx, hy, 0, 0, tilt, s, s}, lx, ly);
    hgeVector back(seen.x - hx, seen.y - hy);
    back.Rotate(tilt);
    EXPECT_NEAR(hx + back.x / s, lx, 0.6f);
    EXPECT_NEAR(hy + back.y / s, ly, 0.6f);
}

TEST_F(EngineGraphics, LinesCoverTheirPixelsAndFollowTheTransform)
{
    HTARGET t = eng->Target_Create(64, 64, false);
    ASSERT_TRUE(eng->Gfx_BeginScene(t));
    eng->Gfx_Clear(0xFF000000);
    eng->Gfx_RenderLine(10, 20, 30, 20, 0xFFFFFFFF);
    eng->Gfx_SetTransform(0, 0, 5, 5, 0, 1, 1); // a plain shift
    eng->Gfx_RenderLine(10, 30, 10, 50, 0xFF00FF00);
    eng->Gfx_EndScene();
    EXPECT_EQ(eng.Pixel(t, 15, 20), 0xFFFFFFFFu);
    EXPECT_EQ(eng.Pixel(t, 15, 19), 0xFF000000u);
    EXPECT_EQ(eng.Pixel(t, 15, 21), 0xFF000000u);
    EXPECT_EQ(eng.Pixel(t, 15, 45), 0xFF00FF00u);
    EXPECT_EQ(eng.Pixel(t, 10, 45), 0xFF000000u);
}

TEST_F(EngineGraphics, TextureLockRoundTripUsesTheTextureWidthAsStride)
{
    auto pattern = [](int x, int y) { return DWORD(ARGB(255, x * 50, y * 100, 7)); };
    HTEXTURE tex = eng->Texture_Create(5, 3);
    ASSERT_NE(tex, 0u);
    EXPECT_EQ(eng->Texture_GetWidth(tex), 5);
    EXPECT_EQ(eng->Texture_GetHeight(tex), 3);
    DWORD* p = eng->Texture_Lock(tex, false);
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(p[i], 0u) << "a new texture is transparent black";
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            p[y * 5 + x] = pattern(x, y);
    eng->Texture_Unlock(tex);

    DWORD* sub = eng->Texture_Lock(tex, true, 2, 1, 2, 2);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub[0], pattern(2, 1));
    EXPECT_EQ(sub[1], pattern(3, 1));
    EXPECT_EQ(sub[5], pattern(2, 2)) << "rows are the texture's width apart";
    eng->Texture_Unlock(tex);
    EXPECT_EQ(eng->Texture_Lock(tex, true, 4, 0, 2, 1), nullptr);
    EXPECT_EQ(eng->Texture_Lock(tex, true, -1, 0, 1, 1), nullptr);
    EXPECT_EQ(eng->Texture_Lock(tex, true, 0, 2, 5, 2), nullptr);

    // A write lock of one pixel changes only that pixel on the device.
    DWORD* one = eng->Texture_Lock(tex, false, 1, 1, 1, 1);
    ASSERT_NE(one, nullptr);
    one[0] = 0xFF00FF00;
    eng->Texture_Unlock(tex);

    HTARGET t = eng->Target_Create(5, 3, false);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            ASSERT_EQ(eng.Pixel(t, x, y), 0u) << "a new target is transparent black";
    ASSERT_TRUE(eng->Gfx_BeginScene(t));
    hgeQuad q = MakeQuad(0, 0, 5, 3, tex, BLEND_DEFAULT, 0xFFFFFFFF);
    eng->Gfx_RenderQuad(&q);
    eng->Gfx_EndScene();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            DWORD want = (x == 1 && y == 1) ? 0xFF00FF00 : pattern(x, y);
            EXPECT_TRUE(ColorNear(eng.Pixel(t, x, y), want, 1)) << x << "," << y << " " << ColorText(eng.Pixel(t, x, y));
        }

    // A target's texture locks too, with what was drawn into it.
    DWORD* tp = eng->Texture_Lock(eng->Target_GetTexture(t), true);
    ASSERT_NE(tp, nullptr);
    EXPECT_TRUE(ColorNear(tp[1 * 5 + 1], 0xFF00FF00, 1));
    eng->Texture_Unlock(eng->Target_GetTexture(t));
}

int g_restoreCalls = 0;
bool CountRestore()
{
    ++g_restoreCalls;
    return true;
}

TEST_F(EngineGraphics, DeviceLossRebuildsTexturesClearsTargetsAndCallsRestore)
{
    g_restoreCalls = 0;
    eng->System_SetStateFunc(HGE_GFXRESTOREFUNC, CountRestore);
    HTEXTURE tex = eng.MakeTexture(2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF});
    HTARGET t = eng->Target_Create(2, 2, false);
    HTEXTURE tt = eng->Target_GetTexture(t);
    auto draw = [&] {
        ASSERT_TRUE(eng->Gfx_BeginScene(t));
        hgeQuad q = MakeQuad(0, 0, 2, 2, tex, BLEND_DEFAULT, 0xFFFFFFFF);
        eng->Gfx_RenderQuad(&q);
        eng->Gfx_EndScene();
    };
    draw();
    ASSERT_EQ(eng.Pixel(t, 1, 0), 0xFF00FF00u);

    eng->Gfx_SimulateDeviceLoss();
    EXPECT_EQ(g_restoreCalls, 1);
    EXPECT_EQ(eng.Pixel(t, 1, 0), 0u) << "target contents are gone";
    EXPECT_EQ(eng->Target_GetTexture(t), tt);
    draw();
    EXPECT_EQ(eng.Pixel(t, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(eng.Pixel(t, 1, 0), 0xFF00FF00u);
    EXPECT_EQ(eng.Pixel(t, 0, 1), 0xFF0000FFu);

    // Colour-add builds its silhouette again after the loss.
    ASSERT_TRUE(eng->Gfx_BeginScene(t));
    eng->Gfx_Clear(0xFF000000);
    hgeQuad q = MakeQuad(0, 0, 2, 2, tex, BLEND_COLORADD | BLEND_ALPHABLEND, 0xFF000080);
    eng->Gfx_RenderQuad(&q);
    eng->Gfx_EndScene();
    EXPECT_TRUE(ColorNear(eng.Pixel(t, 0, 0), 0xFFFF0080, 1)) << ColorText(eng.Pixel(t, 0, 0));
}

TEST_F(EngineGraphics, TextureCoordinatesBeyondOneRepeat)
{
    eng->System_SetStateBool(HGE_TEXTUREFILTER, false);
    HTEXTURE tex = eng.MakeTexture(2, 1, {0xFFFF0000, 0xFF00FF00});
    HTARGET t = eng->Target_Create(16, 2, false);
    ASSERT_TRUE(eng->Gfx_BeginScene(t));
    eng->Gfx_Clear(0xFF000000);
    hgeQuad a = MakeQuad(0, 0, 16, 1, tex, BLEND_DEFAULT, 0xFFFFFFFF, 0, 0, 2, 1);
    hgeQuad b = MakeQuad(0, 1, 16, 2, tex, BLEND_DEFAULT, 0xFFFFFFFF, -1, 0, 1, 1);
    eng->Gfx_RenderQuad(&a);
    eng->Gfx_RenderQuad(&b);
    eng->Gfx_EndScene();
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 16; ++x) {
            DWORD want = ((x / 4) % 2 == 0) ? 0xFFFF0000 : 0xFF00FF00;
            EXPECT_EQ(eng.Pixel(t, x, row), want) << "row " << row << " x " << x;
        }
}

// Texture coordinates from data (a sprite rectangle, a plant gene) can be
// huge or not numbers at all: the quad is drawn clamped or not at all, and
// the frame always ends (at 1e17 adding 1 no longer changes a double).
TEST_F(EngineGraphics, HugeOrEndlessTextureCoordinatesNeverHang)
{
    eng->System_SetStateBool(HGE_TEXTUREFILTER, false);
    HTEXTURE tex = eng.MakeTexture(2, 1, {0xFFFF0000, 0xFF00FF00});
    const float inf = INFINITY, nan = NAN;
    struct Case {
        const char* name;
        float u0, u1;
        bool drawn;
    } cases[] = {
        {"far beyond the range of whole steps", 1e17f, 1e17f + 1e12f, true},
        {"a long run of repeats", 0.0f, 1e9f, true},
        {"from minus infinity", -inf, 1.0f, false},
        {"to infinity", 0.0f, inf, false},
        {"not a number", nan, 1.0f, false},
    };
    for (const Case& c : cases) {
        hgeQuad q = MakeQuad(0, 0, 16, 16, tex, BLEND_DEFAULT, 0xFFFFFFFF, c.u0, 0, c.u1, 1);
        DWORD p = DrawOne(q, 0xFF0000FF);
        if (c.drawn)
            EXPECT_TRUE(p == 0xFFFF0000u || p == 0xFF00FF00u) << c.name << ": " << ColorText(p);
        else
            EXPECT_EQ(p, 0xFF0000FFu) << c.name << ": " << ColorText(p);
    }
}

TEST_F(EngineGraphics, ScreenKeepsItsPictureAndScenesNest)
{
    HTARGET t = eng->Target_Create(8, 8, false);
    ASSERT_TRUE(eng->Gfx_BeginScene());
    eng->Gfx_Clear(0xFF112233);
    eng->Gfx_EndScene();

    ASSERT_TRUE(eng->Gfx_BeginScene());
    ASSERT_TRUE(eng->Gfx_BeginScene(t)); // a thumbnail drawn in the middle of a frame
    eng->Gfx_Clear(0xFF00FF00);
    eng->Gfx_EndScene();
    hgeQuad q = MakeQuad(0, 0, 10, 10, 0, BLEND_DEFAULT, 0xFFFF0000);
    eng->Gfx_RenderQuad(&q);
    eng->Gfx_EndScene();

    EXPECT_EQ(eng.Pixel(0, 5, 5), 0xFFFF0000u);
    EXPECT_EQ(eng.Pixel(0, 400, 300), 0xFF112233u) << "nothing clears the screen between frames";
    EXPECT_EQ(eng.Pixel(t, 5, 5), 0xFF00FF00u);
    EXPECT_FALSE(eng->Gfx_BeginScene(12345)) << "no such target";
}

TEST_F(EngineGraphics, ClippingLimitsDrawingAndClearing)
{
    HTARGET t = eng->Target_Create(16, 16, false);
    ASSERT_TRUE(eng->Gfx_BeginScene(t));
    eng->Gfx_Clear(0xFF000000);
    eng->Gfx_SetClipping(4, 4, 4, 4);
    hgeQuad q = MakeQuad(0, 0, 16, 16, 0, BLEND_DEFAULT, 0xFFFF0000);
    eng->Gfx_RenderQuad(&q);
    eng->Gfx_SetClipping(10, 10, 2, 2);
    eng->Gfx_Clear(0xFF0000FF);
    eng->Gfx_SetClipping();
    eng->Gfx_EndScene();
    EXPECT_EQ(eng.Pixel(t, 5, 5), 0xFFFF0000u);
    EXPECT_EQ(eng.Pixel(t, 3, 5), 0xFF000000u);
    EXPECT_EQ(eng.Pixel(t, 8, 8), 0xFF000000u);
    EXPECT_EQ(eng.Pixel(t, 11, 11), 0xFF0000FFu);
    EXPECT_EQ(eng.Pixel(t, 12, 12), 0xFF000000u);
}

TEST_F(EngineGraphics, SnapshotWritesTheLastFrameAsBmp)
{
    ASSERT_TRUE(eng->Gfx_BeginScene());
    eng->Gfx_Clear(0xFF204080);
    hgeQuad q = MakeQuad(0, 0, 1, 1, 0, BLEND_DEFAULT, 0xFFFFFFFF);
    eng->Gfx_RenderQuad(&q);
    eng->Gfx_EndScene();
    const std::string path = eng.UserDir() + "/snap.bmp";
    eng->System_Snapshot(path.c_str());
    ASSERT_TRUE(std::filesystem::exists(path));
    HTEXTURE tex = eng->Texture_Load(path.c_str());
    ASSERT_NE(tex, 0u);
    EXPECT_EQ(eng->Texture_GetWidth(tex), 800);
    EXPECT_EQ(eng->Texture_GetHeight(tex), 600);
    DWORD* p = eng->Texture_Lock(tex, true);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0], 0xFFFFFFFFu);
    EXPECT_EQ(p[1], 0xFF204080u);
    EXPECT_EQ(p[599 * 800 + 799], 0xFF204080u);
    eng->Texture_Unlock(tex);
    EXPECT_EQ(eng->Texture_Load("no/such/picture.png"), 0u);
}

TEST_F(EngineGraphics, AQuadWithAFreedTextureDrawsNothing)
{
    HTEXTURE tex = eng.MakeTexture(2, 2, std::vector<DWORD>(4, 0xFFFF0000));
    eng->Texture_Free(tex);
    HTARGET old = eng->Target_Create(4, 4, false);
    HTEXTURE oldTex = eng->Target_GetTexture(old);
    eng->Target_Free(old); // as a thumbnail cache does when the device comes back
    for (HTEXTURE gone : {tex, oldTex}) {
        hgeQuad q = MakeQuad(0, 0, 16, 16, gone, BLEND_DEFAULT, 0xFFFFFFFF);
        EXPECT_EQ(DrawOne(q, 0xFF000000), 0xFF000000u) << "no white box for a stale handle";
        q.v[1].tx = q.v[2].tx = 3; // the repeating path too
        EXPECT_EQ(DrawOne(q, 0xFF000000), 0xFF000000u);
    }
    hgeQuad plain = MakeQuad(0, 0, 16, 16, 0, BLEND_DEFAULT, 0xFFFFFFFF);
    EXPECT_EQ(DrawOne(plain, 0xFF000000), 0xFFFFFFFFu) << "no texture at all still draws the colour";
}

} // namespace
