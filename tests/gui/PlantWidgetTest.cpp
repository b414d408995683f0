// The plant view and the plant preview in a window, on the real engine
// headless with the shipped plants and pictures; the picture of the window
// is kept in the build folder ("shots/plant_widgets.png").
#include <memory>

#include "PngShot.h"
#include "WidgetTestUtil.h"
#include "gui/GuiPlantPreview.h"
#include "gui/GuiPlantView.h"
#include "hgesprite.h"
#include "plants/DNATable.h"
#include "plants/PartSpriteLibrary.h"
#include "plants/Plant.h"
#include "plants/PlantSettings.h"

namespace {

struct PlantWidgets : ::testing::Test {
    widgettest::ShippedGui gui;
    void SetUp() override
    {
        ASSERT_TRUE(gui.Ok());
        g_pDNATable = new CDNATable(CPlantNameGenerator::FromStringTable(g_pResources->GetStringTable("strNames")));
        ASSERT_TRUE(g_pDNATable->Load("data/dna.dat"));
        g_pPartSprites = new CPartSpriteLibrary;
        g_pPartSprites->Init(g_pResources);
        LoadPlantSettings();
    }
    void TearDown() override
    {
        delete g_pPartSprites;
        g_pPartSprites = nullptr;
        delete g_pDNATable;
        g_pDNATable = nullptr;
    }
    static void Place(hgeGUIObject& c, float x, float y, float w, float h) { c.rect.Set(x, y, x + w, y + h); }
};

// An aura that only counts what the view asks of it.
struct CountingAura : IPlantAura {
    static inline int made = 0, started = 0, updates = 0, stops = 0;
    void Place(float, float, float) override {}
    void Start() override { ++started; }
    void Stop(bool) override { ++stops; }
    void Update(float) override { ++updates; }
    void RenderBack() override {}
    void RenderFront() override {}
};

TEST_F(PlantWidgets, ViewAndPreviewGrowTheirPlantsInAWindow)
{
    hgeSprite empty(0, 0, 0, 40, 40);
    empty.SetColor(0xFF806040);
    CGuiPlantView view(1, nullptr, &empty, nullptr);
    Place(view, 20, 40, 310, 350);
    EXPECT_FALSE(view.bEnabled);

    CGuiPlantView none(2, nullptr, &empty, nullptr);
    Place(none, 340, 40, 120, 120);
    none.SetPlant(nullptr, false);
    EXPECT_FALSE(none.ShowsPlant());

    const CDNARecord* rec = g_pDNATable->Get(25);
    ASSERT_NE(rec, nullptr);
    view.SetPlant(rec, false);
    EXPECT_TRUE(view.ShowsPlant());
    EXPECT_TRUE(view.bEnabled);
    EXPECT_TRUE(view.GetPlant()->IsQuick());
    EXPECT_LE(view.GetScale(), 1.0f);
    view.ResetGrowth();

    CGuiPlantPreview preview(3);
    Place(preview, 620, 560, 0, 0);
    auto* plant = new CPlant;
    plant->SetDNAIndex(47);
    plant->Generate(static_cast<int>(g_pDNATable->Get(47)->hash), true);
    plant->ResetGrowth(0.0f);
    preview.SetPlant(plant);
    preview.growSpeed = 2.0f;
    preview.scale = 0.8f;

    // Quick plants grow within a few seconds.
    for (int i = 0; i < 300; ++i) {
        view.Update(1.0f / 60.0f);
        preview.Update(1.0f / 60.0f);
    }
    EXPECT_GT(view.GetPlant()->GetGrowthFraction(), 0.95f);
    EXPECT_GT(plant->GetGrowthFraction(), 0.95f);

    HTARGET target = hge->Target_Create(800, 600, false);
    ASSERT_NE(target, 0);
    hge->Gfx_BeginScene(target);
    hge->Gfx_Clear(0xFF30403A);
    view.Render();
    none.Render();
    preview.Render();
    hge->Gfx_EndScene();
    std::vector<DWORD> px(800 * 600);
    ASSERT_TRUE(hge->Gfx_ReadPixels(target, 0, 0, 800, 600, px.data()));
    hge->Target_Free(target);
    WritePngShot(ShotFolder() + "/plant_widgets.png", 800, 600, px);

    auto changed = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += px[size_t(y) * 800 + size_t(x)] != 0xFF30403A;
        return n;
    };
    EXPECT_GT(changed(20, 40, 330, 390), 2000);   // the view's plant
    EXPECT_EQ(changed(20, 0, 330, 40), 0);        // nothing above its rectangle
    EXPECT_EQ(changed(380, 80, 420, 120), 1600);  // the empty picture, centred
    EXPECT_GT(changed(480, 200, 800, 560), 1000); // the preview's plant, standing on its foot
}

TEST_F(PlantWidgets, FittingTintAndAura)
{
    CGuiPlantView view(1, nullptr, nullptr, nullptr);
    Place(view, 0, 0, 200, 400);
    // A wide plant in a narrow view is scaled by its width with the margins.
    int wide = -1;
    float best = 0;
    for (int i = 0; i < 70; ++i) {
        CPlant p;
        p.SetDNAIndex(i);
        p.Generate(static_cast<int>(g_pDNATable->Get(i)->hash), true);
        const float w = p.GetMaxX() - p.GetMinX();
        if (w > best) best = w, wide = i;
    }
    view.SetPlant(g_pDNATable->Get(wide), false);
    const CPlant& p = *view.GetPlant();
    const float k = view.GetScale();
    EXPECT_LE(k, 200.0f / (p.GetMaxX() - p.GetMinX() + 60.0f) + 1e-5f);
    EXPECT_LE(k, 1.0f);
    // Centred: the margins left and right of the plant's extent match.
    const float left = view.GetOffsetX() + p.GetMinX() * k, right = view.GetOffsetX() + p.GetMaxX() * k;
    EXPECT_NEAR(left, 200.0f - right, 2.0f);

    // A fading window fades the plant: the control's alpha weights the tint.
    view.SetColors(1.0f, 0.0f, 0.0f, 1.0f);
    view.SetColor(0x80FFFFFF);
    const CPlantPart* root = p.GetRoot();
    EXPECT_EQ(GETA(root->packedColor), 0x80u);
    EXPECT_EQ(GETR(root->packedColor), 0xFFu);
    EXPECT_EQ(GETG(root->packedColor), 0u);

    // The aura comes from the level's maker, and only for magic plants.
    CGuiPlantView::SetAuraMaker([](CSceneNode*, const CPlant*) -> IPlantAura* {
        ++CountingAura::made;
        return new CountingAura;
    });
    CDNARecord magic = *g_pDNATable->Get(3);
    magic.magicZone = 2;
    view.SetPlant(&magic, true);
    EXPECT_EQ(CountingAura::made, 1);
    EXPECT_EQ(CountingAura::started, 1);
    EXPECT_EQ(CountingAura::updates, 200); // shown fully grown from the first frame
    view.SetPlant(g_pDNATable->Get(4), true); // no magic: the aura stops
    EXPECT_EQ(CountingAura::stops, 1);
    CGuiPlantView::SetAuraMaker(nullptr);
}

} // namespace
