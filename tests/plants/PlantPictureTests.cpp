// Plant thumbnails and seed icons on the real engine, headless, with the
// shipped plants and pictures.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "PixelTest.h"
#include "PlantBodyFixtures.h"
#include "PngShot.h"
#include "hgeresource.h"
#include "hgesprite.h"
#include "plants/DNATable.h"
#include "plants/PlantThumbnails.h"
#include "plants/SeedIcon.h"

namespace {

class PlantPictures : public pixeltest::PixelTest {
protected:
    static void SetUpTestSuite()
    {
        PixelTest::SetUpTestSuite();
        saved = hge;
        if (!engine->Ok()) return;
        hge = engine->Get();
        g_pResources = new hgeResourceManager("data/verdigrove.res");
        g_pDNATable = new CDNATable(CPlantNameGenerator::FromStringTable(g_pResources->GetStringTable("strNames")));
        g_pDNATable->Load("data/dna.dat");
        g_pPartSprites = new CPartSpriteLibrary;
        g_pPartSprites->Init(g_pResources);
        plantbody::LoadSettings();
    }
    static void TearDownTestSuite()
    {
        delete g_pPartSprites;
        g_pPartSprites = nullptr;
        delete g_pDNATable;
        g_pDNATable = nullptr;
        delete g_pResources;
        g_pResources = nullptr;
        hge = saved;
        PixelTest::TearDownTestSuite();
    }

    // The whole 512 x 512 target of a cache.
    static std::vector<DWORD> Read(const CPlantThumbnails& t)
    {
        std::vector<DWORD> px(512 * 512, 0);
        EXPECT_TRUE(hge->Gfx_ReadPixels(t.GetTarget(), 0, 0, 512, 512, px.data()));
        return px;
    }

    static HGE* saved;
};

HGE* PlantPictures::saved = nullptr;

TEST_F(PlantPictures, ShippedPartSpritesFillTheLibrary)
{
    for (int set = 0; set < 6; ++set) EXPECT_EQ(g_pPartSprites->GetTrunkList(set)->count, 3) << set;
    EXPECT_EQ(g_pPartSprites->GetTrunkList(6)->count, 0);
    EXPECT_EQ(g_pPartSprites->GetList(CPartSpriteLibrary::kLeaves)->count, 9);
    EXPECT_EQ(g_pPartSprites->GetList(CPartSpriteLibrary::kFlowers)->count, 9);
    EXPECT_EQ(g_pPartSprites->GetList(CPartSpriteLibrary::kFlowerCenters)->count, 6);
    // Segments measure their length by the hot spot: at the bottom edge.
    float hx, hy;
    g_pPartSprites->GetTrunkList(0)->sprites[0]->GetHotSpot(&hx, &hy);
    EXPECT_FLOAT_EQ(hy, g_pPartSprites->GetTrunkList(0)->sprites[0]->GetHeight());
}

// Every part picture lies in one texture, so that a plant is drawn in one
// batch; around each kind's band the texture repeats the band's edge pixels,
// so filtering at a band's edge samples what it would at a texture's edge.
TEST_F(PlantPictures, PartPicturesShareOneTextureWithRepeatedEdges)
{
    const int lists[] = {0, 1, 2, 3, 4, 5, CPartSpriteLibrary::kLeaves, CPartSpriteLibrary::kFlowers,
                         CPartSpriteLibrary::kFlowerCenters};
    HTEXTURE tex = g_pPartSprites->GetTrunkList(0)->sprites[0]->GetTexture();
    ASSERT_NE(tex, 0u);
    const int tw = hge->Texture_GetWidth(tex), th = hge->Texture_GetHeight(tex);
    DWORD* px = hge->Texture_Lock(tex, true);
    ASSERT_NE(px, nullptr);
    auto at = [&](int x, int y) { return px[size_t(y) * size_t(tw) + size_t(x)]; };
    // The bands: bark (every bark set together), leaves, petals, centres.
    struct Band {
        int x1 = 1 << 20, y1 = 1 << 20, x2 = -1, y2 = -1;
    } bands[4];
    for (int l : lists) {
        const CSpriteList* list = g_pPartSprites->GetList(l);
        Band& b = bands[l < CPartSpriteLibrary::kTrunkLists ? 0 : l - CPartSpriteLibrary::kLeaves + 1];
        for (int i = 0; i < list->count; ++i) {
            EXPECT_EQ(list->sprites[i]->GetTexture(), tex) << "list " << l << " sprite " << i;
            float x, y, w, h;
            list->sprites[i]->GetTextureRect(&x, &y, &w, &h);
            b.x1 = std::min(b.x1, int(x));
            b.y1 = std::min(b.y1, int(y));
            b.x2 = std::max(b.x2, int(x + w) - 1);
            b.y2 = std::max(b.y2, int(y + h) - 1);
        }
    }
    for (const Band& b : bands) {
        SCOPED_TRACE(b.y1);
        ASSERT_GE(b.x2, b.x1);
        int wrong = 0;
        for (int y = b.y1 - 2; y <= b.y2 + 2; ++y) {
            if (y < 0 || y >= th) continue;
            for (int x = b.x1; x <= b.x2 + 2 && x < tw; ++x) {
                const int sx = std::min(x, b.x2), sy = std::clamp(y, b.y1, b.y2);
                if ((sx != x || sy != y) && at(x, y) != at(sx, sy)) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
    hge->Texture_Unlock(tex);
}

TEST_F(PlantPictures, ThumbnailCellsKeysAndSizes)
{
    CPlantThumbnails t(56, 56);
    EXPECT_EQ(t.GetColumns(), 9);
    EXPECT_EQ(t.GetRows(), 9);
    EXPECT_EQ(t.GetLimit(), 81);
    for (int i = 0; i < 70; ++i) t.Add(i, nullptr, 0, 0);
    t.Add(3, nullptr, 0, 0); // already there
    EXPECT_EQ(t.GetCount(), 70);
    for (int i = 0; i < 12; ++i) t.Add(i, nullptr, 40, 40);
    EXPECT_EQ(t.GetCount(), 81); // the 82nd picture is refused
    EXPECT_NE(t.Find(10, 40, 40), nullptr);
    EXPECT_EQ(t.Find(11, 40, 40), nullptr);
    EXPECT_NE(t.Find(5, 0, 0), nullptr);
    EXPECT_EQ(t.Find(-1, 0, 0), nullptr);
    float x, y, w, h;
    t.Find(10, 0, 0)->GetTextureRect(&x, &y, &w, &h);
    EXPECT_FLOAT_EQ(x, 56.0f);
    EXPECT_FLOAT_EQ(y, 56.0f);

    t.SetOwner(0);
    EXPECT_EQ(t.GetCount(), 81);
    t.SetOwner(4);
    EXPECT_EQ(t.GetCount(), 0);
    hgeSprite background(0, 0, 0, 40, 50);
    t.Add(7, &background, 0, 0);
    ASSERT_EQ(t.GetCount(), 1);
    EXPECT_EQ(t.GetEntry(0)->width, 40);
    EXPECT_EQ(t.GetEntry(0)->height, 50);
    t.Find(7, 40, 50)->GetTextureRect(&x, &y, &w, &h);
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_FLOAT_EQ(y, 0.0f);
}

// A plant at least as wide as high is scaled by its padded width, else by
// its padded height, whatever the other side of the cell would allow: a wide
// plant in a low cell may reach past the cell's top, cut by its clipping.
TEST(PlantThumbnailScale, ByTheWidthOfAWidePlantAndTheHeightOfATallOne)
{
    struct Case {
        float a, b, p, q, scale;
    } cases[] = {
        {56, 56, 112, 56, 0.5f},  // twice as wide as high
        {56, 56, 56, 112, 0.5f},  // twice as high as wide
        {56, 56, 80, 80, 0.7f},   // as wide as high: by the width
        {50, 32, 100, 90, 0.5f},  // wide in a low cell: the height would give 0.36
        {50, 32, 90, 100, 0.32f}, // tall in a low cell
        {32, 50, 90, 100, 0.5f},  // tall in a narrow cell: the width would give 0.36
        {0, 56, 80, 60, 0.0f},    // no inner width left
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CPlantThumbnails::Scale(c.a, c.b, c.p, c.q), c.scale)
            << c.a << " x " << c.b << ", plant " << c.p << " x " << c.q;
}

TEST_F(PlantPictures, APictureStaysInItsOwnCellAndComesBackAfterTheDeviceIsLost)
{
    CPlantThumbnails t(56, 56);
    t.SetMargins(3.0f, 12.0f); // an inner area far from square
    for (int i : {20, 41, 64}) t.Add(i, nullptr, 0, 0);
    const std::vector<DWORD> before = Read(t);
    for (int y = 0; y < 512; ++y) {
        for (int x = 0; x < 512; ++x) {
            const bool inCell = y < 56 && x < 3 * 56;
            const DWORD c = before[size_t(y) * 512 + size_t(x)];
            if (!inCell) {
                ASSERT_EQ(GETA(c), 0u) << "ink outside the cells at " << x << "," << y;
            } else {
                ASSERT_EQ(GETA(c), 255u) << "a cell not cleared whole at " << x << "," << y;
            }
        }
    }
    // Each cell shows its plant: something brighter than the black ground.
    for (int cell = 0; cell < 3; ++cell) {
        int ink = 0;
        for (int y = 0; y < 56; ++y)
            for (int x = cell * 56; x < cell * 56 + 56; ++x) {
                const DWORD c = before[size_t(y) * 512 + size_t(x)];
                ink += (GETR(c) + GETG(c) + GETB(c)) > 90;
            }
        EXPECT_GT(ink, 40) << "cell " << cell;
    }
    WritePngShot(ShotFolder() + "/thumbnails.png", 512, 512, before);

    hge->Gfx_SimulateDeviceLoss();
    t.Restore();
    ASSERT_NE(t.GetTarget(), 0);
    EXPECT_EQ(t.Find(41, 0, 0)->GetTexture(), t.GetTexture());
    const std::vector<DWORD> after = Read(t);
    EXPECT_EQ(before, after);
}

// A cell drawn again for another owner (the level start window's line of
// the next zone) shows only its new picture: the whole cell is cleared, the
// margins too, so no part of the picture it held before stays below or
// beside the new plant (with the start window's margins of 3 above and below,
// the plant stands on the inner bottom edge, 3 rows above the cell's own).
TEST_F(PlantPictures, ACellDrawnAgainKeepsNothingOfItsLastPicture)
{
    CPlantThumbnails reused(56, 56), fresh(56, 56);
    for (CPlantThumbnails* t : {&reused, &fresh})
        t->SetMargins(0, 3);
    reused.SetOwner(1);
    reused.Add(20, nullptr, 0, 0);
    reused.SetOwner(2);
    reused.Add(41, nullptr, 0, 0);
    fresh.SetOwner(2);
    fresh.Add(41, nullptr, 0, 0);
    const std::vector<DWORD> a = Read(reused), b = Read(fresh);
    int differ = 0, firstRow = -1;
    for (int y = 0; y < 56; ++y)
        for (int x = 0; x < 56; ++x)
            if (a[size_t(y) * 512 + size_t(x)] != b[size_t(y) * 512 + size_t(x)]) {
                differ++;
                if (firstRow < 0)
                    firstRow = y;
            }
    EXPECT_EQ(differ, 0) << "pixels of the cell's last picture stay, from row " << firstRow;
}

// A plant at least as wide as high is scaled by its padded width, a slimmer
// one by its padded height, however little room the inner area leaves on the
// other side (the level start window pads its pictures at the top and the
// bottom only). Each picture is compared with the plant drawn by hand at the
// scale its shape calls for, standing centred on the inner bottom edge.
TEST_F(PlantPictures, AThumbnailIsScaledByThePaddedSideThePlantsShapeChooses)
{
    struct Shape {
        int index = -1;
        float P = 0, Q = 0; // padded width and height
    };
    auto grown = [](int index, CPlant& plant) {
        plant.SetDNAIndex(index);
        const CDNARecord* r = plant.GetRecord();
        if (!r)
            return false;
        plant.Generate(static_cast<int>(r->hash), false);
        plant.SetTint(DWORD(0), 1.0f, false);
        plant.RefreshColors();
        return plant.GetRoot() != nullptr;
    };
    // The library's widest and slimmest plants.
    Shape wide, slim;
    for (int i = 0; i < g_pDNATable->GetCount(); ++i) {
        CPlant plant;
        if (!grown(i, plant))
            continue;
        const Shape s{i, plant.GetMaxX() - plant.GetMinX() + 60.0f, plant.GetHeight() + 30.0f};
        if (wide.index < 0 || s.P / s.Q > wide.P / wide.Q)
            wide = s;
        if (slim.index < 0 || s.P / s.Q < slim.P / slim.Q)
            slim = s;
    }
    ASSERT_GE(wide.P / wide.Q, 1.2f) << "no plant of the library is clearly wider than high";
    ASSERT_LE(slim.P / slim.Q, 0.85f) << "no plant of the library is clearly higher than wide";

    struct Case {
        const char* what;
        Shape shape;
        float marginX, marginY;
        bool byWidth; // the scale its shape calls for: a / P, else b / Q
    };
    // Margins that leave the other side half the room the chosen scale needs,
    // or more than it: either way the other side's scale differs.
    const float tight = 28.0f * wide.Q / wide.P;
    const Case cases[] = {
        {"a wide plant with little height", wide, 0.0f, (56.0f - tight) / 2.0f, true},
        {"a wide plant with little width", wide, 12.0f, 0.0f, true},
        {"a slim plant with little width", slim, (56.0f - 28.0f * slim.P / slim.Q) / 2.0f, 0.0f, false},
        {"a slim plant with little height", slim, 0.0f, 12.0f, false},
    };
    HTARGET by = hge->Target_Create(512, 512, false);
    ASSERT_NE(by, 0u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float a = 56.0f - 2.0f * c.marginX, b = 56.0f - 2.0f * c.marginY;
        const float k = c.byWidth ? a / c.shape.P : b / c.shape.Q;
        const float other = c.byWidth ? b / c.shape.Q : a / c.shape.P;
        ASSERT_GT(std::fabs(other - k), 0.05f * k) << "the case cannot tell the two sides apart";

        CPlantThumbnails t(56, 56);
        t.SetMargins(c.marginX, c.marginY);
        t.Add(c.shape.index, nullptr, 0, 0);
        ASSERT_EQ(t.GetCount(), 1);
        const std::vector<DWORD> shown = Read(t);

        CPlant plant;
        ASSERT_TRUE(grown(c.shape.index, plant));
        ASSERT_TRUE(hge->Gfx_BeginScene(by));
        hge->Gfx_Clear(0xFF000000);
        hge->Gfx_SetClipping(0, 0, 56, 56);
        plant.Render(c.marginX + a / 2.0f + (30.0f - plant.GetMinX() - c.shape.P / 2.0f) * k, b + c.marginY, k);
        hge->Gfx_SetClipping();
        hge->Gfx_EndScene();
        std::vector<DWORD> drawn(512 * 512, 0);
        ASSERT_TRUE(hge->Gfx_ReadPixels(by, 0, 0, 512, 512, drawn.data()));

        int ink = 0, off = 0;
        for (int y = 0; y < 56; ++y)
            for (int x = 0; x < 56; ++x) {
                const DWORD s = shown[size_t(y) * 512 + size_t(x)], d = drawn[size_t(y) * 512 + size_t(x)];
                ink += (GETR(d) + GETG(d) + GETB(d)) > 60;
                const int diff = std::max({std::abs(int(GETR(s)) - int(GETR(d))), std::abs(int(GETG(s)) - int(GETG(d))),
                                           std::abs(int(GETB(s)) - int(GETB(d)))});
                off += diff > 24;
            }
        EXPECT_GT(ink, 60) << "the plant drawn by hand shows little";
        EXPECT_LE(off, 6) << "the picture is not the plant at scale " << k << " (the other side's " << other << ")";
    }
    hge->Target_Free(by);
}

TEST_F(PlantPictures, TheSamePlantAlwaysGetsTheSameSeed)
{
    const uint32_t hash = g_pDNATable->Get(12)->hash;
    CSeedIcon a(hash, 2), b(hash, 2);
    EXPECT_EQ(a.GetCell(), b.GetCell());
    EXPECT_EQ(a.GetScaleX(), b.GetScaleX());
    EXPECT_EQ(a.GetScaleY(), b.GetScaleY());
    ASSERT_TRUE(a.OwnsTexture());
    auto pixels = [](const CSeedIcon& icon) {
        HTEXTURE tex = icon.GetSprite()->GetTexture();
        DWORD* p = hge->Texture_Lock(tex, true, 0, 0, 32, 32);
        std::vector<DWORD> out;
        if (p) {
            const int pitch = hge->Texture_GetWidth(tex);
            for (int y = 0; y < 32; ++y) out.insert(out.end(), p + y * pitch, p + y * pitch + 32);
            hge->Texture_Unlock(tex);
        }
        return out;
    };
    const std::vector<DWORD> pa = pixels(a);
    ASSERT_EQ(pa.size(), 1024u);
    EXPECT_EQ(pa, pixels(b));
    int opaque = 0;
    for (DWORD c : pa) opaque += GETA(c) > 200;
    EXPECT_GT(opaque, 150); // a seed, not an empty square

    // A rebuild keeps the icon's own texture.
    const HTEXTURE tex = a.GetSprite()->GetTexture();
    a.Build(g_pDNATable->Get(40)->hash, 5);
    EXPECT_EQ(a.GetSprite()->GetTexture(), tex);

    // A zone's own row; other zones any of the 91 seeds.
    std::set<int> row3, any;
    for (uint32_t h = 1; h < 400; ++h) {
        CSeedIcon z3(h * 2654435761u, 3);
        EXPECT_GE(z3.GetCell(), 26);
        EXPECT_LE(z3.GetCell(), 38);
        row3.insert(z3.GetCell());
        CSeedIcon z0(h * 40503u, h % 2 ? 0 : 8);
        EXPECT_GE(z0.GetCell(), 0);
        EXPECT_LE(z0.GetCell(), 90);
        any.insert(z0.GetCell());
        EXPECT_TRUE(z0.GetScaleX() == 1.0f || z0.GetScaleY() == 1.0f);
        EXPECT_GE(std::min(z0.GetScaleX(), z0.GetScaleY()), 0.85f);
    }
    EXPECT_EQ(row3.size(), 13u);
    EXPECT_GT(any.size(), 70u);
}

TEST(SeedIcon, WithoutATextureOfItsOwnItShowsTheAtlasCell)
{
    // The fake engine makes no textures: the icon falls back to the atlas.
    CFakeEngineScope engine;
    hgeResourceManager* saved = g_pResources;
    g_pResources = nullptr;
    {
        CSeedIcon icon(0x1234u, 4);
        EXPECT_FALSE(icon.OwnsTexture());
        float x, y, w, h;
        icon.GetSprite()->GetTextureRect(&x, &y, &w, &h);
        EXPECT_FLOAT_EQ(x, 32.0f * float(icon.GetCell() % 13));
        EXPECT_FLOAT_EQ(y, 32.0f * 3);
        EXPECT_FLOAT_EQ(w, 32.0f);
    }
    g_pResources = saved;
}

} // namespace
