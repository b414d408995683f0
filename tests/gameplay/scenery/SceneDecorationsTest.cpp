// The scene decorations on the real engine (headless) with a small data set
// of their own: an ini file of "Scene.Object" sections and a resource script
// whose sprites cut the shipped scenery atlas. The kinds the type flags
// choose, the placing of a scene record's entry, and each kind's behaviour:
// wrap lines, swings, the ray's and the fireflies' windows of the day, the
// rainbow's states and arc, the tinted colours and the waterfall's scroll.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "PixelTest.h"
#include "app/Globals.h"
#include "app/Settings.h"
#include "gameplay/field/Field.h"
#include "gameplay/field/FieldSky.h"
#include "gameplay/scenery/SceneFireflies.h"
#include "gameplay/scenery/SceneMovingObject.h"
#include "gameplay/scenery/SceneObjects.h"
#include "gameplay/scenery/SceneRainbow.h"
#include "gameplay/scenery/SceneRay.h"
#include "gameplay/scenery/SceneSwingObject.h"
#include "gameplay/scenery/SceneTinted.h"
#include "gameplay/scenery/SceneWaterfall.h"
#include "hgecolor.h"
#include "hgeparticle.h"
#include "hgeresource.h"
#include "hgesprite.h"
#include "records/SceneRecord.h"
#include "scene/SceneSpriteGroup.h"

namespace {

const float kPi = 3.14159265f;

const char* const kIni = R"(
[Scene.Object.Plain]
spr = sprT.Box
rotation_speed = 2
[Scene.Object.Tinted]
type_tinted = 1
spr = sprT.Box
[Scene.Object.Swing]
type_swingobj = 1
spr = sprT.Box
t_period_min = 2
t_period_max = 2
rot_min = -0.5
rot_max = 0.5
[Scene.Object.SwingNoPeriod]
type_swingobj = 1
spr = sprT.Box
t_period_min = 0
t_period_max = 3
rot_min = 1
rot_max = 2
[Scene.Object.Moving]
type_movingobj = 1
spr = sprT.Small
vx = 30
vy = 20
dw = 3
dh = 3
[Scene.Object.MovingBack]
type_movingobj = 1
spr = sprT.Small
vx = -30
vy = -20
dw = 3
dh = 3
[Scene.Object.Still]
type_movingobj = 1
spr = sprT.Small
[Scene.Object.Ray]
type_ray = 1
spr = sprT.Box
color = 80FFFFFF
alpha_min = 0.2
alpha_max = 1
scale_min = 0.5
scale_max = 1.5
t_start = 21
t_duration = 9
[Scene.Object.RayAndWaterfall]
type_ray = 1
type_waterfall = 1
[Scene.Object.TintedAndRainbow]
type_rainbow = 1
type_tinted = 1
[Scene.Object.Waterfall]
type_waterfall = 1
spr = sprT.Water
par = parT.Vapor
speed1 = 600
speed2 = 300
vapor_x = 100
vapor_y = 300
vapor_w = 50
vapor_speed = 0.5
vapor_white_perc = 0.5
[Scene.Object.Fireflies]
type_fireflies = 1
spr = sprT.Dot
emission = 60
w = 200
h = 100
life_min = 2
life_max = 3
time_start = 21
time_duration = 9
[Scene.Object.SlowFireflies]
type_fireflies = 1
spr = sprT.Dot
emission = 10
life_min = 100000000
life_max = 100000000
[Scene.Object.Rainbow]
type_rainbow = 1
spr = sprT.Band
timer_delay = 2
show_speed = 2
alpha_day = 0.2
alpha_night = 0.6
[Scene.Object.FastRainbow]
type_rainbow = 1
spr = sprT.Band
show_speed = 0
[Scene.Object.abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLM]
type_tinted = 1
)";

const char* const kRes = R"(
[Texture texT]
file = data/textures/scene_atlas.png
[Texture texT.Water]
file = data/textures/scene_waterfall.png
[Sprite sprT.Box]
texture = texT
rect = 0,256,160,96
hotspot = 80,92
[Sprite sprT.Small]
texture = texT
rect = 0,256,20,10
hotspot = 5,5
[Sprite sprT.Water]
texture = texT.Water
rect = 0,0,64,256
[Sprite sprT.Dot]
texture = texT
rect = 760,384,16,16
hotspot = 8,8
[Sprite sprT.Band]
texture = texT
rect = 680,388,64,8
[Particle parT.Vapor]
sprite = sprT.Dot
emission = 50
life_min = 1
life_max = 1
color_start = FF102030
color_end = 00FFFFFF
)";

class SceneDecorations : public pixeltest::PixelTest {
protected:
    static void SetUpTestSuite() {
        PixelTest::SetUpTestSuite();
        saved = hge;
        if (!engine->Ok()) return;
        hge = engine->Get();
        folder = new TempFolder;
        std::ofstream(folder->Path() + "/scene.ini", std::ios::binary) << kIni;
        std::ofstream(folder->Path() + "/test.res", std::ios::binary) << kRes;
        g_Settings.Registry().SetFilesForTest({{"scene", folder->Path() + "/scene.ini"}});
        g_Settings.Registry().Load("");
        g_pResources = new hgeResourceManager((folder->Path() + "/test.res").c_str());
    }
    static void TearDownTestSuite() {
        delete g_pResources;
        g_pResources = nullptr;
        g_Settings.Registry().SetFilesForTest({});
        delete folder;
        folder = nullptr;
        hge = saved;
        PixelTest::TearDownTestSuite();
    }
    void SetUp() override {
        PixelTest::SetUp();
        // Far objects 0xFF204060, near 0xFFC0E0A0 at every hour; the colour
        // range from y 200 to 400.
        CFieldView v;
        for (int k = 0; k < 3; k++) {
            v.colors[3 * CFieldView::kFarObject + k] = 0xFF204060;
            v.colors[3 * CFieldView::kNearObject + k] = 0xFFC0E0A0;
        }
        v.rangeTop = 200;
        v.rangeBottom = 400;
        sky.Restore(v);
        sky.SetHour(12);
    }

    template <class T>
    std::unique_ptr<T> Make(const char* name) {
        CSceneNode* n = CreateSceneObject((std::string("Scene.Object.") + name).c_str(), &sky);
        T* t = dynamic_cast<T*>(n);
        if (!t) delete n;
        return std::unique_ptr<T>(t);
    }

    static HGE* saved;
    static TempFolder* folder;
    CFieldSky sky;
};

HGE* SceneDecorations::saved = nullptr;
TempFolder* SceneDecorations::folder = nullptr;

TEST_F(SceneDecorations, TheFirstTypeFlagChoosesTheKind) {
    struct Case {
        const char* name;
        SceneObjectKind kind;
    };
    const Case cases[] = {
        {"Plain", SceneObjectKind::Plain},
        {"Tinted", SceneObjectKind::Tinted},
        {"Swing", SceneObjectKind::Swing},
        {"Moving", SceneObjectKind::Moving},
        {"Ray", SceneObjectKind::Ray},
        {"Waterfall", SceneObjectKind::Waterfall},
        {"Fireflies", SceneObjectKind::Fireflies},
        {"Rainbow", SceneObjectKind::Rainbow},
        {"RayAndWaterfall", SceneObjectKind::Ray},
        {"TintedAndRainbow", SceneObjectKind::Tinted},
        {"NoSuchSection", SceneObjectKind::Plain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string section = std::string("Scene.Object.") + c.name;
        EXPECT_EQ(SceneObjectKindOf(section.c_str()), c.kind);
        std::unique_ptr<CSceneNode> node(CreateSceneObject(section.c_str(), &sky));
        ASSERT_TRUE(node);
        switch (c.kind) {
        case SceneObjectKind::Plain: EXPECT_TRUE(dynamic_cast<CSceneSpriteGroup*>(node.get())); break;
        case SceneObjectKind::Tinted: EXPECT_TRUE(dynamic_cast<CSceneTinted*>(node.get())); break;
        case SceneObjectKind::Swing: EXPECT_TRUE(dynamic_cast<CSceneSwingObject*>(node.get())); break;
        case SceneObjectKind::Moving: EXPECT_TRUE(dynamic_cast<CSceneMovingObject*>(node.get())); break;
        case SceneObjectKind::Ray: EXPECT_TRUE(dynamic_cast<CSceneRay*>(node.get())); break;
        case SceneObjectKind::Waterfall: EXPECT_TRUE(dynamic_cast<CSceneWaterfall*>(node.get())); break;
        case SceneObjectKind::Fireflies: EXPECT_TRUE(dynamic_cast<CSceneFireflies*>(node.get())); break;
        case SceneObjectKind::Rainbow: EXPECT_TRUE(dynamic_cast<CSceneRainbow*>(node.get())); break;
        }
    }
    // A plain sprite takes its sprite and turning; a missing section draws nothing.
    auto plain = Make<CSceneSpriteGroup>("Plain");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->sprite, g_pResources->GetSprite("sprT.Box"));
    EXPECT_FLOAT_EQ(plain->rotationSpeed, 2.0f);
    auto none = Make<CSceneSpriteGroup>("NoSuchSection");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->sprite, nullptr);
    none->x = 400;
    none->y = 300;
    const pixeltest::Picture p = Draw([&] { none->Render(); });
    EXPECT_TRUE(pixeltest::InkBox(p, 0, 0, 800, 600, 1).Empty());
}

TEST_F(SceneDecorations, AFieldPlacesEachEntryAndKeepsItsRainbow) {
    struct NoOwner : IGuiListener {
        void OnEvent(int, int) override {}
    } owner;
    CField field(&owner);
    CSceneObjectRecord rec;
    std::snprintf(rec.name, sizeof rec.name, "%s", "Rainbow");
    rec.x = 123;
    rec.y = 234;
    rec.depth = 4.5f;
    rec.scale = 0.75f;
    rec.rotation = 0.25f;
    std::unique_ptr<CSceneNode> node(CreateFieldDecoration(rec, field));
    ASSERT_TRUE(node);
    EXPECT_FLOAT_EQ(node->x, 123);
    EXPECT_FLOAT_EQ(node->y, 234);
    EXPECT_FLOAT_EQ(node->depth, 4.5f);
    EXPECT_FLOAT_EQ(node->hscale, 0.75f);
    EXPECT_FLOAT_EQ(node->rotation, 0.25f);
    EXPECT_EQ(static_cast<CSceneNode*>(field.Rainbow()), node.get());
    field.SetRainbow(nullptr);

    // A name filling its 40 bytes without an end counts by its first 39;
    // values that are not numbers take the node's defaults.
    CSceneObjectRecord full;
    std::memcpy(full.name, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN", CSceneObjectRecord::kNameSize);
    full.x = std::nanf("");
    full.scale = INFINITY;
    std::unique_ptr<CSceneNode> tinted(CreateFieldDecoration(full, field));
    EXPECT_TRUE(dynamic_cast<CSceneTinted*>(tinted.get()));
    EXPECT_FLOAT_EQ(tinted->x, 0);
    EXPECT_FLOAT_EQ(tinted->hscale, 1);
    CSceneObjectRecord empty;
    EXPECT_EQ(CreateFieldDecoration(empty, field), nullptr);
}

TEST_F(SceneDecorations, ADriftingSpriteWrapsAroundTheScreenByItsMargins) {
    // Sprite 20 x 10, hot spot (5, 5), margins 3.
    auto m = Make<CSceneMovingObject>("Moving");
    ASSERT_TRUE(m);
    EXPECT_FLOAT_EQ(m->left, -18);
    EXPECT_FLOAT_EQ(m->right, 808);
    EXPECT_FLOAT_EQ(m->top, -8);
    EXPECT_FLOAT_EQ(m->bottom, 608);
    m->x = 800;
    m->y = 600;
    m->Update(0.1f); // 803, 602: still inside the lines
    EXPECT_FLOAT_EQ(m->x, 803);
    m->Update(0.2f); // 809 > 808 and 606 (not yet past 608)
    EXPECT_FLOAT_EQ(m->x, -18);
    EXPECT_FLOAT_EQ(m->y, 606);
    m->Update(0.2f);
    EXPECT_FLOAT_EQ(m->y, -8);

    auto back = Make<CSceneMovingObject>("MovingBack");
    back->x = -17;
    back->y = -7;
    back->Update(0.1f);
    EXPECT_FLOAT_EQ(back->x, 808);
    EXPECT_FLOAT_EQ(back->y, 608);

    auto still = Make<CSceneMovingObject>("Still");
    still->x = 5000;
    still->y = -5000;
    for (int i = 0; i < 10; i++) still->Update(1.0f);
    EXPECT_FLOAT_EQ(still->x, 5000);
    EXPECT_FLOAT_EQ(still->y, -5000);
}

TEST_F(SceneDecorations, ASwingRunsBetweenItsAnglesAndNeverWithoutAPeriod) {
    auto s = Make<CSceneSwingObject>("Swing");
    ASSERT_TRUE(s);
    s->Start();
    EXPECT_FLOAT_EQ(s->Period(), 2);
    EXPECT_NEAR(s->Angle(), -0.5f, 1e-6);
    s->Update(0.5f); // a quarter: half way
    EXPECT_NEAR(s->Angle(), 0.0f, 1e-6);
    s->Update(0.5f); // half: the second angle
    EXPECT_NEAR(s->Angle(), 0.5f, 1e-6);
    s->Update(1.0f); // the period is over: a new one from 0
    EXPECT_FLOAT_EQ(s->Clock(), 0);
    EXPECT_NEAR(s->Angle(), -0.5f, 1e-6);

    auto still = Make<CSceneSwingObject>("SwingNoPeriod");
    still->Start();
    for (int i = 0; i < 20; i++) still->Update(0.37f);
    EXPECT_FLOAT_EQ(still->Angle(), 0);
}

TEST_F(SceneDecorations, RaysAndFirefliesFollowTheirWindowOfTheDay) {
    auto ray = Make<CSceneRay>("Ray");
    auto flies = Make<CSceneFireflies>("Fireflies");
    ASSERT_TRUE(ray && flies);
    ray->hscale = 2;
    // Window 21:00 for 9 hours; the ray's alpha bounds are halved by the
    // colour's alpha 0x80.
    const float k = 128.0f / 255.0f;
    struct Case {
        float hour, f;
    };
    const Case cases[] = {{22, 1.0f / 9}, {3, 6.0f / 9}, {21, 0}, {6, 0}, {12, 0}, {21 + 9 / std::sqrt(2.0f) - 24, 1 / std::sqrt(2.0f)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hour);
        sky.SetHour(c.hour < 0 ? c.hour + 24 : c.hour);
        ray->Update(0.01f);
        const float g = 4 * c.f * c.f * (1 - c.f * c.f);
        EXPECT_NEAR(ray->Alpha(), k * (1.0f * g + 0.2f * (1 - g)), 2e-4);
        EXPECT_NEAR(ray->Scale(), (0.5f * (1 - g) + 1.5f * g) * 2, 2e-4);
        EXPECT_EQ(flies->EmissionNow(), static_cast<int>(4 * c.f * (1 - c.f) * 61 + 1e-4f));
    }
    sky.SetHour(21 + 9 / std::sqrt(2.0f) - 24);
    ray->Update(0);
    EXPECT_NEAR(ray->Alpha(), k, 2e-4) << "brightest at 1/sqrt(2) of the window";
}

// The warm-up runs at the preset's own emission, whatever the hour; from
// the first update on the hour's window sets it (none at noon).
TEST_F(SceneDecorations, FirefliesWarmUpAtOnceAndBoundedly) {
    struct Case {
        float hour;
        bool swarmAfter;
    };
    for (const Case& c : {Case{12, false}, Case{1.5f, true}}) {
        SCOPED_TRACE(c.hour);
        sky.SetHour(c.hour);
        auto f = Make<CSceneFireflies>("Fireflies");
        f->x = 400;
        f->y = 300;
        f->Start();
        EXPECT_GT(f->GetSystem()->GetParticlesAlive(), 50) << "the swarm is on screen at once";
        f->Update(0.1f);
        EXPECT_EQ(f->GetSystem()->GetPreset().emission, f->EmissionNow());
        EXPECT_EQ(f->EmissionNow() > 0, c.swarmAfter);
    }

    // A life of 1e8 s would mean 2.5e9 warm-up steps: held to the bound.
    auto slow = Make<CSceneFireflies>("SlowFireflies");
    sky.SetHour(1.5f);
    slow->Start();
    EXPECT_LE(slow->GetSystem()->GetAge(), CSceneFireflies::kMaxWarmUpSteps * 0.04f + 1e-3f);
}

TEST_F(SceneDecorations, TheRainbowWaitsGrowsHidesAndOpensFromItsTop) {
    auto r = Make<CSceneRainbow>("Rainbow");
    ASSERT_TRUE(r);
    r->Start();
    r->Update(1);
    EXPECT_EQ(r->GetState(), CSceneRainbow::kHidden);
    EXPECT_FLOAT_EQ(r->Growth(), 0);
    r->Show(400, 350);
    EXPECT_FLOAT_EQ(r->x, 400);
    EXPECT_FLOAT_EQ(r->y, 350);
    r->Update(1.5f);
    EXPECT_FLOAT_EQ(r->Growth(), 0) << "waiting its delay of 2 s";
    r->Update(0.75f); // 0.25 s beyond the delay: growth = min(2 x 0.25, 1)
    EXPECT_NEAR(r->Growth(), 0.5f, 1e-5);
    r->Show(10, 10); // already shown: stays where it is
    EXPECT_FLOAT_EQ(r->x, 400);
    r->Stop();
    EXPECT_EQ(r->GetState(), CSceneRainbow::kHiding);
    r->Update(0.1f);
    EXPECT_NEAR(r->Growth(), 0.2f, 1e-5) << "shrinks at 3 a second from where it was";
    r->Update(0.1f);
    EXPECT_EQ(r->GetState(), CSceneRainbow::kHidden);
    EXPECT_FLOAT_EQ(r->Growth(), 0);

    // Skip right after Show shows it at once; at growth 1 the arc runs from
    // the node's rotation over the top to rotation - pi.
    r->rotation = 0;
    sky.SetHour(12); // s = 1: the day's alpha
    r->Show(400, 350);
    r->Skip();
    EXPECT_FLOAT_EQ(r->Growth(), 1);
    EXPECT_NEAR(r->GetPoint(0).x, 600, 1e-3);
    EXPECT_NEAR(r->GetPoint(0).y, 350, 1e-3);
    EXPECT_NEAR(r->GetPoint(21).x, 400, 1e-3);
    EXPECT_NEAR(r->GetPoint(21).y, 150, 1e-3);
    EXPECT_NEAR(r->GetPoint(42).x, 200, 1e-3);
    EXPECT_FLOAT_EQ(r->GetPoint(21).width, 200);
    EXPECT_EQ(GETA(r->GetPoint(21).color), static_cast<DWORD>(255 * 0.2f));
    EXPECT_EQ(GETA(r->GetPoint(0).color), 0u);
    EXPECT_EQ(GETA(r->GetPoint(3).color), static_cast<DWORD>(255 * 0.2f * 3 / 6));
    EXPECT_EQ(GETA(r->GetPoint(40).color), static_cast<DWORD>(255 * 0.2f * 2 / 6));
    sky.SetHour(0);
    r->Update(0.01f);
    EXPECT_EQ(GETA(r->GetPoint(21).color), static_cast<DWORD>(255 * 0.6f)) << "the night's alpha";
    r->Start();
    EXPECT_EQ(r->GetState(), CSceneRainbow::kHidden);
    EXPECT_FLOAT_EQ(r->Growth(), 0);

    // A show speed of 0: Skip still shows it, with nothing undefined.
    auto fast = Make<CSceneRainbow>("FastRainbow");
    fast->Start();
    fast->Show(0, 0);
    fast->Skip();
    EXPECT_FLOAT_EQ(fast->Growth(), 1);
    EXPECT_TRUE(std::isfinite(fast->GetPoint(5).x));

    // Drawn: the arc's top lies 200 px above the centre, its middle empty.
    r->Show(400, 350);
    r->Skip();
    const pixeltest::Picture p = Draw([&] { r->Render(); });
    EXPECT_FALSE(pixeltest::InkBox(p, 380, 60, 420, 160, 20).Empty());
    EXPECT_TRUE(pixeltest::InkBox(p, 380, 280, 420, 340, 1).Empty());
}

TEST_F(SceneDecorations, TintedSpritesTakeTheSkyFromTopToFoot) {
    auto t = Make<CSceneTinted>("Tinted");
    ASSERT_TRUE(t);
    // Foot at y 300: half way down the range 200..400.
    t->x = 400;
    t->y = 304; // hot spot 92 of 96 rows: the bottom edge at 304 - 92 + 96 = 308
    t->Update(0);
    const float f = (308.0f - 200) / 200;
    EXPECT_EQ(t->TopColor(), 0xFF204060u);
    const hgeColorRGB mix = hgeColorRGB(0xFF204060) * (1 - f) + hgeColorRGB(0xFFC0E0A0) * f;
    EXPECT_EQ(t->BottomColor(), mix.GetHWColor());
    // Far below the range the mix runs past the near colour: each channel
    // saturates on its own, nothing spills into its neighbour.
    t->y = 5000;
    t->Update(0);
    EXPECT_EQ(t->BottomColor(), 0xFFFFFFFFu);
    t->y = -5000;
    t->Update(0);
    EXPECT_EQ(t->BottomColor(), 0xFF000000u);
    // A range of no height is taken as its far end.
    CFieldView v = sky.View();
    v.rangeBottom = v.rangeTop;
    sky.Restore(v);
    sky.SetHour(12);
    t->Update(0);
    EXPECT_EQ(t->BottomColor(), 0xFF204060u);
    // Drawn with the two colours at its top and bottom rows.
    t->y = 300;
    v.rangeBottom = 400;
    sky.Restore(v);
    sky.SetHour(12);
    t->Update(0);
    float rx, ry, rw, rh;
    t->GetRect(&rx, &ry, &rw, &rh);
    EXPECT_FLOAT_EQ(rx, 320);
    EXPECT_FLOAT_EQ(ry, 208);
    EXPECT_FLOAT_EQ(rw, 160);
    EXPECT_FLOAT_EQ(rh, 96);
}

TEST_F(SceneDecorations, TheWaterfallScrollsWithinItsPictureAndBlendsItsOwnVapour) {
    hgeSprite* shared = g_pResources->GetSprite("sprT.Dot");
    ASSERT_TRUE(shared);
    shared->SetBlendMode(BLEND_COLORADD | BLEND_ALPHAADD);
    auto w = Make<CSceneWaterfall>("Waterfall");
    ASSERT_TRUE(w && w->GetVapor());
    EXPECT_EQ(shared->GetBlendMode(), BLEND_COLORADD | BLEND_ALPHAADD) << "the resource's sprite keeps its mode";
    EXPECT_EQ(w->GetVapor()->info.sprite->GetBlendMode(), BLEND_DEFAULT);
    EXPECT_LT(w->GetVapor()->info.colColorStart.r, 0.0f) << "particles take the sprite's colour";
    float tx, ty;
    w->GetVapor()->GetTransposition(&tx, &ty);
    EXPECT_FLOAT_EQ(tx, 100);
    EXPECT_FLOAT_EQ(ty, 300);
    // Three hours at 60 frames a second: each layer stays inside one height.
    for (int i = 0; i < 3 * 3600 * 60; i++) w->Update(1.0f / 60);
    EXPECT_GE(w->Scroll1(), 0);
    EXPECT_LT(w->Scroll1(), 256);
    EXPECT_GE(w->Scroll2(), 0);
    EXPECT_LT(w->Scroll2(), 256);
    EXPECT_GT(w->GetVapor()->GetParticlesAlive(), 0);
    // Vapour: half way from the sky's far object colour to white.
    const hgeColorRGB half = hgeColorRGB(1, 1, 1, 1) * 0.5f + hgeColorRGB(0xFF204060) * 0.5f;
    EXPECT_EQ(w->VaporColor(), half.GetHWColor());
    // Scrolled by a part of its height, the water still covers its whole
    // rectangle: the picture repeats.
    w->x = 300;
    w->y = 100;
    w->Update(0.1234f);
    const pixeltest::Picture p = Draw([&] { w->Render(); });
    int covered = 0;
    for (int y = 100; y < 356; y++) covered += p.Ink(332, y, 8) ? 1 : 0;
    EXPECT_GT(covered, 250);
    shared->SetBlendMode(BLEND_DEFAULT);
}

} // namespace
