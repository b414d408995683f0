// Drawing through the real engine, headless, read back from the device; the
// frames on the screen: one like the frame on screen is neither drawn nor
// presented, any change is, and pictures drawn at their own size on whole
// pixels give exactly their texels.
#include "Engine.h"
#include "HeadlessEngine.h"
#include "hgevector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>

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

uint64_t Presented() { return CEngine::Instance()->PresentedFrames(); }

// A frame of the screen as a game draws it: cleared, then one textured quad.
struct ScreenFrame {
    HTEXTURE tex = 0;
    float x = 100, y = 100, w = 64, h = 64;
    DWORD colour = 0xFFFFFFFF;
    int blend = BLEND_DEFAULT;
    bool clipped = false;

    void Draw(HGE* e) const
    {
        ASSERT_TRUE(e->Gfx_BeginScene());
        e->Gfx_Clear(0xFF203040);
        if (clipped)
            e->Gfx_SetClipping(int(x), int(y), int(w / 2), int(h));
        hgeQuad q = MakeQuad(x, y, x + w, y + h, tex, blend, colour);
        e->Gfx_RenderQuad(&q);
        e->Gfx_SetClipping();
        e->Gfx_EndScene();
    }
};

TEST_F(EngineGraphics, AFrameLikeTheOneOnScreenIsNeitherDrawnNorPresentedAndAnyChangeIs)
{
    HTEXTURE tex = eng.MakeTexture(4, 4, std::vector<DWORD>(16, 0xFFFF0000));
    ScreenFrame f;
    f.tex = tex;
    f.Draw(eng.Get());
    const uint64_t first = Presented();
    f.Draw(eng.Get());
    f.Draw(eng.Get());
    EXPECT_EQ(Presented(), first) << "the same frame twice more";
    EXPECT_EQ(eng.Pixel(0, 110, 110), 0xFFFF0000u) << "the screen still shows it";

    const struct {
        const char* what;
        std::function<void()> change;
        int px, py;  // a pixel that shows the change
        DWORD want;
    } changes[] = {
        {"moved by a pixel", [&] { f.x += 1; }, 100, 110, 0xFF203040},
        {"another colour", [&] { f.colour = 0xFF00FF00; }, 110, 110, 0xFF000000},
        {"added instead of blended", [&] { f.blend = BLEND_COLORMUL | BLEND_ALPHAADD; }, 110, 110, 0xFF203040},
        {"clipped", [&] { f.clipped = true; }, 150, 110, 0xFF203040},
        {"the texture's pixels", [&] {
             DWORD* px = eng->Texture_Lock(tex, false);
             ASSERT_NE(px, nullptr);
             for (int i = 0; i < 16; i++)
                 px[i] = 0xFF0000FF;
             eng->Texture_Unlock(tex);
         }, 110, 110, 0xFF000000},
        {"the filtering", [&] { eng->System_SetStateBool(HGE_TEXTUREFILTER, false); }, 110, 110, 0xFF000000},
        {"the window asks for its picture", [&] { eng->Gfx_SimulateDeviceLoss(); }, 110, 110, 0xFF000000},
    };
    for (const auto& c : changes) {
        c.change();
        const uint64_t before = Presented();
        f.Draw(eng.Get());
        EXPECT_EQ(Presented(), before + 1) << c.what << ": drawn and presented at once";
        const DWORD got = eng.Pixel(0, c.px, c.py);
        if (c.want == 0xFF000000) { // "anything but what it was": the blue texture or the green tint
            EXPECT_NE(got, 0xFFFF0000u) << c.what << ": " << ColorText(got);
        } else {
            EXPECT_EQ(got, c.want) << c.what << ": " << ColorText(got);
        }
        f.Draw(eng.Get());
        EXPECT_EQ(Presented(), before + 1) << c.what << ": and then still again";
    }
    eng->System_SetStateBool(HGE_TEXTUREFILTER, true);
    eng->Texture_Free(tex);
}

TEST_F(EngineGraphics, AFrameThatDrawsOverThePictureBuildsOnItAndAnEmptyOneKeepsIt)
{
    ASSERT_TRUE(eng->Gfx_BeginScene());
    eng->Gfx_Clear(0xFF000000);
    eng->Gfx_EndScene();
    int last = -1;
    for (int i = 0; i < 3; i++) {
        // The same half-transparent quad each frame, with no clear: it piles up.
        const uint64_t before = Presented();
        ASSERT_TRUE(eng->Gfx_BeginScene());
        hgeQuad q = MakeQuad(0, 0, 50, 50, 0, BLEND_DEFAULT, 0x80FFFFFF);
        eng->Gfx_RenderQuad(&q);
        eng->Gfx_EndScene();
        EXPECT_EQ(Presented(), before + 1) << "frame " << i;
        const int red = int(GETR(eng.Pixel(0, 10, 10)));
        EXPECT_GT(red, last) << "frame " << i;
        last = red;
    }
    const uint64_t before = Presented();
    ASSERT_TRUE(eng->Gfx_BeginScene());
    eng->Gfx_EndScene();
    EXPECT_EQ(Presented(), before) << "a frame that draws nothing changes nothing";
    EXPECT_EQ(int(GETR(eng.Pixel(0, 10, 10))), last);
    EXPECT_EQ(eng.Pixel(0, 400, 300), 0xFF000000u);
}

TEST_F(EngineGraphics, ThePictureOnScreenStaysReadableWhenTheTexturesItUsedChangeOrGo)
{
    HTEXTURE tex = eng.MakeTexture(4, 4, std::vector<DWORD>(16, 0xFFFF0000));
    HTARGET target = eng->Target_Create(8, 8, false);
    ASSERT_TRUE(eng->Gfx_BeginScene(target));
    eng->Gfx_Clear(0xFF00FF00);
    eng->Gfx_EndScene();
    ScreenFrame picture;
    picture.tex = tex;
    ScreenFrame thumbnail;
    thumbnail.tex = eng->Target_GetTexture(target);
    thumbnail.x = 300;
    ASSERT_TRUE(eng->Gfx_BeginScene());
    eng->Gfx_Clear(0xFF203040);
    for (const ScreenFrame* f : {&picture, &thumbnail}) {
        hgeQuad q = MakeQuad(f->x, f->y, f->x + f->w, f->y + f->h, f->tex, BLEND_DEFAULT, 0xFFFFFFFF);
        eng->Gfx_RenderQuad(&q);
    }
    eng->Gfx_EndScene();

    // After the frame: the target is drawn anew, the texture changes and goes.
    ASSERT_TRUE(eng->Gfx_BeginScene(target));
    eng->Gfx_Clear(0xFFFFFF00);
    eng->Gfx_EndScene();
    DWORD* px = eng->Texture_Lock(tex, false);
    ASSERT_NE(px, nullptr);
    px[0] = 0xFF0000FF;
    eng->Texture_Unlock(tex);
    eng->Texture_Free(tex);
    eng->Target_Free(target);
    EXPECT_EQ(eng.Pixel(0, 110, 110), 0xFFFF0000u) << "the picture on screen is the one presented";
    EXPECT_EQ(eng.Pixel(0, 310, 110), 0xFF00FF00u);
    EXPECT_EQ(eng.Pixel(0, 50, 50), 0xFF203040u);
}

// Texels that are fully opaque or fully transparent blend to exactly the
// texel or the background, so the expected picture needs no rounding rule.
std::vector<DWORD> Noise(int w, int h, uint32_t seed)
{
    std::vector<DWORD> px(size_t(w) * h);
    for (DWORD& p : px) {
        seed = seed * 1664525u + 1013904223u;
        p = ((seed >> 31) ? 0xFF000000u : 0) | (seed >> 7 & 0xFFFFFF);
    }
    return px;
}

TEST_F(EngineGraphics, PicturesAtTheirOwnSizeOnWholePixelsGiveTheirTexelsAndScaledOnesStaySmooth)
{
    const int tw = 64, th = 32;
    const std::vector<DWORD> texels = Noise(tw, th, 7);
    HTEXTURE tex = eng.MakeTexture(tw, th, texels);
    const DWORD back = 0xFF102030;
    auto texel = [&](int u, int v) { return texels[size_t(v) * tw + u]; };
    auto over = [&](DWORD t) { return (t >> 24) ? t : back; };

    // Unscaled, unrotated quads on whole pixels: the whole texture, a part
    // of it, the same mirrored, and one moved there by the transform.
    const struct {
        const char* what;
        float x, y;   // top left on the screen
        int u0, v0;   // texel at the top left
        int w, h;     // size in texels
        bool mirrored;
        bool transformed;
    } cases[] = {
        {"the whole texture", 10, 10, 0, 0, tw, th, false, false},
        {"a part of it", 100, 10, 8, 4, 40, 20, false, false},
        {"mirrored", 200, 10, 0, 0, tw, th, true, false},
        {"moved by the transform", 300, 10, 0, 0, tw, th, false, true},
    };
    ASSERT_TRUE(eng->Gfx_BeginScene());
    eng->Gfx_Clear(back);
    for (const auto& c : cases) {
        const float u0 = float(c.u0) / tw, v0 = float(c.v0) / th, u1 = float(c.u0 + c.w) / tw,
                    v1 = float(c.v0 + c.h) / th;
        const float dx = c.transformed ? 50 : 0;
        if (c.transformed)
            eng->Gfx_SetTransform(0, 0, dx, 0, 0, 1, 1);
        hgeQuad q = MakeQuad(c.x - dx, c.y, c.x - dx + c.w, c.y + c.h, tex, BLEND_DEFAULT, 0xFFFFFFFF,
                             c.mirrored ? u1 : u0, v0, c.mirrored ? u0 : u1, v1);
        eng->Gfx_RenderQuad(&q);
        eng->Gfx_SetTransform();
    }
    // Half a pixel off, and twice the size: filtered smoothly.
    hgeQuad half = MakeQuad(10.5f, 100, 10.5f + tw, 100 + th, tex, BLEND_DEFAULT, 0xFFFFFFFF);
    eng->Gfx_RenderQuad(&half);
    hgeQuad twice = MakeQuad(100, 100, 100 + 2 * tw, 100 + 2 * th, tex, BLEND_DEFAULT, 0xFFFFFFFF);
    eng->Gfx_RenderQuad(&twice);
    eng->Gfx_EndScene();

    std::vector<DWORD> screen(800 * 600);
    ASSERT_TRUE(eng->Gfx_ReadPixels(0, 0, 0, 800, 600, screen.data()));
    auto at = [&](int x, int y) { return screen[size_t(y) * 800 + x] | 0xFF000000u; };
    for (const auto& c : cases) {
        int wrong = 0;
        for (int y = 0; y < c.h; y++)
            for (int x = 0; x < c.w; x++) {
                const int u = c.mirrored ? c.u0 + c.w - 1 - x : c.u0 + x;
                if (at(int(c.x) + x, int(c.y) + y) != (over(texel(u, c.v0 + y)) | 0xFF000000u))
                    wrong++;
            }
        EXPECT_EQ(wrong, 0) << c.what << ": every pixel is its texel";
    }
    // Between two texels of different colours a smooth filter gives neither.
    int between = 0, blends = 0;
    for (int y = 1; y < th - 1; y++)
        for (int u = 1; u < tw - 1; u++) {
            const DWORD a = over(texel(u - 1, y)), b = over(texel(u, y)), got = at(10 + u, 100 + y);
            if (GETG(a) + 40 < GETG(b) || GETG(b) + 40 < GETG(a)) {
                between++;
                blends += got != (a | 0xFF000000u) && got != (b | 0xFF000000u);
            }
        }
    EXPECT_GT(between, 100);
    EXPECT_GT(blends, between * 9 / 10) << "half a pixel off: linear filtering";
    int soft = 0;
    for (int x = 101; x < 100 + 2 * tw - 1; x += 2)
        soft += at(x, 141) != at(x - 1, 141) && at(x, 141) != at(x + 1, 141);
    EXPECT_GT(soft, tw / 4) << "magnified: linear filtering";
    eng->Texture_Free(tex);
}

// A frame on the screen is recorded and drawn at its end, with what later
// layers hide left out and the opaque rows of a picture drawn unblended; into
// a target the same drawing goes straight to the device. Both give the same
// pixels: a sky, a glow, a glow that adds nothing, a clear under part of the
// hills, hills opaque below their ridge, sprites across the ridge, one that
// shows nothing and one under a clipping.
TEST_F(EngineGraphics, AFrameOnTheScreenGivesThePixelsOfTheSameDrawingIntoATarget)
{
    std::vector<DWORD> hills = Noise(800, 120, 3), glow = Noise(64, 64, 5), sprite = Noise(32, 32, 9);
    uint32_t seed = 11;
    auto someAlpha = [&](DWORD& p) {
        seed = seed * 1664525u + 1013904223u;
        p = (p & 0xFFFFFF) | (seed & 0xFF000000u);
    };
    for (size_t i = 0; i < size_t(800 * 40); i++)
        someAlpha(hills[i]); // the ridge: mostly see-through
    for (size_t i = size_t(800 * 40); i < hills.size(); i++)
        hills[i] |= 0xFF000000u; // below it: opaque
    for (DWORD& p : glow)
        someAlpha(p);
    for (DWORD& p : sprite)
        someAlpha(p);
    HTEXTURE tHills = eng.MakeTexture(800, 120, hills), tGlow = eng.MakeTexture(64, 64, glow),
             tSprite = eng.MakeTexture(32, 32, sprite);

    auto draw = [&] {
        eng->Gfx_Clear(0xFF112233);
        hgeQuad sky = MakeQuad(0, 0, 800, 400, 0, BLEND_DEFAULT, 0xFF203860);
        sky.v[2].col = sky.v[3].col = 0xFF80A0C0;
        eng->Gfx_RenderQuad(&sky);
        eng->Gfx_SetClipping(0, 380, 800, 120);
        eng->Gfx_Clear(0xFF445566);
        eng->Gfx_SetClipping();
        hgeQuad sun = MakeQuad(200, 250, 456, 506, tGlow, BLEND_ALPHAADD | BLEND_COLORMUL, 0xFFC0A080);
        eng->Gfx_RenderQuad(&sun);
        hgeQuad dark = MakeQuad(500, 300, 700, 560, tGlow, BLEND_ALPHAADD | BLEND_COLORMUL, 0xFF000000);
        eng->Gfx_RenderQuad(&dark);
        hgeQuad ridge = MakeQuad(0, 480, 800, 600, tHills, BLEND_DEFAULT, 0xFFE0D0C0);
        ridge.v[2].col = ridge.v[3].col = 0xFFA09080;
        eng->Gfx_RenderQuad(&ridge);
        hgeQuad big = MakeQuad(100, 470, 164, 534, tSprite, BLEND_DEFAULT, 0xFFFFFFFF);
        eng->Gfx_RenderQuad(&big);
        hgeQuad turned = MakeQuad(380, 500, 412, 532, tSprite, BLEND_DEFAULT, 0xC0FFFFFF);
        for (hgeVertex& v : turned.v) {
            const float x = v.x - 396, y = v.y - 516;
            v.x = 396 + x * 0.8f - y * 0.6f;
            v.y = 516 + x * 0.6f + y * 0.8f;
        }
        eng->Gfx_RenderQuad(&turned);
        hgeQuad none = MakeQuad(0, 0, 800, 600, tSprite, BLEND_DEFAULT, 0x00FFFFFF);
        eng->Gfx_RenderQuad(&none);
        eng->Gfx_SetClipping(600, 0, 100, 600);
        hgeQuad clipped = MakeQuad(580, 500, 720, 580, tSprite, BLEND_DEFAULT, 0xFFFFFFFF);
        eng->Gfx_RenderQuad(&clipped);
        eng->Gfx_SetClipping();
    };
    HTARGET target = eng->Target_Create(800, 600, false);
    ASSERT_NE(target, 0u);
    ASSERT_TRUE(eng->Gfx_BeginScene(target));
    draw();
    eng->Gfx_EndScene();
    ASSERT_TRUE(eng->Gfx_BeginScene());
    draw();
    eng->Gfx_EndScene();

    std::vector<DWORD> screen(800 * 600), drawn(800 * 600);
    ASSERT_TRUE(eng->Gfx_ReadPixels(0, 0, 0, 800, 600, screen.data()));
    ASSERT_TRUE(eng->Gfx_ReadPixels(target, 0, 0, 800, 600, drawn.data()));
    int differ = 0, first = -1;
    for (size_t i = 0; i < screen.size(); i++)
        if ((screen[i] | 0xFF000000u) != (drawn[i] | 0xFF000000u) && differ++ == 0)
            first = int(i);
    EXPECT_EQ(differ, 0) << "first at (" << first % 800 << ", " << first / 800
                         << "): " << ColorText(first < 0 ? 0 : screen[size_t(first)]) << " against "
                         << ColorText(first < 0 ? 0 : drawn[size_t(first)]);
    // The picture is what it should be: the opaque hills as their texels
    // tinted, the sun's glow brighter than the sky beside it.
    EXPECT_NE(screen[size_t(590) * 800 + 20] | 0xFF000000u, 0xFF112233u);
    EXPECT_GT(GETR(screen[size_t(380) * 800 + 328]), GETR(screen[size_t(380) * 800 + 20]));
    eng->Target_Free(target);
    for (HTEXTURE t : {tHills, tGlow, tSprite})
        eng->Texture_Free(t);
}

} // namespace
