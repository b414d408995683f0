// The designer's parameter block, its mapping onto a record and the random design.
#include <cstring>

#include "../plants/PlantFixtures.h"
#include "screens/designer/TreeDesignParams.h"

using namespace plantfix;

TEST(TreeDesignParams, ANewBlockIsZeroWithWhiteColours)
{
    CTreeDesignParams p;
    EXPECT_EQ(p.trunkSize, 0.0f);
    EXPECT_EQ(p.flowersDensity, 0.0f);
    EXPECT_EQ(p.liked1 | p.disliked2, 0u);
    EXPECT_EQ(p.trunkSprite | p.petalSprite, 0);
    const hgeColorHSV white(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(p.trunkColor, white);
    EXPECT_EQ(p.outerColor, white);
    EXPECT_EQ(CTreeDesignParams::GetSliders().size(), 25u + 27u);
}

TEST(TreeDesignParams, MappingBothWays)
{
    CDNARecord r = MakePlant(12);
    r.likes[0] = 11;
    r.likes[1] = 12;
    r.dislikes[0] = 13;
    r.dislikes[1] = 14;
    r.value = 7;
    r.zone = 4;
    r.genes.SetFloat(26, 9.0f);
    CTreeDesignParams p;
    p.LoadParamsFromRecord(r);
    EXPECT_EQ(p.limbsQuantity, 0.0f); // word 26 = 9 shows 0 limbs
    EXPECT_EQ(p.flowersPetalsCount, static_cast<float>(r.genes.GetInt(69)));
    EXPECT_EQ(p.trunkColor.h, r.genes.GetFloat(4));
    EXPECT_EQ(p.outerColor.a, r.genes.GetFloat(74));
    EXPECT_EQ(p.liked2, 12u);

    // Loading and applying unchanged gives the same record, bit for bit.
    CDNARecord back = r;
    p.ApplyParamsToRecord(back);
    EXPECT_EQ(std::memcmp(&back, &r, sizeof r), 0);

    p.limbsQuantity = 3.0f;
    p.flowersPetalsCount = 19.99f;
    p.leavesSize = 2.5f;
    p.innerColor.v = 0.25f;
    p.disliked1 = 99;
    CDNARecord out = r;
    p.ApplyParamsToRecord(out);
    EXPECT_EQ(out.genes.GetFloat(26), 6.0f);
    EXPECT_EQ(out.genes.GetInt(69), 19);
    EXPECT_EQ(out.genes.GetFloat(58), 2.5f);
    EXPECT_EQ(out.genes.GetFloat(77), 0.25f);
    EXPECT_EQ(out.dislikes[0], 99u);
    // Words and fields the designer does not show stay as the record holds them.
    for (int w : {0, 1, 2, 12, 17, 20, 23, 25, 27, 29, 31, 33, 35, 36, 40, 41, 56, 62, 63, 66, 70, 87, 90, 92, 98, 100, 102})
        EXPECT_EQ(out.genes.GetRaw(w), r.genes.GetRaw(w)) << w;
    EXPECT_EQ(out.value, 7);
    EXPECT_EQ(out.zone, 4);

    CTreeDesignParams again;
    again.LoadParamsFromRecord(out);
    EXPECT_EQ(again.flowersPetalsCount, 19.0f);
    EXPECT_EQ(again.limbsQuantity, 3.0f);
}

TEST(TreeDesignParams, SliderRangesAndClamping)
{
    CTreeDesignParams p;
    int count = 0;
    CTreeDesignParams::SetSliderRanges([&](int id, float lo, float hi) {
        ++count;
        EXPECT_NE(p.GetSliderValue(id), nullptr) << id;
        EXPECT_LT(lo, hi) << id;
    });
    EXPECT_EQ(count, 52);
    EXPECT_EQ(p.GetSliderValue(22), nullptr);
    EXPECT_EQ(p.GetSliderValue(83), &p.flowersPetalsCount);
    EXPECT_EQ(p.GetSliderValue(107), &p.outerColor.s);

    p.trunkSize = 5.0f;
    p.flowersPetalsCount = 0.0f;
    p.leavesSizeShift = -3.0f;
    p.trunkColorShift.h = 0.5f;
    p.ClampToSliderRanges();
    EXPECT_EQ(p.trunkSize, 0.9f);
    EXPECT_EQ(p.flowersPetalsCount, 1.0f);
    EXPECT_EQ(p.leavesSizeShift, -1.0f);
    EXPECT_EQ(p.trunkColorShift.h, 0.25f);
}

// The parameter sliders' ids, page by page, and back: a page's first and
// last slider and the ids just outside each page.
TEST(TreeDesignParams, EachParameterSliderHasItsPagesIdAndBindsItsValue) {
    CTreeDesignParams p;
    const struct {
        int k, id;
        float* value;
    } cases[] = {
        {0, 23, &p.trunkSize},       {8, 31, &p.limbsSpread},  {9, 48, &p.leavesSize},
        {16, 55, &p.leavesDensity},  {17, 79, &p.flowersSize}, {21, 83, &p.flowersPetalsCount},
        {24, 86, &p.flowersDensity},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CTreeDesignParams::ParamSliderId(c.k), c.id) << c.k;
        EXPECT_EQ(CTreeDesignParams::ParamIndex(c.id), c.k) << c.id;
        EXPECT_EQ(p.GetSliderValue(c.id), c.value) << c.id;
    }
    for (int k : {-1, 25}) EXPECT_EQ(CTreeDesignParams::ParamSliderId(k), -1) << k;
    // Around the pages: sub-tab buttons, colour sliders, grids.
    for (int id : {22, 32, 47, 56, 78, 87}) EXPECT_EQ(CTreeDesignParams::ParamIndex(id), -1) << id;
    for (int k = 0; k < DesignerSlider::kParamCount; ++k)
        EXPECT_EQ(CTreeDesignParams::ParamIndex(CTreeDesignParams::ParamSliderId(k)), k) << k;
}

TEST(TreeDesignParams, RandomDesign)
{
    CFakeEngineScope engine;
    CDNATable lib(DefaultNames());
    CDNARecord work;
    CTreeDesignParams p;
    const CDesignSpriteCounts sprites{3, 4, 5, 2};

    // Fewer than two plants: no cross, and no endless draw.
    EXPECT_FALSE(CTreeDesignParams::CrossRandomPlants(lib, work));
    lib.Set(MakePlant(1), 0);
    EXPECT_FALSE(CTreeDesignParams::CrossRandomPlants(lib, work));
    EXPECT_FALSE(p.NewRandomPlant(lib, work, sprites));

    FillLibrary(lib);
    for (int round = 0; round < 20; ++round) {
        CDNARecord child;
        ASSERT_TRUE(CTreeDesignParams::CrossRandomPlants(lib, child));
        EXPECT_EQ(child.parentA, -1);
        EXPECT_EQ(child.parentB, -1);
        EXPECT_EQ(child.zone, -1);
        EXPECT_EQ(lib.FindByHash(lib.Hash(child)), -1); // two different plants were crossed
    }

    ASSERT_TRUE(p.NewRandomPlant(lib, work, sprites));
    EXPECT_EQ(work.zone, -1);
    EXPECT_EQ(work.parentA, -1);
    EXPECT_GE(p.trunkSprite, 0);
    EXPECT_LT(p.trunkSprite, 3);
    EXPECT_LT(p.leavesSprite, 4);
    EXPECT_LT(p.petalSprite, 5);
    EXPECT_LT(p.flowerCenterSprite, 2);
    for (const auto& s : CTreeDesignParams::GetSliders()) {
        const float v = *p.GetSliderValue(s.id);
        EXPECT_GE(v, s.min) << s.id;
        EXPECT_LE(v, s.max) << s.id;
    }
    CTreeDesignParams check;
    check.LoadParamsFromRecord(work);
    EXPECT_EQ(check.trunkSize, p.trunkSize);
    EXPECT_EQ(work.genes.GetInt(69), static_cast<int>(p.flowersPetalsCount));
}

// The fake engine with its generator pinned: a seed of 0 ("from the clock")
// seeds the given number, so the random design can be checked draw for draw.
class PinnedEngine : public CFakeEngine {
public:
    explicit PinnedEngine(int pinned) : m_pinned(pinned) {}
    void Random_Seed(int seed) override { CFakeEngine::Random_Seed(seed == 0 ? m_pinned : seed); }

private:
    int m_pinned;
};

struct PinnedDesign {
    CDNARecord work;
    CTreeDesignParams params;
    int seeds = 0, draws = 0;
};

PinnedDesign DesignWithSeed(int pinned)
{
    PinnedEngine engine(pinned);
    HGE* saved = hge;
    hge = &engine;
    CDNATable lib(DefaultNames());
    FillLibrary(lib);
    PinnedDesign d;
    const CDesignSpriteCounts sprites{3, 4, 5, 2};
    const int before = engine.draws, seedsBefore = engine.seeds;
    EXPECT_TRUE(d.params.NewRandomPlant(lib, d.work, sprites));
    d.seeds = engine.seeds - seedsBefore;
    d.draws = engine.draws - before;
    hge = saved;
    return d;
}

TEST(TreeDesignParams, TheRandomDesignIsItsDrawsPinned)
{
    const PinnedDesign a = DesignWithSeed(2024);
    // Reseeds: from the clock to pick the parents, the cross's own seed of
    // their genes, from the clock again for the jitter. The draws, and what
    // they chose, are those of the engine's generator in this order.
    EXPECT_EQ(a.seeds, 3);
    EXPECT_EQ(a.draws, 79);
    EXPECT_EQ(a.params.trunkSprite, 1);
    EXPECT_EQ(a.params.leavesSprite, 2);
    EXPECT_EQ(a.params.petalSprite, 3);
    EXPECT_EQ(a.params.flowerCenterSprite, 1);
    EXPECT_FLOAT_EQ(a.params.trunkSize, 0.631924093f);
    EXPECT_FLOAT_EQ(a.params.flowersPetalsCount, 4.69439602f);
    EXPECT_EQ(a.work.genes.GetInt(69), 4);
    const PinnedDesign again = DesignWithSeed(2024);
    EXPECT_EQ(memcmp(&a.work, &again.work, sizeof a.work), 0) << "the same draws give the same plant";
    const PinnedDesign other = DesignWithSeed(7);
    EXPECT_NE(memcmp(&a.work, &other.work, sizeof a.work), 0) << "other draws give another plant";
}

TEST(TreeDesignParams, TheRandomDesignLeavesTheSizeShiftsUnvaried)
{
    CFakeEngineScope engine;
    const CDesignSpriteCounts sprites{3, 4, 5, 2};
    // Every plant has the same size shifts, so the cross passes them on
    // whichever parents it takes: in range they stay, out of range they are
    // clamped, and the jitter never moves them.
    const struct { float leaves, flowers, leavesShown, flowersShown; } cases[] = {
        {0.3f, -0.2f, 0.3f, -0.2f}, {5.0f, -0.9f, 1.0f, -0.5f}};
    for (const auto& c : cases) {
        CDNATable lib(DefaultNames());
        for (int i = 0; i < 12; ++i) {
            CDNARecord r = MakePlant(i);
            r.genes.SetFloat(60, c.leaves);
            r.genes.SetFloat(95, c.flowers);
            lib.Set(r, i);
        }
        CTreeDesignParams p;
        CDNARecord work;
        for (int round = 0; round < 5; ++round) {
            ASSERT_TRUE(p.NewRandomPlant(lib, work, sprites));
            EXPECT_EQ(p.leavesSizeShift, c.leavesShown);
            EXPECT_EQ(p.flowersSizeShift, c.flowersShown);
            EXPECT_EQ(work.genes.GetFloat(60), c.leavesShown);
            EXPECT_EQ(work.genes.GetFloat(95), c.flowersShown);
        }
    }
}
