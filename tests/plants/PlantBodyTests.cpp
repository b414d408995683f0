// Plant bodies: settings, generation, growth, wind, dying and parts.
#include <cmath>
#include <set>

#include "HeadlessEngine.h"
#include "PlantBodyFixtures.h"
#include "records/FieldBackup.h"
#include "scene/SceneNode.h"

using namespace plantbody;

namespace {

struct PlantTest : ::testing::Test {
    CFakeEngineScope engine;
    PartSprites sprites;
    CDNARecord record = TreeRecord();
    void SetUp() override { LoadSettings(); }
    CFakeEngine& Fake() { return *static_cast<CFakeEngine*>(hge); }
};

int CountType(const CPlant& p, int types)
{
    struct C {
        static int Walk(const CPlantPart* q, int types)
        {
            int n = 0;
            for (; q; q = q->next) {
                if (q->Is(types)) ++n;
                if (q->child) n += Walk(q->child, types);
            }
            return n;
        }
    };
    return C::Walk(p.GetRoot(), types);
}

template <class F> void ForParts(const CPlant& p, F f)
{
    struct C {
        static void Walk(CPlantPart* q, F& f)
        {
            for (; q; q = q->next) {
                f(q);
                if (q->child) Walk(q->child, f);
            }
        }
    };
    C::Walk(p.GetRoot(), f);
}

} // namespace

TEST(PlantSettings, DerivedValuesAndRescaling)
{
    CFakeEngineScope engine;
    LoadSettings();
    const CPlantSettings& s = g_PlantSettings;
    EXPECT_FLOAT_EQ(s.fGrowPeriod, 15.0f);
    EXPECT_FLOAT_EQ(s.fInitAge, 2.25f);
    EXPECT_FLOAT_EQ(s.normal[kGrowFlower], 0.25f);
    EXPECT_FLOAT_EQ(s.normal[kGrowLeaf], 0.75f);
    EXPECT_FLOAT_EQ(s.normal[kGrowLimbWidth], 4.95f);
    EXPECT_FLOAT_EQ(s.normal[kGrowLimbLength], 1.05f);
    EXPECT_FLOAT_EQ(s.normal[kGrowTrunkWidth], 12.0f);
    EXPECT_FLOAT_EQ(s.normal[kGrowTrunkLength], 1.05f);
    EXPECT_FLOAT_EQ(s.normal[kGrowHideWidth], 0.025f);
    EXPECT_FLOAT_EQ(s.quick[kGrowFlower], 0.23255813f);
    EXPECT_FLOAT_EQ(s.quick[kGrowHideWidth], 0.0f);
    EXPECT_FLOAT_EQ(s.fDynamicsStep, 0.04f);
    EXPECT_FLOAT_EQ(s.fCompleteGrowTreshold, 0.8f);
    EXPECT_NEAR(s.deadTint[0], 0x48 / 255.0f, 1e-6);
    EXPECT_NEAR(s.deadTint[3], 0xE0 / 255.0f, 1e-6);

    LoadSettings("grow_life_time = 120\nfUpdateDynamicsFPS = 50");
    EXPECT_FLOAT_EQ(s.fGrowPeriod, 30.0f);
    EXPECT_FLOAT_EQ(s.normal[kGrowLeaf], 1.5f);
    EXPECT_FLOAT_EQ(s.normal[kGrowTrunkWidth], 24.0f);
    EXPECT_FLOAT_EQ(s.normal[kGrowFlower], 0.25f); // not scaled by G
    EXPECT_FLOAT_EQ(s.fDynamicsStep, 0.02f);
    LoadSettings();
}

TEST_F(PlantTest, SameRecordAndSeedGiveTheSameTree)
{
    CPlant a, b;
    a.SetDNARecord(&record);
    b.SetDNARecord(&record);
    a.Generate(1234, false);
    hge->Random_Seed(99);
    hge->Random_Float(0, 1); // unrelated draws in between change nothing
    b.Generate(1234, false);
    EXPECT_EQ(Describe(a), Describe(b));
    EXPECT_GT(a.GetSegmentCount(), 10);
    EXPECT_GT(a.GetLeafCount(), 10);
    EXPECT_GT(a.GetFlowerCount(), 0);
    EXPECT_EQ(a.GetSeed(), 1234);

    b.Generate(4321, false);
    EXPECT_NE(Describe(a), Describe(b));

    // Seed 0 draws a seed of 1..99999 and keeps it; generating with it again
    // gives the same tree.
    b.Generate(0, false);
    EXPECT_GE(b.GetSeed(), 1);
    EXPECT_LE(b.GetSeed(), 99999);
    const std::string first = Describe(b);
    b.Generate(b.GetSeed(), false);
    EXPECT_EQ(first, Describe(b));
}

TEST_F(PlantTest, GenerationSeedsWhereItMustAndNowhereElse)
{
    CPlant p;
    p.SetDNARecord(&record);
    Fake().seeds = 0;
    p.Generate(777, false);
    // The tree, the leaves and the flowers with the plant's seed, then each
    // of the three samples with 6.
    EXPECT_EQ(Fake().seeds, 6);
    EXPECT_EQ(Fake().lastSeed, 6);
    ASSERT_NE(p.GetSampleFlower(), nullptr);
    ASSERT_NE(p.GetSampleLeaf(), nullptr);
    ASSERT_NE(p.GetSampleLimb(), nullptr);
    EXPECT_EQ(p.GetSampleLimb()->type, kPartLimb);
    EXPECT_FLOAT_EQ(p.GetSampleFlower()->angle, 3.14159265f);
    // The samples leave the record's genes and the plant's counters alone.
    EXPECT_EQ(record.genes, TreeRecord().genes);
    EXPECT_EQ(p.GetSegmentCount(), CountType(p, kPartSegment));
    EXPECT_EQ(p.GetLeafCount(), CountType(p, kPartLeaf));
}

TEST_F(PlantTest, TreeShapeRules)
{
    CPlant p;
    p.SetDNARecord(&record);
    p.Generate(55, false);
    // Tips: every part without children; no trunk segment is a tip.
    ForParts(p, [](CPlantPart* q) {
        if (q->Is(kPartSegment)) {
            bool segChild = false;
            for (CPlantPart* c = q->child; c; c = c->next) segChild |= c->Is(kPartSegment);
            EXPECT_EQ(q->tip != 0, !segChild);
            if (q->type == kPartTrunk) { EXPECT_EQ(q->tip, 0); }
            EXPECT_TRUE(q->visible);
        }
    });
    // The render list draws every segment, flower and petal once, and the
    // leaves of the limbs that do not leave the trunk: a limb growing
    // straight from the trunk keeps its leaves undrawn.
    std::set<const CPlantPart*> drawn(p.GetRenderList().begin(), p.GetRenderList().end());
    EXPECT_EQ(drawn.size(), p.GetRenderList().size());
    int drawnLeaves = 0, undrawnLeaves = 0;
    ForParts(p, [&](CPlantPart* q) {
        if (q->type != kPartLeaf) return;
        const CPlantPart* limb = q->parent;
        bool shown = limb && limb->type == kPartLimb && !(limb->parent && limb->parent->type == kPartTrunk);
        EXPECT_EQ(drawn.count(q), shown ? 1u : 0u);
        (shown ? drawnLeaves : undrawnLeaves)++;
    });
    EXPECT_GT(drawnLeaves, 0);
    EXPECT_GT(undrawnLeaves, 0) << "the tree has no limb with leaves on the trunk: the rule goes untested";
    EXPECT_EQ(static_cast<int>(drawn.size()), CountType(p, kPartSegment | kPartFlower | kPartPetal) + drawnLeaves);
    EXPECT_EQ(static_cast<int>(p.GetLimbList().size()), CountType(p, kPartLimb));
    // FindPart finds segments by number.
    EXPECT_EQ(p.FindPart(0), nullptr);
    EXPECT_EQ(p.FindPart(1), p.GetRoot());
    EXPECT_EQ(p.FindPart(100000), nullptr);
    // The bounds are the root quad's; the trunk takes hits, empty air does not.
    const hgeRect b = p.GetBounds();
    EXPECT_LT(b.x1, 0.0f);
    EXPECT_GT(b.x2, 0.0f);
    EXPECT_TRUE(p.HitTest(hgeRect(-2, -20, 2, -10)));
    EXPECT_FALSE(p.HitTest(hgeRect(500, 500, 510, 510)));
    // The trunk line runs from the top down, x following the trunk.
    const auto& line = p.GetTrunkLine();
    ASSERT_GE(line.size(), 12u);
    for (size_t i = 3; i < line.size(); i += 2) EXPECT_LE(line[i - 2], line[i]);
    EXPECT_EQ(p.LookupCurve(line[1] - 1.0f), line[0]);
    EXPECT_EQ(p.LookupCurve(1.0e6f), 0.0f);
}

TEST_F(PlantTest, GenesBeyondTheGamesRangesGrowThePlantOfTheirBounds)
{
    // A player's plant file can hold anything. A wild gene grows the plant
    // the bound of its range grows (the designer's slider, or the envelope
    // of the game's own plants), and the record keeps the file's value.
    struct Case {
        const char* what;
        int word;
        float wild, bound;
    } cases[] = {
        {"flowers a billion times their size", 94, 1.0e9f, 2.0f},
        {"leaves of a negative size", 58, -1.0e9f, 0.4f},
        {"a trunk length that is not a number", 19, std::nanf(""), 0.4f},
        {"trunk segments ever longer with depth", 21, 1.0e9f, 0.1f},
        {"a trunk of endless mass", 16, INFINITY, 1.0f},
        {"leaves by the million", 55, 1.0e30f, 10.0f},
        {"limbs bent beyond a half turn", 37, -100.0f, -1.5707964f},
        {"growth a billion times as fast", 102, 1.0e9f, 4.0f},
    };
    // The two records grow the same plant, at generation and a second on.
    auto expectSamePlant = [](CDNARecord& one, CDNARecord& other) {
        CPlant a, b;
        a.SetDNARecord(&one);
        a.Generate(5, false);
        b.SetDNARecord(&other);
        b.Generate(5, false);
        EXPECT_EQ(Describe(a), Describe(b));
        a.Update(1.0f);
        b.Update(1.0f);
        EXPECT_EQ(Describe(a), Describe(b)) << "and grows as it";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDNARecord wild = record, bounded = record;
        wild.genes.SetFloat(c.word, c.wild);
        bounded.genes.SetFloat(c.word, c.bound);
        const uint32_t bits = wild.genes.GetRaw(c.word);
        expectSamePlant(wild, bounded);
        EXPECT_EQ(wild.genes.GetRaw(c.word), bits) << "the record is as the file has it";
    }
    // A billion petals are the designer's twenty.
    CDNARecord petals = record, twenty = record;
    petals.genes.SetInt(CGeneBlock::kPetalCount, 1000000000);
    twenty.genes.SetInt(CGeneBlock::kPetalCount, 20);
    expectSamePlant(petals, twenty);
}

TEST_F(PlantTest, GeneEdgeCases)
{
    CPlant p;
    // No trunk mass and no side limbs: a lone root segment, which becomes a
    // limb; its trunk line is empty.
    CDNARecord lone = record;
    for (int w : {12, 13, 16, 17}) lone.genes.SetFloat(w, 0.0f);
    p.SetDNARecord(&lone);
    p.Generate(3, false);
    EXPECT_EQ(p.GetSegmentCount(), 1);
    EXPECT_EQ(p.GetRoot()->type, kPartLimb);
    EXPECT_TRUE(p.GetTrunkLine().empty());

    // A mass factor of 1 never lets a segment get lighter: the segment cap
    // ends the tree, and the longest segments the game allows shrink it to
    // the game's size.
    CDNARecord heavy = record;
    heavy.genes.SetFloat(16, 1.0f);
    heavy.genes.SetFloat(32, 1.0f);
    heavy.genes.SetFloat(19, 0.9f);
    heavy.genes.SetFloat(34, 0.9f);
    p.SetDNARecord(&heavy);
    p.Generate(3, false);
    EXPECT_LE(p.GetSegmentCount(), CPlant::kMaxSegments);
    EXPECT_LT(p.GetHeight(), 1000.0f);

    // w55 = 2.25: two leaves on every leafy limb, a third one time in four.
    CDNARecord leafy = record;
    leafy.genes.SetFloat(55, 2.25f);
    p.SetDNARecord(&leafy);
    p.Generate(8, false);
    int limbs = 0, threes = 0;
    ForParts(p, [&](CPlantPart* q) {
        if (q->type != kPartLimb || !q->hasLeaves) return;
        int n = 0;
        for (CPlantPart* c = q->child; c; c = c->next) n += c->type == kPartLeaf;
        EXPECT_TRUE(n == 2 || n == 3) << n;
        ++limbs;
        threes += n == 3;
    });
    ASSERT_GT(limbs, 20);
    EXPECT_NEAR(double(threes) / limbs, 0.25, 0.15);

    // One petal with the single-petal flag points at pi whatever the flower does.
    CDNARecord single = record;
    single.genes.SetInt(CGeneBlock::kPetalCount, 1);
    single.genes.SetByte(CGeneBlock::kSinglePetal, 1);
    p.SetDNARecord(&single);
    p.Generate(8, false);
    int petals = 0;
    ForParts(p, [&](CPlantPart* q) {
        if (q->type != kPartPetal) return;
        ++petals;
        EXPECT_FLOAT_EQ(q->angle, 3.14159265f);
        EXPECT_TRUE(q->singlePetal);
    });
    EXPECT_EQ(petals, p.GetFlowerCount());

    // No flowers from the density genes: a limb at depth 3 or more still gets one.
    CDNARecord bare = record;
    bare.genes.SetFloat(91, 0.0f);
    p.SetDNARecord(&bare);
    p.Generate(8, false);
    EXPECT_GE(p.GetFlowerCount(), 1);
}

TEST_F(PlantTest, GeneWordsFromAFileAreClampedWhereTheyAreUsed)
{
    CPlant p;
    CDNARecord bad = record;
    bad.genes.SetInt(CGeneBlock::kTrunkSprite, -4000);
    bad.genes.SetInt(CGeneBlock::kLeafSprite, -7);
    bad.genes.SetInt(CGeneBlock::kPetalSprite, 1 << 30);
    bad.genes.SetInt(CGeneBlock::kCenterSprite, 31);
    bad.genes.SetInt(CGeneBlock::kPetalCount, 2000000000);
    bad.genes.SetFloat(55, 1.0e9f);
    bad.genes.SetFloat(61, 0.0f);
    bad.genes.SetFloat(101, -1.0f);
    p.SetDNARecord(&bad);
    p.Generate(5, false);
    EXPECT_GT(p.GetSegmentCount(), 1);
    int petals = 0;
    ForParts(p, [&](CPlantPart* q) {
        EXPECT_NE(q->sprite, nullptr);
        EXPECT_TRUE(std::isfinite(q->widthScale) && std::isfinite(q->lengthScale));
        petals += q->type == kPartPetal;
    });
    EXPECT_LE(petals, 20 * p.GetFlowerCount());

    // Empty sprite lists give no parts of their kind, never a null sprite.
    PartSprites noLeaves(2, 0, 0, 2);
    p.SetDNARecord(&record);
    p.Generate(5, false);
    EXPECT_EQ(p.GetLeafCount(), 0);
    EXPECT_GT(p.GetFlowerCount(), 0);
    EXPECT_EQ(CountType(p, kPartPetal), 0);
    bad.genes.SetInt(CGeneBlock::kTrunkSprite, 4000); // set 20, which has no sprites here
    p.SetDNARecord(&bad);
    p.Generate(5, false);
    EXPECT_EQ(p.GetRoot(), nullptr);
    PartSprites noBark(0, 3, 3, 2);
    p.SetDNARecord(&record);
    p.Generate(5, false);
    EXPECT_EQ(p.GetRoot(), nullptr);
    p.ResetGrowth(1.0f);
    p.Update(1.0f);
    p.UpdateDynamics(1.0f);
    p.Render(0, 0, 1);
}

TEST_F(PlantTest, NothingDividesByZeroBeforeTheSettingsAreRead)
{
    g_PlantSettings = CPlantSettings();
    CPlant p;
    p.SetDNARecord(&record);
    p.Generate(9, false);
    p.ResetGrowth(0.0f);
    p.Update(0.5f);
    p.SetWind(1.0f);
    p.UpdateDynamics(0.1f);
    EXPECT_TRUE(std::isfinite(p.GetScale()));
    EXPECT_TRUE(std::isfinite(p.GetGrowthFraction()));
    EXPECT_TRUE(std::isfinite(p.GetAgeFraction()));
    ForParts(p, [](CPlantPart* q) {
        EXPECT_TRUE(std::isfinite(q->invMass));
        EXPECT_TRUE(std::isfinite(q->lengthFactor));
    });
}

TEST_F(PlantTest, GrowthTimeline)
{
    CPlant p;
    p.SetDNARecord(&record);
    p.Generate(21, false);
    p.ResetGrowth(0.0f);
    EXPECT_EQ(p.GetStage(), 1);
    int complete = 0;
    bool leavesAt45 = false, flowersBefore12 = false;
    const float dt = 0.05f;
    for (int i = 1; i <= 400; ++i) {
        const float t = float(i) * dt;
        p.Update(dt);
        if (p.TakeGrowthComplete()) {
            ++complete;
            EXPECT_NEAR(t, 12.0f, dt);
        }
        if (std::fabs(t - 7.5f) < 1e-3f) { EXPECT_NEAR(p.GetScale(), 0.75f, 1e-3); }
        if (t < 4.49f) { EXPECT_EQ(p.GetStage(), 1) << t; }
        if (std::fabs(t - 4.55f) < 1e-3f) leavesAt45 = p.GetStage() == 2;
        if (t < 11.95f && p.GetStage() == 3) flowersBefore12 = true;
        if (t > 12.05f) { EXPECT_EQ(p.GetStage(), 3); }
    }
    EXPECT_EQ(complete, 1);
    EXPECT_TRUE(leavesAt45);
    EXPECT_FALSE(flowersBefore12);
    EXPECT_FLOAT_EQ(p.GetScale(), 1.0f);
    EXPECT_EQ(p.GetOpenedFlowers(), p.GetFlowerCount());
    EXPECT_GT(p.GetGrownLeaves(), 0);
}

TEST_F(PlantTest, ChildrenWaitForTheirParent)
{
    CPlant p;
    p.SetDNARecord(&record);
    p.Generate(21, false);
    p.ResetGrowth(0.0f);
    for (int i = 0; i < 30; ++i) {
        p.Update(0.05f);
        ForParts(p, [](CPlantPart* q) {
            if (q->parent && q->Is(kPartSegment) && q->lengthFactor > 0.0f) {
                EXPECT_GT(q->parent->lengthFactor, 0.99f);
            }
        });
    }
}

TEST_F(PlantTest, ResetGrowthAgesAndHealth)
{
    CPlant p;
    p.SetDNARecord(&record);
    p.Generate(2, false);
    p.ResetGrowth(-2.0f);
    EXPECT_FLOAT_EQ(p.GetStartAge(), -2.0f);
    EXPECT_FLOAT_EQ(p.GetGrowthClock(), 0.0f);
    p.ResetGrowth(2.25f);
    EXPECT_FLOAT_EQ(p.GetStartAge(), 0.0f);
    EXPECT_FLOAT_EQ(p.GetGrowthClock(), 2.25f);
    EXPECT_FLOAT_EQ(p.GetHealth(), 1.0f);

    p.AddHealth(-5.0f);
    EXPECT_FLOAT_EQ(p.GetHealth(), 0.0f);
    p.AddHealth(0.4f);
    p.AddHealth(3.0f);
    EXPECT_FLOAT_EQ(p.GetHealth(), 1.0f);
    p.SetDead(true);
    p.AddHealth(-0.5f);
    EXPECT_FLOAT_EQ(p.GetHealth(), 1.0f);
    const float clock = p.GetGrowthClock();
    p.Update(1.0f);
    EXPECT_FLOAT_EQ(p.GetGrowthClock(), clock);

    // Dying: only a plant with an owner withers.
    p.ResetGrowth(0.0f);
    p.StartDying();
    p.Wither(0.5f);
    EXPECT_FLOAT_EQ(p.GetHealth(), 1.0f);
    CSceneNode owner;
    p.SetOwner(&owner);
    p.Wither(0.25f);
    EXPECT_FLOAT_EQ(p.GetHealth(), 0.75f);
    p.Wither(10.0f);
    EXPECT_FLOAT_EQ(p.GetHealth(), 0.0f);
}

TEST_F(PlantTest, DynamicsRunsOneFixedStepAFrame)
{
    CPlant p;
    p.SetDNARecord(&record);
    p.Generate(2, false);
    p.ResetGrowth(20.0f);
    p.UpdateDynamics(0.1f);
    EXPECT_NEAR(p.GetDynamicsTime(), 0.02f, 1e-5);
    p.UpdateDynamics(0.01f); // 0.03: not above the step
    EXPECT_NEAR(p.GetDynamicsTime(), 0.03f, 1e-5);

    // Wind bends the tips; without wind the rest spring brings them home.
    auto bend = [&p] {
        float most = 0.0f;
        for (const CPlantPart* q : p.GetLimbList()) most = std::max(most, q->curEnd[0] - q->restEnd[0]);
        return most;
    };
    p.SetWind(1.0f);
    for (int i = 0; i < 25; ++i) p.UpdateDynamics(0.04f + 1e-4f);
    EXPECT_GT(bend(), 1.0f);
    p.SetWind(0.0f);
    for (int i = 0; i < 300; ++i) p.UpdateDynamics(0.04f + 1e-4f);
    EXPECT_LT(bend(), 0.5f);
}

TEST_F(PlantTest, DeadPlantShedsItsLeavesAndFlowers)
{
    CPlant p;
    CSceneNode owner;
    p.SetOwner(&owner);
    p.SetDNARecord(&record);
    p.Generate(2, false);
    p.ResetGrowth(20.0f);
    p.AddHealth(-1.0f);
    for (int i = 0; i < 100; ++i) p.UpdateDynamics(0.0401f);
    ForParts(p, [](CPlantPart* q) {
        if (q->Is(kPartLeaf | kPartFlower)) {
            EXPECT_FALSE(q->attached);
            EXPECT_FALSE(q->visible);
        }
    });
}

TEST_F(PlantTest, SavedStateRestoresStageAndHealth)
{
    CDNATable lib(plantfix::DefaultNames());
    const int index = lib.Set(record, 0);
    CDNATable* saved = g_pDNATable;
    g_pDNATable = &lib;
    CPlant p;
    p.SetDNAIndex(index);
    EXPECT_EQ(p.GetIndex(), index);
    p.Generate(77, false);
    p.ResetGrowth(0.0f);
    for (int i = 0; i < 150; ++i) p.Update(0.05f); // 7.5 s: leaves, no flowers
    CPlantState st;
    p.SaveState(&st);
    EXPECT_EQ(st.plantIndex, index);
    EXPECT_EQ(st.seed, 77);
    EXPECT_EQ(st.hadLeaves, 1);
    EXPECT_EQ(st.hadFlowers, 0);
    CPlant q;
    q.InitFromState(st);
    EXPECT_EQ(q.GetStage(), 2);
    EXPECT_FLOAT_EQ(q.GetGrowthClock(), p.GetGrowthClock());
    EXPECT_EQ(Describe(q).substr(0, 2000), Describe(p).substr(0, 2000));

    st.health = 0.0f;
    q.InitFromState(st);
    ForParts(q, [](CPlantPart* part) {
        if (part->Is(kPartLeaf | kPartFlower | kPartPetal)) { EXPECT_FALSE(part->visible); }
    });
    // An index outside the library leaves the plant without record.
    q.SetDNAIndex(9000);
    EXPECT_EQ(q.GetIndex(), -1);
    EXPECT_EQ(q.GetRecord(), nullptr);
    EXPECT_EQ(q.GetMagicZone(), 0);
    EXPECT_FALSE(q.HitTest(hgeRect(-1000, -1000, 1000, 1000)));
    g_pDNATable = saved;
}

TEST(PlantPart, QuadsTintsAndGrowth)
{
    CFakeEngineScope engine;
    PartSprites sprites;
    hgeSprite* bark = sprites.library.GetTrunkList(0)->sprites[0];
    // The root at width factor 0 has both bottom corners at the foot.
    CPlantPart root;
    root.type = kPartTrunk;
    root.sprite = bark;
    root.widthScale = 1.0f;
    root.curEnd[1] = -64.0f;
    root.lengthFactor = 1.0f;
    root.BuildQuad();
    EXPECT_FLOAT_EQ(root.quad[0], 0.0f);
    EXPECT_FLOAT_EQ(root.quad[2], 0.0f);
    root.widthFactor = 1.0f;
    root.BuildQuad();
    EXPECT_FLOAT_EQ(root.quad[0], -16.0f);
    EXPECT_FLOAT_EQ(root.quad[2], 16.0f);
    EXPECT_FLOAT_EQ(root.quad[4], -16.0f);
    EXPECT_FLOAT_EQ(root.quad[5], -64.0f);
    // A child starts on its parent's top corners, half a pixel back.
    CPlantPart* child = new CPlantPart;
    child->type = kPartTrunk;
    child->sprite = bark;
    child->widthScale = 0.5f;
    child->widthFactor = child->lengthFactor = 1.0f;
    child->start[1] = -64.0f;
    child->curEnd[1] = -128.0f;
    root.AddChild(child);
    child->BuildQuad();
    EXPECT_FLOAT_EQ(child->quad[0], -16.0f);
    EXPECT_FLOAT_EQ(child->quad[1], -63.5f);
    EXPECT_FLOAT_EQ(child->quad[7], -128.0f);
    EXPECT_FLOAT_EQ(child->bounds.y1, -138.0f);

    // Tinting: weight 0 keeps the colour and scales the alpha; weight 1 replaces it.
    CPlantPart leaf;
    leaf.type = kPartLeaf;
    const float base[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    std::copy(base, base + 4, leaf.baseColor);
    const float none[4] = {1, 0, 0, 0}, full[4] = {1, 0, 0, 1};
    leaf.SetTint(none, 0.5f, false);
    EXPECT_FLOAT_EQ(leaf.curColor[1], 0.4f);
    EXPECT_FLOAT_EQ(leaf.curColor[3], 0.5f);
    leaf.SetTint(full, 1.0f, false);
    EXPECT_FLOAT_EQ(leaf.curColor[0], 1.0f);
    EXPECT_FLOAT_EQ(leaf.curColor[1], 0.0f);
    leaf.RefreshColors();
    EXPECT_EQ(leaf.packedColor, 0xFFFF0000u);

    // Growth by age: nothing while the age is negative, f (2 - f) for leaves,
    // snapping to 1 above 0.99.
    leaf.lengthRate = leaf.widthRate = 1.0f;
    leaf.growing = 1;
    leaf.age = -0.5f;
    EXPECT_FLOAT_EQ(leaf.Grow(0.25f), 0.0f);
    EXPECT_FLOAT_EQ(leaf.Grow(0.75f), 0.75f); // f = 0.5
    EXPECT_FLOAT_EQ(leaf.Grow(0.45f), 1.0f);  // f = 0.95 gives 0.9975
    leaf.StopGrowing();
    EXPECT_FLOAT_EQ(leaf.Grow(5.0f), 1.0f);

    // Clone copies the whole subtree; DeleteTree unlinks it.
    CPlantPart* copy = root.Clone(nullptr);
    ASSERT_NE(copy->child, nullptr);
    EXPECT_EQ(copy->child->parent, copy);
    EXPECT_FLOAT_EQ(copy->child->quad[1], -63.5f);
    copy->DeleteTree();
    child->DeleteTree();
    EXPECT_EQ(root.child, nullptr);
}

TEST(PlantPart, EveryVisiblePartWithBothSizesAboveNothingIsDrawn)
{
    HeadlessEngine eng;
    ASSERT_TRUE(eng.Ok());
    PartSprites sprites;
    // A part whose longer side comes out at `pixels` on the screen, over the
    // centre of pixel (100, 100): however small, it leaves its mark there.
    const struct {
        int type;
        float pixels;
        bool visible;
        bool drawn;
    } cases[] = {
        {kPartLeaf, 1.0f, true, true}, // a pixel long
        {kPartLeaf, 1.6f, true, true},  {kPartFlower, 1.0f, true, true}, {kPartPetal, 1.0f, true, true},
        {kPartTrunk, 1.0f, true, true}, {kPartLeaf, 1.6f, false, false}, // hidden
        {kPartLeaf, 0.0f, true, false},                                  // no size
    };
    for (const auto& c : cases) {
        CPlantPart part;
        part.type = c.type;
        part.visible = c.visible;
        part.sprite = sprites.made[c.type == kPartTrunk ? "trunk1_1" : "leaves1"].get();
        part.widthScale = part.lengthScale = part.widthFactor = part.lengthFactor = 1;
        part.curEnd[1] = -64;
        part.BuildQuad();
        const float s = c.pixels / std::max(part.sprite->GetWidth(), part.sprite->GetHeight());
        ASSERT_TRUE(eng->Gfx_BeginScene());
        eng->Gfx_Clear(0xFF000000);
        part.Render(100.5f, 100.5f + c.pixels / 2, s, 0);
        eng->Gfx_EndScene();
        EXPECT_EQ(eng.Pixel(0, 100, 100) != 0xFF000000u, c.drawn)
            << "type " << c.type << ", " << c.pixels << " px" << (c.visible ? "" : ", hidden");
    }
}

TEST(PartSpriteLibrary, ListsStopAtTheFirstMissingNameAndAtThirty)
{
    CFakeEngineScope engine;
    PartSprites sprites(2, 3, 0, 1, 31);
    EXPECT_EQ(sprites.library.GetTrunkList(0)->count, 30);
    EXPECT_EQ(sprites.library.GetTrunkList(1)->count, 30);
    EXPECT_EQ(sprites.library.GetTrunkList(2)->count, 0);
    EXPECT_EQ(sprites.library.GetTrunkList(20), nullptr);
    EXPECT_EQ(sprites.library.GetList(CPartSpriteLibrary::kLeaves)->count, 3);
    EXPECT_EQ(sprites.library.GetList(CPartSpriteLibrary::kFlowers)->count, 0);
    EXPECT_EQ(sprites.library.GetList(CPartSpriteLibrary::kFlowerCenters)->count, 1);
    EXPECT_EQ(sprites.library.GetList(CPartSpriteLibrary::kLeaves)->Get(3), nullptr);
}

TEST(PlantFuzz, RandomGenesGenerateGrowAndDraw)
{
    CFakeEngineScope engine;
    PartSprites sprites;
    LoadSettings();
    CRandom rnd;
    rnd.Seed(2024);
    for (int n = 0; n < 300; ++n) {
        CDNARecord r;
        for (int w = 0; w < CGeneBlock::kWords; ++w) {
            // Half the plants take raw bytes (NaNs and huge numbers too),
            // half take values near the genes' usual range.
            if (n % 2) r.genes.SetRaw(w, rnd.Next());
            else if (CGeneBlock::IsIntWord(w)) r.genes.SetInt(w, rnd.Int(-40, 40));
            else r.genes.SetFloat(w, rnd.Float(-3.0f, 3.0f));
        }
        CPlant p;
        CSceneNode owner;
        p.SetOwner(&owner);
        p.SetDNARecord(&r);
        p.Generate(n + 1, n % 3 == 0);
        EXPECT_LE(p.GetSegmentCount(), CPlant::kMaxSegments);
        p.ResetGrowth(0.5f);
        p.SetWind(0.7f);
        for (int i = 0; i < 5; ++i) {
            p.Update(0.3f);
            p.UpdateDynamics(0.05f);
        }
        p.StartDying();
        p.Update(2.0f);
        p.UpdateDynamics(0.05f);
        p.SetTint(DWORD(0x80FF0000), 0.5f, true);
        p.RefreshColors();
        p.Render(400, 500, 1.0f);
        p.GetBounds();
        p.HitTest(hgeRect(-5, -5, 5, 5));
    }
}

TEST(PlantFuzz, APlantFileOfRandomBytesGeneratesGrowsAndDraws)
{
    CFakeEngineScope engine;
    PartSprites sprites;
    LoadSettings();
    CRandom rnd;
    rnd.Seed(99);
    std::vector<uint8_t> bytes(560 * 40);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(rnd.Next() >> 24);
    const std::string path = plantfix::TempPath("random_plants.dat");
    plantfix::WriteBytes(path, bytes.data(), bytes.size());
    CDNATable lib(plantfix::DefaultNames());
    ASSERT_TRUE(lib.Load(path.c_str()));
    CDNATable* saved = g_pDNATable;
    g_pDNATable = &lib;
    for (int i = 0; i < lib.GetCount(); ++i) {
        CPlant p;
        CSceneNode owner;
        p.SetOwner(&owner);
        p.SetDNAIndex(i);
        ASSERT_NE(p.GetRecord(), nullptr);
        p.Generate(static_cast<int>(p.GetRecord()->hash), i % 2 == 1);
        p.ResetGrowth(2.25f);
        p.SetWind(-0.4f);
        for (int f = 0; f < 20; ++f) {
            p.Update(0.25f);
            p.UpdateDynamics(0.05f);
        }
        p.AddHealth(-1.0f);
        p.UpdateDynamics(0.05f);
        p.Render(100, 500, 0.5f);
        CPlantState st;
        p.SaveState(&st);
        CPlant q;
        q.InitFromState(st);
        EXPECT_LE(q.GetSegmentCount(), CPlant::kMaxSegments);
    }
    g_pDNATable = saved;
}
