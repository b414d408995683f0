// The still layers of the frames on the screen drawn once: once a scene's
// still pictures have settled, the frames are drawn through one picture of
// them, and every frame still gives the pixels of the same drawing done
// from scratch into a target, with moving pictures passing under and over
// still ones, and after each thing that makes that picture void (a still
// picture moving, its texture's pixels changing, a target it shows drawn
// anew, the filtering changing, the device losing its pictures).
#include "StillLayers.h"
#include "Engine.h"
#include "HeadlessEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

std::vector<DWORD> Noise(int w, int h, uint32_t seed, bool opaque)
{
    std::vector<DWORD> px(size_t(w) * h);
    for (DWORD& p : px) {
        seed = seed * 1664525u + 1013904223u;
        p = (opaque ? 0xFF000000u : (seed & 0xFF000000u)) | (seed >> 7 & 0xFFFFFF);
    }
    return px;
}

// A scene as a game draws it: a landscape, clouds drifting behind a tree,
// rays over it, a panel of small pictures and a clipped clear over all of
// them, the pointer last. Everything but the clouds, the rays and the
// pointer stays where it is.
struct Scene {
    HTEXTURE land = 0, cloud = 0, tree = 0, ray = 0, button = 0, shown = 0;
    HTARGET thumbnail = 0;
    float treeX = 350;
    float landX = 0; // the landscape's drift
    int frame = 0;

    void Draw(HGE* e) const
    {
        const float t = float(frame);
        e->Gfx_Clear(0xFF112233);
        hgeQuad q = MakeQuad(landX, 0, landX + 800, 600, land, BLEND_DEFAULT, 0xFFFFFFFF);
        e->Gfx_RenderQuad(&q);
        for (int i = 0; i < 3; i++) {
            hgeQuad c = MakeQuad(0, 0, 160, 70, cloud, BLEND_DEFAULT, 0xFFFFFFFF);
            const float cx = 120 + 230 * float(i) + 1.37f * t, cy = 90 + 40 * float(i),
                        turn = 0.1f * float(i) - 0.002f * t;
            for (hgeVertex& v : c.v) {
                const float x = v.x - 80, y = v.y - 35;
                v.x = cx + x * std::cos(turn) - y * std::sin(turn);
                v.y = cy + x * std::sin(turn) + y * std::cos(turn);
            }
            c.v[2].col = c.v[3].col = 0xFF8070A0;
            e->Gfx_RenderQuad(&c);
        }
        q = MakeQuad(treeX, 40, treeX + 300, 340, tree, BLEND_DEFAULT, 0xFFFFFFFF);
        e->Gfx_RenderQuad(&q);
        q = MakeQuad(200 + 2.1f * t, 200, 520 + 2.1f * t, 232, ray, BLEND_COLORMUL | BLEND_ALPHAADD, 0xA0FFE0A0);
        e->Gfx_RenderQuad(&q);
        for (int i = 0; i < 4; i++) {
            q = MakeQuad(40, 150 + 60 * float(i), 250, 196 + 60 * float(i), button, BLEND_DEFAULT, 0xFFFFFFFF);
            e->Gfx_RenderQuad(&q);
        }
        q = MakeQuad(300, 400, 364, 464, button, BLEND_COLORADD | BLEND_ALPHABLEND, 0xC0402010);
        e->Gfx_RenderQuad(&q);
        q = MakeQuad(600, 420, 664, 484, shown, BLEND_DEFAULT, 0xFFFFFFFF);
        e->Gfx_RenderQuad(&q);
        e->Gfx_SetClipping(0, 560, 800, 40);
        e->Gfx_Clear(0xFF445566);
        q = MakeQuad(20, 550, 780, 600, button, BLEND_DEFAULT, 0xFFFFFFFF);
        e->Gfx_RenderQuad(&q);
        e->Gfx_SetClipping();
        q = MakeQuad(400 + 0.5f * t, 300, 416 + 0.5f * t, 316, button, BLEND_DEFAULT, 0xFFFFFFFF);
        e->Gfx_RenderQuad(&q);
    }
};

class StillLayers : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(eng.Ok()) << eng->System_GetErrorMessage();
        std::vector<DWORD> tree = Noise(64, 64, 5, false);
        for (size_t i = 0; i < size_t(64 * 32); i++)
            tree[i] |= 0xFF000000u; // the crown: opaque
        s.land = eng.MakeTexture(256, 256, Noise(256, 256, 3, true));
        s.cloud = eng.MakeTexture(64, 32, Noise(64, 32, 7, false));
        s.tree = eng.MakeTexture(64, 64, tree);
        s.ray = eng.MakeTexture(64, 8, Noise(64, 8, 9, false));
        s.button = eng.MakeTexture(32, 32, Noise(32, 32, 11, false));
        s.thumbnail = eng->Target_Create(32, 32, false);
        s.shown = eng->Target_GetTexture(s.thumbnail);
        Paint(0xFF30A050);
        target = eng->Target_Create(800, 600, false);
        ASSERT_NE(target, 0u);
    }
    void TearDown() override
    {
        eng->Target_Free(target);
        eng->Target_Free(s.thumbnail);
        for (HTEXTURE t : {s.land, s.cloud, s.tree, s.ray, s.button})
            eng->Texture_Free(t);
    }

    void Paint(DWORD colour)
    {
        ASSERT_TRUE(eng->Gfx_BeginScene(s.thumbnail));
        eng->Gfx_Clear(colour);
        eng->Gfx_EndScene();
    }

    // The next frame on the screen.
    void Frame()
    {
        s.frame++;
        ASSERT_TRUE(eng->Gfx_BeginScene());
        s.Draw(eng.Get());
        eng->Gfx_EndScene();
    }

    // The frame on the screen, as the screen's picture and as the window
    // shows it, against the same drawing into a target: the pixels that
    // differ by more than the rounding of colours where the still layers are
    // cut, and the first of them.
    std::string Differences()
    {
        std::vector<DWORD> window(800 * 600), screen(800 * 600), drawn(800 * 600);
        SDL_Renderer* r = CEngine::Instance()->Renderer();
        SDL_Texture* before = SDL_GetRenderTarget(r);
        SDL_SetRenderTarget(r, nullptr);
        const bool windowRead = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, window.data(), 800 * 4) == 0;
        SDL_SetRenderTarget(r, before);
        if (!eng->Gfx_BeginScene(target))
            return "not drawn";
        s.Draw(eng.Get());
        eng->Gfx_EndScene();
        if (!windowRead || !eng->Gfx_ReadPixels(0, 0, 0, 800, 600, screen.data()) ||
            !eng->Gfx_ReadPixels(target, 0, 0, 800, 600, drawn.data()))
            return "not read";
        for (const auto* shown : {&screen, &window}) {
            int differ = 0, first = -1;
            for (size_t i = 0; i < drawn.size(); i++)
                if (!ColorNear((*shown)[i], drawn[i], 2, true) && differ++ == 0)
                    first = int(i);
            if (differ > 0)
                return std::string(shown == &window ? "the window: " : "the screen: ") + std::to_string(differ) +
                       " pixels, the first at (" + std::to_string(first % 800) + ", " + std::to_string(first / 800) +
                       "): " + ColorText((*shown)[size_t(first)]) + " against " + ColorText(drawn[size_t(first)]);
        }
        return "";
    }
    const CStillLayers& Stills() const { return CEngine::Instance()->StillLayers(); }

    // Frames until the still layers have settled and are drawn through their picture.
    void Settle()
    {
        for (int i = 0; i <= CStillLayers::kSettleFrames + 2; i++)
            Frame();
    }

    HeadlessEngine eng;
    Scene s;
    HTARGET target = 0;
};

TEST_F(StillLayers, SettledFramesAreDrawnThroughOnePictureWithTheSamePixels)
{
    Frame();
    EXPECT_FALSE(Stills().Used()) << "nothing has settled yet";
    EXPECT_FALSE(Stills().Copied());
    EXPECT_EQ(Differences(), "");
    // Mesa's GL renderers copy the picture onto the window by a framebuffer
    // blit; without it the picture is drawn as a quad.
    for (const bool blit : {true, false}) {
        SCOPED_TRACE(blit ? "copied by GL" : "drawn as a picture");
        CEngine::Instance()->UsePictureBlit(blit);
        Frame();
        Settle();
        EXPECT_TRUE(Stills().Used());
        EXPECT_EQ(Stills().Copied(), blit);
        const int bakes = Stills().Bakes();
        EXPECT_GE(bakes, 1);
        for (int i = 0; i < 60; i++) {
            Frame();
            EXPECT_EQ(Stills().Copied(), blit) << "frame " << s.frame;
            EXPECT_EQ(Differences(), "") << "frame " << s.frame;
        }
        EXPECT_TRUE(Stills().Used());
        EXPECT_EQ(Stills().Bakes(), bakes) << "the picture is made once while nothing still changes";
    }
    CEngine::Instance()->UsePictureBlit(true);
}

TEST_F(StillLayers, WhatVoidsThePictureIsDrawnAnewAtOnce)
{
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"a still picture moves a pixel", [&] { s.treeX += 1; }},
        {"a still picture's texture changes",
         [&] {
             DWORD* px = eng->Texture_Lock(s.tree, false);
             ASSERT_NE(px, nullptr);
             for (int i = 0; i < 64 * 64; i += 3)
                 px[i] = 0xFF0000FF;
             eng->Texture_Unlock(s.tree);
         }},
        {"a target a still picture shows is drawn anew", [&] { Paint(0xFFA03050); }},
        {"the filtering changes", [&] { eng->System_SetStateBool(HGE_TEXTUREFILTER, false); }},
        {"the device loses its pictures",
         [&] {
             eng->Gfx_SimulateDeviceLoss();
             Paint(0xFF5030A0);
         }},
    };
    Settle();
    ASSERT_TRUE(Stills().Used());
    for (const auto& c : changes) {
        c.change();
        Frame();
        EXPECT_EQ(Differences(), "") << c.what << ": the next frame";
        Settle();
        EXPECT_TRUE(Stills().Used()) << c.what;
        EXPECT_EQ(Differences(), "") << c.what << ": settled again";
    }
    eng->System_SetStateBool(HGE_TEXTUREFILTER, true);
}

TEST_F(StillLayers, AFrameThatMovesAllOverIsDrawnAsItIs)
{
    // The landscape under everything drifts: all the still pictures would
    // be drawn again where it shows through them.
    for (int i = 0; i <= CStillLayers::kSettleFrames + 5; i++) {
        s.landX = -0.25f * float(i);
        Frame();
    }
    EXPECT_FALSE(Stills().Used());
    EXPECT_EQ(Differences(), "");
}

} // namespace
