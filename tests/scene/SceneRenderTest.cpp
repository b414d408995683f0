// The presentation helpers on the real engine, headless: particles, sprite
// groups, scene texts and text effects checked through the pixels they draw
// and the letter layout and timing they follow.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessEngine.h"
#include "PixelTest.h"
#include "SceneTestUtil.h"
#include "app/Globals.h"
#include "hgefont.h"
#include "hgeresource.h"
#include "scene/ParticleSystem.h"
#include "scene/SceneGroup.h"
#include "scene/SceneSpriteGroup.h"
#include "scene/SceneText.h"
#include "scene/TextEffect.h"
#include "scene/TextEffectWave.h"

namespace {

using namespace pixeltest;

class SceneRender : public pixeltest::PixelTest {
protected:
    void SetUp() override
    {
        PixelTest::SetUp();
        if (HasFatalFailure()) return;
        savedHge = hge;
        hge = engine->Get();
        hge->Random_Seed(5);
        font = std::make_unique<hgeFont>("data/fonts/DejaVuSans.ttf", 20);
        ASSERT_TRUE(font->IsLoaded());
    }
    void TearDown() override { hge = savedHge; }

    HGE* savedHge = nullptr;
    std::unique_ptr<hgeFont> font;
};

const char kScript[] =
    "[Sprite sprSceneTestDot]\nrect = 0,0,4,4\nhotspot = 2,2\ncolor = FF00FF00\n"
    "[Sprite sprSceneTestDot________________________]\nrect = 0,0,2,2\n";

} // namespace

TEST_F(SceneRender, ParticlesDrawAtTheirOffsetScaleAndColour)
{
    scenetest::PresetIni ini;
    hgeResourceManager res;
    res.LoadScriptText(kScript, sizeof(kScript) - 1, "scene_test.res");
    hgeResourceManager* savedRes = g_pResources;
    g_pResources = &res;

    CParticlePreset p;
    LoadParticlePreset(&p, "Scene.Test.Full");
    ASSERT_NE(p.spr, nullptr);
    EXPECT_EQ(p.spr, res.GetSprite("sprSceneTestDot"));
    LoadParticlePreset(&p, "Scene.Test.ThirtyNineCharacters.abcdefg");
    EXPECT_EQ(p.spr, res.GetSprite("sprSceneTestDot________________________")) << "the name is cut at 39 characters";
    EXPECT_EQ(p.emission, 39);

    // One still, opaque red particle of size 10 at its half life (life 10 s).
    LoadParticlePreset(&p, "Scene.Test.Full");
    p.emission = 1;
    p.lifetime = -1;
    p.fps = 0;
    p.w = p.h = 0;
    p.life_min = p.life_max = 10;
    p.speed_min = p.speed_max = 0;
    p.drift_speed_min = p.drift_speed_max = 0;
    p.size_min = p.size_max = 10;
    const float red[4] = {1, 0, 0, 1};
    for (int i = 0; i < 4; ++i) p.color_start[i] = p.color_end[i] = red[i];
    p.alpha_var = 0;

    CParticleSystem ps(p);
    ps.FireAt(100, 100);
    ps.Update(1.0f);
    ps.Stop();
    ps.Update(4.999f); // just under half its life: size 10, the 4 x 4 sprite drawn 40 x 40
    ASSERT_EQ(ps.GetParticlesAlive(), 1);
    EXPECT_NEAR(ps.GetParticle(0).size, 10, 1e-2);

    struct Case {
        float offX, offY, scale, w;
        int cx, cy, half; // expected centre and half size
    };
    // Drawn at ((offset x + x - c) s + c, (y + offset y - c) s + c), c = w / 2 on both axes.
    const Case cases[] = {
        {0, 0, 1, 0, 100, 100, 20},
        {50, 20, 1, 0, 150, 120, 20},
        {50, 0, 2, 0, 300, 200, 40},
        {50, 0, 2, 200, 200, 100, 40},
    };
    for (const Case& c : cases) {
        ps.SetRenderOffset(c.offX, c.offY);
        ps.SetRenderScale(c.scale);
        ps.GetPreset().w = c.w;
        Picture pic = Draw([&] { ps.Render(); });
        Box b = InkBox(pic);
        ASSERT_FALSE(b.Empty()) << c.cx;
        EXPECT_NEAR(b.x1, c.cx - c.half, 1) << c.cx;
        EXPECT_NEAR(b.x2 + 1, c.cx + c.half, 1) << c.cx;
        EXPECT_NEAR(b.y1, c.cy - c.half, 1) << c.cy;
        EXPECT_NEAR(b.y2 + 1, c.cy + c.half, 1) << c.cy;
        EXPECT_TRUE(ColorNear(pic.At(c.cx, c.cy), 0xFFFF0000, 2, true)) << ColorText(pic.At(c.cx, c.cy));
    }
    EXPECT_EQ(p.spr->GetColor(0), 0xFF00FF00u) << "the shared sprite gets its own colour back";

    // A disabled system, or one without a sprite, draws nothing.
    ps.SetEnabled(false);
    EXPECT_TRUE(InkBox(Draw([&] { ps.Render(); })).Empty());
    ps.SetEnabled(true);
    ps.GetPreset().spr = nullptr;
    EXPECT_TRUE(InkBox(Draw([&] { ps.Render(); })).Empty());

    g_pResources = savedRes;
}

TEST_F(SceneRender, OnlySpriteGroupsDrawTheirSpriteAndChildren)
{
    hgeSprite square(0, 0, 0, 20, 20);
    square.SetHotSpot(10, 10);
    auto makeChild = [&] {
        auto* child = new CSceneSpriteGroup(1);
        child->sprite = &square;
        child->x = 100;
        child->y = 100;
        child->color = 0xFF00FF00;
        return child;
    };
    CSceneSpriteGroup g(2);
    g.sprite = &square;
    g.x = 400;
    g.y = 300;
    g.color = 0xFF0000FF;
    g.hscale = 2; // vscale 0: the same
    g.children.push_back(makeChild());

    Picture pic = Draw([&] { g.Render(); });
    EXPECT_TRUE(ColorNear(pic.At(400, 300), 0xFF0000FF, 2, true));
    EXPECT_TRUE(ColorNear(pic.At(400, 318), 0xFF0000FF, 2, true)) << "40 x 40 with vscale taken as hscale";
    EXPECT_FALSE(pic.Ink(400, 322));
    EXPECT_TRUE(ColorNear(pic.At(100, 100), 0xFF00FF00, 2, true)) << "the child drawn after the sprite";

    g.vscale = 0.5f;
    pic = Draw([&] { g.Render(); });
    EXPECT_FALSE(pic.Ink(400, 310));
    EXPECT_TRUE(pic.Ink(415, 300));
    EXPECT_FALSE(pic.Ink(425, 300));

    g.color = 0;
    pic = Draw([&] { g.Render(); });
    EXPECT_FALSE(pic.Ink(400, 300)) << "colour 0 draws no sprite";
    EXPECT_TRUE(ColorNear(pic.At(100, 100), 0xFF00FF00, 2, true)) << "but still the children";

    CSceneGroup plain;
    plain.children.push_back(makeChild());
    EXPECT_TRUE(InkBox(Draw([&] { plain.Render(); })).Empty()) << "a plain group draws nothing";
}

TEST_F(SceneRender, SceneTextBoxedPlainLiteralAndLeavesTheFontAsItWas)
{
    CSceneText t(3);
    t.font = font.get();
    t.boxed = true;
    t.align = HGETEXT_CENTER;
    t.SetText("%s", "50%d off");
    const float w = font->GetStringWidth("50%d off");

    // A 0 x 0 box is the whole 800 x 600 screen: centred on x = 400.
    Box b = InkBox(Draw([&] { t.Render(); }));
    ASSERT_FALSE(b.Empty());
    EXPECT_NEAR(b.CentreX(), 400, 3);
    EXPECT_NEAR(b.x2 + 1 - b.x1, w, 4) << "the percent sign is drawn as it stands";
    EXPECT_LT(b.y1, 40);

    // Plain, right-aligned, red and twice the size, with its own line spacing.
    font->SetColor(0xFF808080);
    font->SetSpacing(1.25f);
    t.boxed = false;
    t.align = HGETEXT_RIGHT;
    t.x = 700;
    t.y = 200;
    t.hscale = 2;
    t.lineSpacing = 3;
    t.color = 0xFFFF0000;
    t.SetText("A\nB");
    Picture pic = Draw([&] { t.Render(); });
    b = InkBox(pic);
    ASSERT_FALSE(b.Empty());
    EXPECT_NEAR(b.x2 + 1, 700, 4);
    EXPECT_GE(b.y1, 200);
    // Two lines 2 x 3 = 6 heights apart.
    EXPECT_GT(b.y2 - b.y1, int(font->GetHeight() * 2 * 3 * 0.9f));
    bool redInk = false;
    for (int y = b.y1; y <= b.y2 && !redInk; ++y)
        for (int x = b.x1; x <= b.x2 && !redInk; ++x)
            redInk = ColorNear(pic.At(x, y), 0xFFFF0000, 8, true);
    EXPECT_TRUE(redInk);
    EXPECT_EQ(font->GetScale(), 1.0f);
    EXPECT_EQ(font->GetSpacing(), 1.25f);
    EXPECT_EQ(font->GetColor(), 0xFF808080u);
}

TEST_F(SceneRender, TextEffectLaysLettersOutCentredOnWholePixels)
{
    struct Case {
        float proportion, tracking;
    };
    for (const Case& c : {Case{1, 0}, Case{1.5f, 2}}) {
        font->SetProportion(c.proportion);
        font->SetTracking(c.tracking);
        CTextEffect fx;
        fx.SetFont(font.get());
        const char* text = "Wavy";
        fx.SetText(text);
        EXPECT_FLOAT_EQ(fx.GetTextWidth(), font->GetStringWidth(text));
        EXPECT_FLOAT_EQ(fx.GetTextHeight(), font->GetHeight());
        fx.Start();
        EXPECT_TRUE(fx.IsActive());

        const float k = font->GetScale() * c.proportion;
        float x = std::floor(0.5f - fx.GetTextWidth() / 2), prevPost = 0, prevW = 0;
        const float top = std::floor(0.5f - fx.GetTextHeight() / 2);
        for (int i = 0; i < 4; ++i) {
            const CTextLetter& l = fx.GetLetter(i);
            x += (prevPost + prevW + font->GetPreWidth(text[i]) + c.tracking) * k;
            EXPECT_TRUE(l.active);
            EXPECT_EQ(l.sprite, font->GetSprite(text[i]));
            EXPECT_FLOAT_EQ(l.x, x) << i;
            EXPECT_FLOAT_EQ(l.y, top) << i;
            EXPECT_EQ(l.baseX, l.x);
            EXPECT_EQ(l.baseY, l.y);
            EXPECT_EQ(l.scale, 1.0f);
            EXPECT_EQ(l.color.GetHWColor(), 0xFFFFFFFFu);
            prevPost = font->GetPostWidth(text[i]);
            prevW = l.sprite->GetWidth();
        }
        for (int i = 4; i < CTextEffect::kMaxLetters; ++i) {
            EXPECT_FALSE(fx.GetLetter(i).active);
            EXPECT_EQ(fx.GetLetter(i).sprite, nullptr);
        }
    }
    font->SetProportion(1);
    font->SetTracking(0);

    // Drawn centred on the render point.
    CTextEffect fx;
    fx.SetFont(font.get());
    EXPECT_TRUE(InkBox(Draw([&] { fx.Render(400, 300); })).Empty()) << "nothing before Start";
    fx.SetText("Garden");
    fx.Start();
    Box b = InkBox(Draw([&] { fx.Render(400, 300); }));
    ASSERT_FALSE(b.Empty());
    EXPECT_NEAR(b.CentreX(), 400, 3);
    EXPECT_NEAR(b.x2 + 1 - b.x1, font->GetStringWidth("Garden"), 4);
    EXPECT_GE(b.y1, 300 - font->GetHeight() / 2 - 3);
    EXPECT_LE(b.y2, 300 + font->GetHeight() / 2 + 3);

    // A character without a glyph is skipped and takes no room; long texts are cut.
    fx.SetText("A\x01" "B");
    fx.Start();
    EXPECT_EQ(fx.GetLetter(1).sprite, nullptr);
    EXPECT_FLOAT_EQ(fx.GetLetter(2).x, fx.GetLetter(0).x + font->GetPostWidth('A') + font->GetSprite('A')->GetWidth() +
                                           font->GetPreWidth('B'));
    EXPECT_FALSE(InkBox(Draw([&] { fx.Render(400, 300); })).Empty());
    fx.SetText(std::string(150, 'x').c_str());
    EXPECT_EQ(std::strlen(fx.GetText()), 99u);

    // An empty text ends at the first update.
    fx.SetText(nullptr);
    fx.Start();
    EXPECT_TRUE(fx.IsActive());
    fx.Update(0.01f);
    EXPECT_FALSE(fx.IsActive());
}

TEST_F(SceneRender, WaveLettersDropInOneAfterAnotherAndFadeOut)
{
    CTextEffectWave fx;
    fx.SetFont(font.get());
    EXPECT_FLOAT_EQ(fx.delay, 0.02f);
    EXPECT_FLOAT_EQ(fx.displayTime, 4.0f);
    EXPECT_FLOAT_EQ(fx.period, 0.35f);
    EXPECT_FLOAT_EQ(fx.amplitude, 45.0f);
    EXPECT_FLOAT_EQ(fx.decay, 1.3f);
    EXPECT_EQ(fx.startColor, 0x00FFFFFFu);
    EXPECT_EQ(fx.endColor, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(fx.showTime, 1.0f);
    EXPECT_FLOAT_EQ(fx.hideTime, 1.0f);

    const char* text = "ABCDEFGHIJKL"; // 12 letters
    fx.SetText(text);
    fx.Start();
    const float top = fx.GetLetter(0).baseY;
    for (int i = 0; i < 12; ++i) {
        EXPECT_NEAR(fx.GetLetter(i).clock, -0.02f * i, 1e-6);
        EXPECT_FLOAT_EQ(fx.GetLetter(i).endTime, 4.0f);
        EXPECT_EQ(fx.GetLetter(i).color.GetHWColor(), 0x00FFFFFFu);
    }

    // The table: every letter's clock, drop and alpha at these times after Start,
    // from clock = T - 0.02 i, y = top + 45 sin (2 pi u) exp (-1.3 u) with
    // u = clock / 0.35, alpha rising by 1 a second from Start (also while the
    // clock is negative) to 1, and falling by 1 a second from clock 4, so the
    // later letters fade out later, as they came in.
    const double kTimes[] = {0.05, 0.17, 0.19, 0.3, 0.6, 1.05, 2.0, 3.5, 4.25, 4.8};
    const double dt = 0.01;
    double T = 0;
    for (double sample : kTimes) {
        while (T < sample - 1e-9) {
            fx.Update(float(dt));
            T += dt;
        }
        for (int i = 0; i < 12; ++i) {
            const CTextLetter& l = fx.GetLetter(i);
            const double clock = T - 0.02 * i;
            const double u = clock / 0.35;
            const double y = top + 45.0 * std::sin(2 * M_PI * u) * std::exp(-1.3 * u);
            double alpha = clock >= 4.0 ? 1.0 - (clock - 4.0) : (clock >= 1.0 ? 1.0 : std::min(1.0, T));
            EXPECT_NEAR(l.clock, clock, 1e-4) << "T " << T << " letter " << i;
            if (clock >= 0) {
                EXPECT_NEAR(l.y, y, 0.05) << "T " << T << " letter " << i;
            }
            EXPECT_NEAR(l.color.a, alpha, 0.011) << "T " << T << " letter " << i;
            EXPECT_FLOAT_EQ(l.color.r, 1.0f);
            EXPECT_TRUE(l.active);
        }
    }
    EXPECT_TRUE(fx.IsActive());
}

TEST_F(SceneRender, WaveLetterTenAppearsAfterPointEighteenAndLettersEndOneAfterAnother)
{
    CTextEffectWave fx;
    fx.SetFont(font.get());
    fx.SetText("abcdefghij");
    fx.Start();
    // The tenth letter (index 9) is drawn from 0.18 s on: compare the ink
    // right of the ninth letter's end at 0.17 s and at 0.19 s.
    const float tenthX = 400 + fx.GetLetter(9).x;
    auto tenthInk = [&] {
        Picture p = Draw([&] { fx.Render(400, 300); });
        for (int y = 0; y < kH; ++y)
            for (int x = int(tenthX) + 2; x < kW; ++x)
                if (p.At(x, y) != 0xFF000000 && GETR(p.At(x, y)) > 10) return true;
        return false;
    };
    for (int i = 0; i < 17; ++i) fx.Update(0.01f);
    EXPECT_FALSE(tenthInk()) << "0.17 s";
    fx.Update(0.01f);
    fx.Update(0.01f);
    EXPECT_TRUE(tenthInk()) << "0.19 s";

    // In 1/64 s steps: the first letter fades from 4 s (the update reaching
    // the end time already takes off its step) and is gone by 5 s; each later
    // letter fades on its own clock, so the last of "Hi!" goes 2 x 0.02 s
    // after the first (within the step the updates come in).
    CTextEffectWave w;
    w.SetFont(font.get());
    w.SetText("Hi!");
    w.Start();
    const float step = 1.0f / 64;
    for (int i = 1; i <= 256; ++i) w.Update(step); // 4 s
    EXPECT_FLOAT_EQ(w.GetLetter(0).color.a, 1 - step);
    EXPECT_FLOAT_EQ(w.GetLetter(2).color.a, 1.0f) << "the last letter still holds";
    for (int i = 257; i <= 316; ++i) w.Update(step); // 4.94 s
    EXPECT_TRUE(w.GetLetter(0).active);
    EXPECT_NEAR(w.GetLetter(0).color.a, 3 * step, 1e-5);
    EXPECT_TRUE(w.IsActive());
    double endedAt[3] = {-1, -1, -1};
    for (int i = 317; i <= 340; ++i) {
        w.Update(step);
        for (int k = 0; k < 3; ++k)
            if (endedAt[k] < 0 && !w.GetLetter(k).active) endedAt[k] = i * double(step);
        if (i == 320) { // 5 s
            EXPECT_FALSE(w.GetLetter(0).active);
            EXPECT_TRUE(w.GetLetter(2).active);
            EXPECT_TRUE(w.IsActive());
        }
    }
    for (int k = 0; k < 3; ++k) {
        ASSERT_GT(endedAt[k], 0) << "letter " << k;
        EXPECT_NEAR(endedAt[k] - endedAt[0], 0.02 * k, step) << "letter " << k;
    }
    EXPECT_LE(endedAt[2], 5.04 + step);
    EXPECT_FALSE(w.IsActive());
    EXPECT_TRUE(InkBox(Draw([&] { w.Render(400, 300); })).Empty()) << "nothing once every letter has ended";

    // No show, hide or wave time: no division by zero, the letters still end.
    CTextEffectWave z;
    z.SetFont(font.get());
    z.showTime = 0;
    z.hideTime = 0;
    z.period = 0;
    z.displayTime = 0.5f;
    z.SetText("ab");
    z.Start();
    z.Update(0.1f);
    EXPECT_EQ(z.GetLetter(0).color.GetHWColor(), 0xFFFFFFFFu);
    EXPECT_EQ(z.GetLetter(0).y, z.GetLetter(0).baseY);
    for (int i = 0; i < 10; ++i) z.Update(0.1f);
    EXPECT_FALSE(z.IsActive());
}
