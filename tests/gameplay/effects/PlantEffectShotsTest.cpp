// The effects on plants drawn by the real engine headless with the shipped
// data: an insect attack (one insect highlighted under the tool, one falling),
// an ideal plant's glow and a magic plant's aura on a level-1 field, and the
// aura in a plant view. The pictures are kept in the build folder
// ("shots/field_insects.png", "field_ideal.png", "field_magic.png",
// "plant_view_magic.png").
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "../gui/WidgetTestUtil.h"
#include "FieldTestSupport.h"
#include "PngShot.h"
#include "TestFiles.h"
#include "gameplay/LevelStart.h"
#include "gameplay/effects/IdealPlantEffect.h"
#include "gameplay/effects/MagicEffect.h"
#include "gameplay/field/FieldSky.h"
#include "gameplay/hazards/InsectsEffect.h"
#include "gui/GuiPlantView.h"
#include "plants/PartSpriteLibrary.h"
#include "plants/PlantPart.h"
#include "scene/EllipseParticleSystem.h"

namespace {

// The waits below are counted in these steps, thirty to a second of field time: 30 * 12 steps are
// 12 seconds and 60 steps are 2.
constexpr float kStep = 1.0f / 30.0f;

// The globals and level 1 records that a test needs to build a field. ok turns true only at the
// constructor's last line, so a failure on the way leaves it false, and a test must assert it
// before using rec or the globals.
struct ShippedField {
    widgettest::ShippedGui gui;
    std::unique_ptr<CGameData> data;
    std::unique_ptr<fieldtest::LevelRecords> rec;
    bool ok = false;

    ShippedField() {
        if (!gui.Ok()) return;
        // The names come from g_pResources, so the gui member must be up first; it is declared
        // first and is therefore built before this body runs and destroyed after the other
        // members.
        g_pDNATable = new CDNATable(CPlantNameGenerator::FromStringTable(g_pResources->GetStringTable("strNames")));
        g_pPartSprites = new CPartSpriteLibrary;
        g_pPartSprites->Init(g_pResources);
        LoadLevelTuning();
        data = std::make_unique<CGameData>();
        if (!g_pDNATable->Load("data/dna.dat") || !data->Load(fieldtest::StagePath("gamedata.dat").c_str())) return;
        rec = std::make_unique<fieldtest::LevelRecords>();
        rec->tmpl = *data->Template(1);
        // The running state starts as a copy of the level's template, and both are held by value
        // in rec, so changes to them stay out of the loaded data.
        rec->state = rec->tmpl;
        rec->state.runId = 99;
        rec->scene = *data->Scene(1, rec->tmpl.sceneVariant);
        for (CBasePlantEntry& e : rec->baseSet.entries) e.plantIndex = -1;
        ok = true;
    }
    // The body runs before the members are destroyed, so the library and the table go while the
    // gui is still there. The pointers are nulled so that a later test does not find a dangling
    // one. Deleting a null pointer after an early return in the constructor does nothing.
    ~ShippedField() {
        delete g_pPartSprites;
        g_pPartSprites = nullptr;
        delete g_pDNATable;
        g_pDNATable = nullptr;
    }
};

// Renders into an off-screen 800 by 600 target and returns its pixels row by row, so pixel (x, y)
// is at y * 800 + x. Each call clears to opaque black first, which makes two pictures comparable
// pixel by pixel. The result is empty if no target could be made.
std::vector<DWORD> Draw(const std::function<void()>& render) {
    std::vector<DWORD> px(800 * 600);
    HTARGET target = hge->Target_Create(800, 600, false);
    if (!target) return {};
    hge->Gfx_BeginScene(target);
    hge->Gfx_Clear(0xFF000000);
    render();
    // The callback may leave a transform set; without arguments this goes back to the identity.
    hge->Gfx_SetTransform();
    hge->Gfx_EndScene();
    hge->Gfx_ReadPixels(target, 0, 0, 800, 600, px.data());
    hge->Target_Free(target);
    return px;
}

// Counts the pixels that differ, up to the shorter picture's end. An empty picture gives 0, so the
// "more than" checks built on it fail instead of passing by accident.
int Differing(const std::vector<DWORD>& a, const std::vector<DWORD>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); i++) n += a[i] != b[i];
    return n;
}

// A plant without limbs counts as not grown, since the loop over an empty list would otherwise
// answer true. One limb with a length factor below 1 is enough for false.
bool AllLimbsGrown(const CFieldHole* h) {
    const CPlant* p = h->GetPlant();
    if (!p || p->GetStage() < 2 || p->GetLimbList().empty()) return false;
    for (const CPlantPart* l : p->GetLimbList())
        if (l->lengthFactor < 1.0f) return false;
    return true;
}

} // namespace

// One field serves three effects in turn, each on a plant of its own: holes[0] is attacked,
// holes[1] glows and holes[2] carries the aura. Each effect is ended or has its particles stopped
// before the next picture is taken.
TEST(PlantEffectShots, InsectsIdealGlowAndMagicAuraOnTheField) {
    ShippedField s;
    ASSERT_TRUE(s.ok);
    CField field(nullptr, g_pDNATable);
    field.Restore(s.rec->Setup(11));
    // Three plants side by side in the front holes.
    std::vector<CFieldHole*> holes;
    // Visibility is tested before planting, so a hidden hole gets no seed. The plant index follows
    // the number already planted: 0 * 7 + 3 = 3, then 10, then 17, which gives three different
    // plants.
    for (int n = 1; n <= CField::kHoles && holes.size() < 3; n++)
        if (CFieldHole* h = field.GetHole(n); h->visible && field.PlantSeed(static_cast<int>(holes.size()) * 7 + 3, 40 + n, n))
            holes.push_back(h);
    ASSERT_EQ(holes.size(), 3u);
    // At most 90 seconds of growth. Thirst is cleared after each step so that it does not last
    // through the wait. The loop may stop after the first 5 seconds, once the plant to be attacked
    // has its limbs and the one for the aura is at stage 3.
    for (int i = 0; i < 30 * 90; i++) {
        field.Update(kStep);
        for (CFieldHole* h : holes) h->SetThirsty(false);
        if (i > 30 * 5 && AllLimbsGrown(holes[0]) && holes[2]->GetPlant()->GetStage() == 3) break;
    }
    ASSERT_TRUE(AllLimbsGrown(holes[0]));
    g_InsectsSettings.HealthDec = 0;

    // The attack: insects fly in and climb; one is highlighted, one falls.
    CInsectsEffect& fx = *holes[0]->InsectsEffect();
    fx.level.count = 4;
    fx.level.spawnPeriod = 0.8f;
    fx.level.moveSpeed = 30;
    holes[0]->SetInsects(true);
    // Ends early once no insect is pending and at least three are on the plant, and gives up after
    // 12 seconds; the assert on LivingCount then tells whether enough are there.
    for (int i = 0; i < 30 * 12 && !(fx.Pending() == 0 && fx.OnPlantCount() >= 3); i++) field.Update(kStep);
    for (int i = 0; i < 30 * 3; i++) field.Update(kStep); // up among the branches
    ASSERT_GE(fx.LivingCount(), 3);
    const CViewTransform& t = holes[0]->GetTransform();
    // Takes an insect from field to screen coordinates as the plant is drawn: the offset from the
    // hole is scaled, turned about the hole, then moved by the hole's place and the view's shift.
    // With scale 2, no turn and no shift, an insect 10 right of a hole at x 300 comes out at 320.
    auto screen = [&](const CInsect* in, float* sx, float* sy) {
        const float ux = (in->x - holes[0]->x) * t.scale, uy = (in->y - holes[0]->y) * t.scale;
        const float c = std::cos(t.rotation), sn = std::sin(t.rotation);
        *sx = holes[0]->x + t.dx + c * ux + sn * uy;
        *sy = holes[0]->y + t.dy - sn * ux + c * uy;
    };
    field.ArmInsectTool(true);
    float sx, sy;
    screen(fx.GetInsect(0), &sx, &sy);
    // SprayInsects takes no position, so the pointer has to be put over insect 0 first.
    field.HoverInsects(sx, sy);
    ASSERT_TRUE(field.SprayInsects());
    field.EndSpray();
    for (int i = 0; i < 8; i++) field.Update(kStep);
    // The place is worked out anew because the insects have moved during the eight steps. Insect 0
    // is the sprayed one, so insect 1 takes the highlight.
    screen(fx.GetInsect(1), &sx, &sy);
    field.HoverInsects(sx, sy);
    ASSERT_NE(fx.Hovered(), nullptr);
    // Pictures by day.
    field.Sky().SetHour(12);
    // Field updates run the level's time on, so the hour is set back to noon and the colours
    // recomputed before each picture.
    field.RecalcColors(0);
    std::vector<DWORD> withInsects = Draw([&] { field.Render(); });
    ASSERT_FALSE(withInsects.empty());
    WritePngShot(ShotFolder() + "/field_insects.png", 800, 600, withInsects);
    // The beetles' red shells are on the screen near each living insect.
    for (int k = 1; k < fx.Count(); k++) {
        const CInsect* in = fx.GetInsect(k);
        // Dead insects and those still flying in are passed over; the loop starts at 1 because
        // insect 0 was sprayed.
        if (!in->alive || in->approach) continue;
        screen(in, &sx, &sy);
        int red = 0;
        for (int y = static_cast<int>(sy) - 8; y <= static_cast<int>(sy) + 8; y++)
            for (int x = static_cast<int>(sx) - 8; x <= static_cast<int>(sx) + 8; x++) {
                if (x < 0 || y < 0 || x >= 800 || y >= 600) continue;
                const DWORD c = withInsects[static_cast<size_t>(y) * 800 + static_cast<size_t>(x)];
                // A pixel is red when its red is over 120 and more than twice its green: red 200
                // with green 90 counts, with green 100 it does not. The window is 17 by 17 pixels
                // around the insect, clipped to the picture.
                red += GETR(c) > 120 && GETR(c) > 2 * GETG(c);
            }
        EXPECT_GT(red, 5) << "insect " << k << " at " << sx << "," << sy;
    }
    field.ArmInsectTool(false);
    holes[0]->SetInsects(false);
    for (int i = 0; i < 60; i++) field.Update(kStep);

    // The ideal plant's glow.
    holes[1]->SwitchIdeal(true, true);
    for (int i = 0; i < 60; i++) field.Update(kStep);
    CIdealPlantEffect& ideal = *holes[1]->IdealEffect();
    ASSERT_NE(ideal.System(0), nullptr);
    ASSERT_NE(ideal.System(1), nullptr);
    EXPECT_GT(ideal.System(0)->GetParticlesAlive() + ideal.System(1)->GetParticlesAlive(), 20);
    field.Sky().SetHour(12);
    field.RecalcColors(0);
    std::vector<DWORD> glow = Draw([&] { field.Render(); });
    WritePngShot(ShotFolder() + "/field_ideal.png", 800, 600, glow);
    // Stopping with true kills the live particles at once. The field is not updated before the
    // second drawing, so the glow is what differs between the two.
    ideal.System(0)->Stop(true);
    ideal.System(1)->Stop(true);
    EXPECT_GT(Differing(glow, Draw([&] { field.Render(); })), 300) << "the glow shows";

    // The magic plant's aura: streams in front of the plant and behind it.
    CDNARecord* magic = g_pDNATable->Get(holes[2]->GetPlant()->GetIndex());
    // This changes the record in the shared table, before SwitchMagic needs it. The change lasts
    // until ShippedField deletes the table at the end of the test.
    magic->magicZone = 1;
    holes[2]->SwitchMagic(true, true, true);
    for (int i = 0; i < 45; i++) field.Update(kStep);
    CMagicEffect& aura = *holes[2]->MagicEffect();
    // Three streams to a group, so nine streams are three groups.
    EXPECT_EQ(aura.StreamCount(), 9);
    EXPECT_GT(aura.LiveParticles(), 50);
    field.Sky().SetHour(12);
    field.RecalcColors(0);
    std::vector<DWORD> magicShot = Draw([&] { field.Render(); });
    WritePngShot(ShotFolder() + "/field_magic.png", 800, 600, magicShot);
    aura.StopParticles();
    EXPECT_GT(Differing(magicShot, Draw([&] { field.Render(); })), 500) << "the aura shows";
}

TEST(PlantEffectShots, APlantViewShowsTheMagicAura) {
    ShippedField s;
    ASSERT_TRUE(s.ok);
    RegisterMagicAura();
    CGuiPlantView view(1, nullptr, nullptr, nullptr);
    view.rect.Set(250, 60, 550, 560);
    // A copy, so the zone set here does not reach the table's own record.
    CDNARecord rec = *g_pDNATable->Get(12);
    rec.magicZone = 3;
    view.SetPlant(&rec, true);
    for (int i = 0; i < 300; i++) view.Update(1.0f / 60.0f);
    ASSERT_NE(view.GetAura(), nullptr);
    std::vector<DWORD> with = Draw([&] { view.Render(); });
    WritePngShot(ShotFolder() + "/plant_view_magic.png", 800, 600, with);
    view.SetMagic(false, true);
    EXPECT_GT(Differing(with, Draw([&] { view.Render(); })), 500) << "the aura shows in the view";
    // The maker is static and would otherwise outlive this test and serve the views of later ones.
    CGuiPlantView::SetAuraMaker(nullptr);
}

TEST(PlantEffectShots, TheGlowFollowsThePlantsSizeWithoutShrinkingAway) {
    ShippedField s;
    ASSERT_TRUE(s.ok);
    CField field(nullptr, g_pDNATable);
    field.Restore(s.rec->Setup(11));
    CFieldHole* h = field.PlantSeed(5, 9, 1);
    ASSERT_NE(h, nullptr);
    CIdealPlantEffect& fx = *h->IdealEffect();
    ASSERT_NE(fx.System(0), nullptr);
    // Read before the glow runs, as the fixed base for each frame's check. The expected emission
    // is this times the plant's scale, cut to a whole number: 25 at scale 0.5 gives 12.
    const int base = fx.Settings().first.emission;
    ASSERT_GT(base, 0);
    h->SwitchIdeal(true, false);
    for (int i = 0; i < 90; i++) {
        field.Update(kStep);
        const CPlant& p = *h->GetPlant();
        const CParticlePreset& live = fx.System(0)->GetPreset();
        // From the settings every frame: a running copy read back would shrink to 0.
        EXPECT_EQ(live.emission, static_cast<int>(static_cast<float>(base) * p.GetScale())) << i;
        // A quarter of the plant's width plus a margin of 60, at the plant's scale: a plant 80
        // wide at scale 0.5 gives (80 + 60) * 0.25 * 0.5 = 17.5.
        EXPECT_NEAR(live.w, (p.GetMaxX() - p.GetMinX() + 60) * 0.25f * p.GetScale(), 1e-3f);
        EXPECT_NEAR(live.h, (p.GetHeight() + 30) * 0.25f * p.GetScale(), 1e-3f);
    }
    EXPECT_GT(h->GetPlant()->GetScale(), 0.05f) << "the plant grew meanwhile";

    // Switched off, the last particles live on and still move; an empty
    // hole fires nothing.
    h->SwitchIdeal(false, false);
    const int alive = fx.System(0)->GetParticlesAlive();
    fx.Update(0.05f);
    // At least half of the particles must outlive the short step: of 40, 20 pass and 19 fail. The
    // added 1 lets the check hold when there were none.
    EXPECT_GT(fx.System(0)->GetParticlesAlive() + 1, alive / 2);
    CFieldHole* empty = field.GetHole(field.FindEmptyHole());
    ASSERT_NE(empty, nullptr);
    empty->SwitchIdeal(true, false);
    ASSERT_NE(empty->IdealEffect()->System(0), nullptr);
    EXPECT_LT(empty->IdealEffect()->System(0)->GetAge(), 0) << "not fired without a plant";
}

TEST(PlantEffectShots, TheAurasStreamsRiseAndFadeInEveryPeriod) {
    ShippedField s;
    ASSERT_TRUE(s.ok);
    CMagicConfig c = LoadMagicEffectSettings();
    ASSERT_NE(c.info.sprite, nullptr) << "the data's particle resource";
    ASSERT_GT(c.info.nEmission, 0);
    // Groups and periods out of range never divide by zero nor loop for ever.
    for (int groups : {-3, 0, 1, 3, 7}) {
        // Each case changes its own copy, so c keeps the loaded values for the rest of the test.
        CMagicConfig k = c;
        k.groups = groups;
        k.period = groups == 0 ? 0.0f : c.period;
        CMagicEffect e(nullptr, &k);
        // The group count is held to 1 through 5: -3 and 0 give 3 streams, 3 gives 9, and 7 gives
        // 15.
        const int g = std::clamp(groups, 1, 5);
        EXPECT_EQ(e.StreamCount(), g * 3) << groups;
        e.Update(0.5f);
    }
    // A stream's emission is 0 at the start and the end of its period and
    // half the resource's in the middle, period after period.
    CPlant plant;
    plant.SetDNAIndex(12);
    plant.Generate(static_cast<int>(g_pDNATable->Get(12)->hash), true);
    plant.ResetGrowth(0);
    for (int i = 0; i < 300; i++) plant.Grow(1.0f / 30);
    CMagicEffect e(nullptr, &c);
    e.SetPlant(&plant);
    e.x = 400;
    e.y = 500;
    e.hscale = 1;
    e.Start();
    int peak = 0, last = -1;
    // With a two-hundredth of the period as the step, each 200 updates make one full period, and
    // the loop covers four.
    const float dt = c.period / 200;
    for (int i = 0; i < 200 * 4; i++) {
        e.Update(dt);
        const hgeParticleSystem& ps = *e.GetStream(0).ps;
        peak = std::max(peak, ps.info.nEmission);
        EXPECT_LE(ps.info.fSizeStart, 1.5f * c.info.fSizeStart + 1e-5f);
        // True at i = 199, 399, 599 and 799, the last step of each period. With a resource
        // emission of 61, the peak has to be 29 or 30, the 1 below leaving room for sampling in
        // steps. The peak then starts again from 0.
        if (i % 200 == 199) {
            EXPECT_GE(peak, c.info.nEmission / 2 - 1) << "period " << i / 200;
            EXPECT_LE(peak, c.info.nEmission / 2) << "period " << i / 200;
            // last is -1 until the first period has ended, so the comparison begins with the
            // second.
            if (last >= 0) {
                EXPECT_EQ(peak, last) << "the same in every period";
            }
            last = peak;
            peak = 0;
        }
    }
    EXPECT_GT(e.LiveParticles(), 0);
    e.StopParticles();
    EXPECT_EQ(e.LiveParticles(), 0);
}

// The aura's rise and the drawing scale of its streams follow the effect's
// horizontal scale (the hole's), whatever the plant's own growth.
TEST(PlantEffectShots, TheAuraRisesAndScalesWithTheHole) {
    ShippedField s;
    ASSERT_TRUE(s.ok);
    CMagicConfig c = LoadMagicEffectSettings();
    CPlant plant;
    plant.SetDNAIndex(12);
    plant.Generate(static_cast<int>(g_pDNATable->Get(12)->hash), true);
    plant.ResetGrowth(0);
    // The expected rise leaves out the plant's scale on purpose. For a height of 170 it is (170 +
    // 30) * 1.3 = 260, which a hole scale of 0.5 makes 130 and one of 1.5 makes 390.
    const float fullRise = (plant.GetHeight() + 30) * 1.3f;
    const struct {
        float hscale;
        int growFrames; // of 1/30 s
    } cases[] = {{1.0f, 10}, {1.0f, 300}, {0.5f, 300}, {1.5f, 10}, {1.5f, 300}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << k.hscale << ", grown " << k.growFrames << " frames");
        // The cases share one plant, so its growth starts from 0 again each time; 10 frames are a
        // third of a second and 300 are ten seconds.
        plant.ResetGrowth(0);
        for (int i = 0; i < k.growFrames; i++) plant.Grow(1.0f / 30);
        CMagicEffect e(nullptr, &c);
        e.SetPlant(&plant);
        e.x = 400;
        e.y = 500;
        // The scale must be set before Start, because the rise is checked right after it, with no
        // update between.
        e.hscale = k.hscale;
        e.Start();
        EXPECT_NEAR(e.Config().rise, fullRise * k.hscale, 1e-3f) << "the plant's growth is " << plant.GetScale();
        e.Update(c.period / 7);
        for (int i = 0; i < e.StreamCount(); i++) {
            ASSERT_NE(e.GetStream(i).ps, nullptr);
            EXPECT_FLOAT_EQ(e.GetStream(i).ps->GetScale(), k.hscale) << "stream " << i;
        }
    }
}

TEST(PlantEffectShots, AGroupColourOfNothingTakesTheResourcesOwn) {
    ShippedField s;
    ASSERT_TRUE(s.ok);
    hgeParticleSystem* res = g_pResources->GetParticleSystem("parGameplay.Effect.Magic");
    ASSERT_NE(res, nullptr);
    TempFolder dir;
    const std::string ini = dir.File("magic.ini");
    {
        FILE* f = std::fopen(ini.c_str(), "w");
        ASSERT_NE(f, nullptr);
        // Only the second group's start colour is given, so colStart[0] and colEnd[4] must fall
        // back to the resource. The groups and period are out of range to show that loading
        // corrects them.
        std::fputs("[Gameplay.Effect.Magic]\npar = parGameplay.Effect.Magic\ncol_start1 = FF102030\ngroups = 9\nperiod = 0\n", f);
        // Closing writes out the buffered text, which has to be in the file before the registry
        // loads it.
        std::fclose(f);
    }
    g_Settings.Registry().SetFilesForTest({{"magic", ini}});
    g_Settings.Registry().Load("");
    CMagicConfig c = LoadMagicEffectSettings();
    EXPECT_EQ(c.colStart[0].GetHWColor(), res->info.colColorStart.GetHWColor());
    EXPECT_EQ(c.colStart[1].GetHWColor(), 0xFF102030u);
    EXPECT_EQ(c.colEnd[4].GetHWColor(), res->info.colColorEnd.GetHWColor());
    EXPECT_EQ(c.groups, 5) << "more than five groups are five";
    EXPECT_GT(c.period, 0.0f) << "a period of 0 would never wind the clocks down";
    std::remove(ini.c_str());
}

// The health bar: the lower half of its sprite, from one row below the
// middle, is the fill, drawn over the frame and cut at the value from the
// left; the shipped art keeps the fill's last row empty, so the bar shows
// the frame's bottom row under the fill.
TEST(PlantEffectShots, TheHealthBarsFillIsTheLowerHalfCutAtTheValue) {
    widgettest::ShippedGui gui;
    ASSERT_TRUE(gui.Ok());
    LoadPlantEffectSettings();
    hgeSprite* src = g_pResources->GetSprite("sprGameplay.Effect.PlantHealth");
    ASSERT_NE(src, nullptr);
    float tx, ty, w, h;
    src->GetTextureRect(&tx, &ty, &w, &h);
    CHealthIndicatorEffect bar;
    float fx, fy, fw, fh;
    bar.GetFillRect(&fx, &fy, &fw, &fh);
    EXPECT_EQ(fx, tx);
    // For a sprite 40 high whose texture starts at row 100, the fill starts at row 121 and is 20
    // rows high.
    EXPECT_EQ(fy, ty + h / 2 + 1);
    EXPECT_EQ(fw, w);
    EXPECT_EQ(fh, h / 2);

    bar.x = 400;
    bar.y = 300;
    // The full value comes first so that the next call is a drop.
    bar.SetValue(1.0f);
    bar.SetValue(0.5f); // a drop: the bar fades in
    bar.Update(5.0f);
    ASSERT_EQ(bar.alpha, 1.0f);
    const std::vector<DWORD> half = Draw([&] { bar.Render(); });
    // Written straight to the field and drawn without an update, so the bar keeps its alpha and
    // the two pictures differ only by where the fill is cut.
    bar.value = 1.0f;
    const std::vector<DWORD> full = Draw([&] { bar.Render(); });
    ASSERT_FALSE(half.empty());
    auto at = [](const std::vector<DWORD>& px, int x, int y) { return px[size_t(y) * 800 + size_t(x)]; };
    // The bar's top is at y + 6, its middle x at the node.
    const int top = 306, row = top + 2;
    // The bar's middle is at x 400, where a value of 0.5 cuts the fill: 390 lies in the part drawn
    // in both pictures, 410 in the part drawn only at the full value.
    EXPECT_EQ(at(half, 390, row), at(full, 390, row)) << "the fill's left half is drawn at value 0.5";
    EXPECT_NE(at(half, 410, row), at(full, 410, row)) << "the fill is cut at the value";
    // With a sprite 40 high this is 306 + 20 - 1 = 325.
    const int last = top + int(h / 2) - 1; // the fill's empty last row: the frame shows
    EXPECT_EQ(at(half, 410, last), at(full, 410, last));
}
