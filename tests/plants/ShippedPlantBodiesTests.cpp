// The shipped base plants as bodies: every base plant and every mix of gene
// groups that crossing can make grows a sensible tree with leaves and
// flowers, and a plant grown the field's way counts as grown when the field
// asks. Generated with the game's own classes over sprites of the shipped
// sizes.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "PlantBodyFixtures.h"
#include "plants/DNATable.h"
#include "plants/GeneGroups.h"

using namespace plantbody;

namespace {

const std::string kShipped = std::string(VG_BIN_DIR) + "/../stage/data/dna.dat";

struct Shipped : ::testing::Test {
    CFakeEngineScope engine;
    PartSprites sprites{6, 9, 9, 6};
    CDNATable lib{plantfix::DefaultNames()};
    void SetUp() override
    {
        ASSERT_TRUE(lib.Load(kShipped.c_str()));
        ASSERT_EQ(lib.GetCount(), 70);
        // The shipped "Gameplay.Plant" values.
        g_Settings.Registry().SetFilesForTest({{"gameplay.ini", std::string(VG_SOURCE_DIR) + "/data/gameplay.ini"}});
        g_Settings.Registry().Load("");
        g_PlantSettings = CPlantSettings();
        LoadPlantSettings();
        g_Settings.Registry().SetFilesForTest({});
    }
};

struct Stats {
    int segments = 0, leaves = 0, flowers = 0, petals = 0, depth = 0;
    float height = 0, width = 0;
};

Stats Measure(CDNARecord& r, int seed)
{
    CPlant p;
    p.SetDNARecord(&r);
    p.Generate(seed, false);
    Stats s;
    s.segments = p.GetSegmentCount();
    s.leaves = p.GetLeafCount();
    s.flowers = p.GetFlowerCount();
    for (const CPlantPart* q : p.GetRenderList()) s.petals += q->type == kPartPetal;
    s.depth = p.GetMaxDepth();
    s.height = p.GetHeight();
    s.width = p.GetMaxX() - p.GetMinX();
    return s;
}

} // namespace

TEST_F(Shipped, EveryBasePlantIsATreeWithLeavesAndFlowers)
{
    for (int i = 0; i < 70; ++i) {
        CDNARecord r = *lib.Get(i);
        const Stats s = Measure(r, static_cast<int>(r.hash));
        EXPECT_GE(s.segments, 8) << i;
        EXPECT_LE(s.segments, 320) << i;
        EXPECT_GE(s.leaves, 5) << i;
        EXPECT_GE(s.flowers, 2) << i;
        EXPECT_GE(s.height, 140.0f) << i;
        EXPECT_LE(s.height, 420.0f) << i;
        EXPECT_LE(s.width, 420.0f) << i;
        EXPECT_LE(s.depth, 18) << i;
    }
}

TEST_F(Shipped, EveryMixOfGeneGroupsStaysSane)
{
    std::vector<CGeneLeafGroup> groups;
    for (int g = 1; g <= CGeneLeafGroup::kCount; ++g) groups.emplace_back(g);
    CRandom rnd;
    rnd.Seed(77);
    Stats most;
    int fewestFlowers = 1 << 30;
    for (int n = 0; n < 1400; ++n) {
        // Within a zone (as a level crosses) for most, across zones (free
        // gardening and the designer) for the rest.
        const int zone = rnd.Int(0, 6);
        CDNARecord child;
        for (const CGeneLeafGroup& g : groups) {
            const int src = n < 1050 ? zone * 10 + rnd.Int(0, 9) : rnd.Int(0, 69);
            g.CopyTo(lib.Get(src)->genes, child.genes);
        }
        const Stats s = Measure(child, n + 1);
        EXPECT_LE(s.segments, 600) << n;
        EXPECT_LE(s.segments + s.leaves + s.petals + s.flowers, 1800) << n;
        EXPECT_GE(s.flowers, 1) << n;
        EXPECT_GE(s.segments, 6) << n;
        EXPECT_LE(s.height, 480.0f) << n;
        most.segments = std::max(most.segments, s.segments);
        most.leaves = std::max(most.leaves, s.leaves);
        most.petals = std::max(most.petals, s.petals);
        most.depth = std::max(most.depth, s.depth);
        most.height = std::max(most.height, s.height);
        fewestFlowers = std::min(fewestFlowers, s.flowers);
    }
    std::printf("mixes: at most %d segments, %d leaves, %d petals, depth %d, height %.0f; at least %d flowers\n",
                most.segments, most.leaves, most.petals, most.depth, most.height, fewestFlowers);
}

TEST_F(Shipped, APlantGrownTheFieldsWayCountsAsGrownWhenTheFieldAsks)
{
    // The field plants a seed at its initial age, grows it at 60 frames a
    // second with multiplier 1 and tests its goal when the growth-complete
    // event fires, comparing the growth fraction with the same threshold.
    const float c = g_PlantSettings.fCompleteGrowTreshold;
    std::vector<CGeneLeafGroup> groups;
    for (int g = 1; g <= CGeneLeafGroup::kCount; ++g) groups.emplace_back(g);
    CRandom rnd;
    rnd.Seed(5);
    // The seventy base plants, then crosses within each zone.
    for (int i = 0; i < 70 + 140; ++i) {
        CDNARecord r = *lib.Get(i % 70);
        if (i >= 70)
            for (const CGeneLeafGroup& g : groups) g.CopyTo(lib.Get((i % 7) * 10 + rnd.Int(0, 9))->genes, r.genes);
        CPlant p;
        CSceneNode* owner = nullptr;
        p.SetOwner(owner);
        p.SetDNARecord(&r);
        p.Generate(1000 + i, false);
        p.ResetGrowth(g_PlantSettings.fInitAge);
        float at = -1.0f, t = g_PlantSettings.fInitAge;
        for (int f = 0; f < 60 * 60 && at < 0.0f; ++f) {
            p.Update(1.0f / 60.0f);
            t += 1.0f / 60.0f;
            if (p.TakeGrowthComplete()) at = p.GetGrowthFraction();
        }
        EXPECT_GE(at, c) << "plant " << i << " is not grown enough when its growth completes (" << t << " s)";
    }
}

TEST(PlantShot, SameInputsGiveTheSamePicture)
{
    const std::string tool = std::string(VG_BIN_DIR) + "/plantshot";
    if (!std::filesystem::exists(tool)) GTEST_SKIP() << "plantshot not built";
    const std::string a = plantfix::TempPath("shot_a.png"), b = plantfix::TempPath("shot_b.png");
    const std::string sheetA = plantfix::TempPath("sheet_a.png"), sheetB = plantfix::TempPath("sheet_b.png");
    auto run = [&](const std::string& args) { return std::system((tool + " " + args + " 2>/dev/null").c_str()); };
    ASSERT_EQ(run(kShipped + " 25 9.5 " + a), 0);
    ASSERT_EQ(run(kShipped + " 25 9.5 " + b), 0);
    const auto pa = plantfix::ReadBytes(a);
    EXPECT_GT(pa.size(), 2000u);
    EXPECT_EQ(pa, plantfix::ReadBytes(b));
    ASSERT_EQ(run(kShipped + " 25 9.5 " + b + " 4242"), 0); // another seed, another tree
    EXPECT_NE(pa, plantfix::ReadBytes(b));

    ASSERT_EQ(run("--sheet " + kShipped + " " + sheetA), 0);
    ASSERT_EQ(run("--sheet " + kShipped + " " + sheetB), 0);
    const auto sa = plantfix::ReadBytes(sheetA);
    EXPECT_GT(sa.size(), pa.size());
    EXPECT_EQ(sa, plantfix::ReadBytes(sheetB));

    EXPECT_NE(run(kShipped + " 70 5 " + a), 0);     // no such record
    EXPECT_NE(run("/no/such/file 0 5 " + a), 0);     // no such file
    EXPECT_NE(run(kShipped + " 2 soon " + a), 0);    // not an age
    EXPECT_NE(run("--sheet " + kShipped), 0);        // no picture named
}
