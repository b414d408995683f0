// Gene groups, the value and cluster processors and the designer's even cross.
#include <cmath>
#include <cstring>
#include <set>

#include "PlantFixtures.h"
#include "plants/DNAClusterProcessor.h"
#include "plants/GeneGroups.h"

using namespace plantfix;

namespace {

// Fixture of the cross tests: a fresh library per test, filled before the body runs. The tests
// count on records 0 to 73 being there, with the first ones in tens by zone.
struct CrossTest : ::testing::Test {
    // Members are built in this order and destroyed in reverse, so the fake engine is in place
    // before the library is built and outlives it.
    CFakeEngineScope engine;
    SettingsGuard settings;
    CDNATable lib{DefaultNames()};
    void SetUp() override { FillLibrary(lib, 4); }
};

// Compares whole records, not just genes: value, hash, parents, likes and any padding count too,
// so a child has to match in each byte.
bool SameBytes(const CDNARecord& a, const CDNARecord& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

// Copies between two blocks with unlike words and sees which words changed. Running to word 102,
// one past the last grouped word, also proves that no leaf group touches that one.
TEST(GeneGroups, LeafGroupsCoverWords0To101OnceAndCopyOnlyTheirWords)
{
    std::set<int> seen;
    for (int leaf = 1; leaf <= 13; ++leaf) {
        CGeneLeafGroup g(leaf);
        EXPECT_EQ(g.GetId(), 0u);
        CGeneBlock src, dst;
        for (int w = 0; w < 103; ++w) {
            // Source words differ from each other and from the 7 in the target, so a word left
            // out, copied in excess or taken from the wrong place shows up.
            src.SetRaw(w, 0x1000u + static_cast<uint32_t>(w));
            dst.SetRaw(w, 7);
        }
        g.CopyTo(src, dst);
        std::set<int> words(g.GetWords().begin(), g.GetWords().end());
        for (int w = 0; w < 103; ++w)
            EXPECT_EQ(dst.GetRaw(w), words.count(w) ? src.GetRaw(w) : 7u) << "L" << leaf << " word " << w;
        // Outside the group the blocks still differ (0x1000 + w against 7), so this holds only if
        // Equals looks at the group's own words.
        EXPECT_TRUE(g.Equals(src, dst));
        for (int w : g.GetWords())
            EXPECT_TRUE(seen.insert(w).second) << "word " << w << " in two groups";
    }
    // 102 distinct words counted from 0 with 101 as the largest leave no gap, so together with the
    // insert check above each word has exactly one group.
    EXPECT_EQ(seen.size(), 102u);
    EXPECT_EQ(*seen.rbegin(), 101);

    // The three cluster sets split the genes into 0-41, 42-66, 67-101.
    const int bounds[3][2] = {{0, 41}, {42, 66}, {67, 101}};
    // The argument picks how finely the genes are split: 0 gives 3 groups, 1 gives 6 and 2 gives
    // 13. A level such as 7 gives an empty list.
    auto sets = BuildGeneGroupList(0);
    ASSERT_EQ(sets.size(), 3u);
    for (int c = 0; c < 3; ++c) {
        CGeneBlock src, dst;
        for (int w = 0; w < 103; ++w) {
            src.SetRaw(w, 1);
            dst.SetRaw(w, 2);
        }
        sets[c]->CopyTo(src, dst);
        for (int w = 0; w < 103; ++w)
            EXPECT_EQ(dst.GetRaw(w), (w >= bounds[c][0] && w <= bounds[c][1]) ? 1u : 2u);
        // Groups in a built list are numbered from 1, while a leaf group made on its own has id 0,
        // as checked above.
        EXPECT_EQ(sets[c]->GetId(), static_cast<uint32_t>(c + 1));
    }
    EXPECT_EQ(BuildGeneGroupList(1).size(), 6u);
    EXPECT_EQ(BuildGeneGroupList(2).size(), 13u);
    EXPECT_TRUE(BuildGeneGroupList(7).empty());

    // Both blocks start with the same defaults, so word 20 is the one difference. It belongs to L1
    // and not to L2.
    CGeneBlock a, b;
    b.SetFloat(20, 0.5f);
    EXPECT_FALSE(CGeneLeafGroup(1).Equals(a, b));
    EXPECT_TRUE(CGeneLeafGroup(2).Equals(a, b));
}

// A child must depend on its pair alone, so the two crosses run with the generator in different
// states and the parents swapped.
TEST_F(CrossTest, TheSamePairGivesTheSameChildInEitherOrderWhateverRanBefore)
{
    Crossing x(lib);
    for (int pair = 0; pair < 20; ++pair) {
        // The remainder is taken before the 10 is added: ia stays in 0 to 9 and ib runs from 10 to
        // 67, so a plant never meets itself here, which would take the copying path instead.
        const int ia = pair % 10, ib = 10 + pair * 3 % 63;
        CDNARecord ab, ba;
        // Seeding here and drawing a varying number of times before the second cross would change
        // the child if Cross did not seed the generator itself.
        hge->Random_Seed(123 + pair);
        x.proc.CrossByIndex(ia, ib, &ab, false);
        for (int i = 0; i < pair * 5 + 1; ++i)
            hge->Random_Float(0, 1);
        x.proc.CrossByIndex(ib, ia, &ba, false);
        ASSERT_TRUE(SameBytes(ab, ba)) << ia << " x " << ib;
        // The parents are ordered by hash: parent A has the smaller one.
        EXPECT_LT(lib.Get(ab.parentA)->hash, lib.Get(ab.parentB)->hash);
        EXPECT_TRUE((ab.parentA == ia && ab.parentB == ib) || (ab.parentA == ib && ab.parentB == ia));
        EXPECT_EQ(ab.genes.GetFloat(CGeneBlock::kGrowthSpeed), 1.0f);
    }
}

// Equal genes are enough for the shortcut. The child is the first argument byte for byte, so it
// keeps the value 8 and not the 2 of the second.
TEST_F(CrossTest, APlantCrossedWithItselfIsCopiedWithoutDraws)
{
    Crossing x(lib);
    CDNARecord a = *lib.Get(3);
    a.value = 8;
    CDNARecord b = a;
    b.value = 2; // same genes, other fields
    // The fake engine counts draws and seedings. Both counters must stand still, so the copy also
    // leaves the random sequence of later code alone.
    const int draws = engine.engine.draws, seeds = engine.engine.seeds;
    CDNARecord child;
    x.proc.Cross(&a, &b, &child, false);
    EXPECT_TRUE(SameBytes(child, a));
    EXPECT_EQ(engine.engine.draws, draws);
    EXPECT_EQ(engine.engine.seeds, seeds);
}

// Checks the two ends of the range: at 0 percent no draw can pick a base plant, at 100 percent
// each one does.
TEST_F(CrossTest, MixPercentDecidesBetweenParentsAndBasePlants)
{
    const CDNARecord& a = *lib.Get(72);
    const CDNARecord& b = *lib.Get(73);
    for (int percent : {0, 100}) {
        g_DNAProcessorSettings.cluster_mix_percent = percent;
        Crossing x(lib);
        CDNARecord child;
        x.proc.CrossByIndex(72, 73, &child, false);
        int fromParents = 0, fromBase = 0;
        // Stops at word 101 because the gene groups do not reach word 102.
        for (int w = 0; w < 102; ++w) {
            const uint32_t v = child.genes.GetRaw(w);
            // A word may match a parent and a base plant by coincidence, so it can count on both
            // sides. That is why only the total that has to be complete is checked for each
            // percentage.
            fromParents += (v == a.genes.GetRaw(w) || v == b.genes.GetRaw(w));
            bool base = false;
            for (int k = 0; k < 10; ++k)
                base = base || v == lib.Get(k)->genes.GetRaw(w);
            fromBase += base;
        }
        if (percent == 0)
            EXPECT_EQ(fromParents, 102);
        else
            EXPECT_EQ(fromBase, 102);
    }
}

// With 100 percent each group asks for a base plant, so parent genes in the child can only come
// from the fallback.
TEST_F(CrossTest, MissingBasePlantsFallBackToTheParents)
{
    g_DNAProcessorSettings.cluster_mix_percent = 100;
    CDNARecord a = *lib.Get(72), b = *lib.Get(73);
    for (int variant = 0; variant < 3; ++variant) {
        CBaseSet set{};
        for (auto& e : set.entries)
            e.plantIndex = variant == 0 ? -1 : 5000; // -1, a missing record, or no set at all
        CDNAValueProcessor proc(&lib);
        proc.SetBaseSet(variant == 2 ? nullptr : &set);
        proc.Init(false);
        CDNARecord child;
        proc.Cross(&a, &b, &child, false);
        for (int w = 0; w < 102; ++w)
            EXPECT_TRUE(child.genes.GetRaw(w) == a.genes.GetRaw(w) || child.genes.GetRaw(w) == b.genes.GetRaw(w));
    }
}

// The child's value is the larger parent value, with unknown (-1) counted as 0, plus the hash sum
// modulo the increment, plus 1. The bonus therefore lies between 1 and the increment.
TEST_F(CrossTest, ValueRules)
{
    const struct {
        int valueA, valueB;
        uint32_t hashA, hashB;
        int increment;
        int expected;
    } cases[] = {
        {7, -1, 5, 7, 5, 10},                 // 7 + (12 mod 5) + 1
        {-1, -1, 5, 7, 5, 3},                 // both unknown: the bonus alone
        {3, 9, 0xFFFFFFF0u, 0x20u, 5, 11},    // the sum wraps round to 16
        {2, 1, 5, 7, 0, 3},                   // an increment of 0 counts as 1
        {2, 1, 5, 7, -3, 3},                  // so does a negative one
        {0, 0, 100, 200, 1000, 301},
    };
    // The wrapping row: 0xFFFFFFF0 + 0x20 is 16 in 32 bits, 16 mod 5 is 1, so the bonus is 2 and
    // the value 9 + 2 = 11. A 64-bit sum would leave a remainder of 2 and give 12.
    for (const auto& c : cases) {
        Crossing x(lib);
        // Set without an Init after it, so the increment is read when the cross is made.
        x.proc.Params().increment = c.increment;
        CDNARecord a = MakePlant(200), b = MakePlant(201);
        a.value = c.valueA;
        b.value = c.valueB;
        a.hash = c.hashA;
        b.hash = c.hashB;
        CDNARecord child;
        x.proc.Cross(&a, &b, &child, false);
        EXPECT_EQ(child.value, c.expected) << c.valueA << "," << c.valueB << " inc " << c.increment;
        // The gain is the child's value less the better known parent: 10 - 7 = 3 in the first row,
        // and the full 3 when both parents are unknown.
        EXPECT_EQ(x.proc.GetStarsGainOf(&a, &b), c.expected - (c.valueA > c.valueB ? c.valueA : c.valueB > 0 ? c.valueB : 0));
    }
}

// The library is searched for the freshly crossed child. A stored one with a known value supplies
// its own fields, so what the player already found does not change when its parents do.
TEST_F(CrossTest, AKnownChildIsTakenFromTheLibraryButNotInFreeGardening)
{
    Crossing x(lib);
    CDNARecord child;
    x.proc.CrossByIndex(70, 71, &child, false);
    CDNARecord stored = child;
    stored.value = 4;
    stored.magicZone = 6;
    const int at = lib.Append(&stored, 1);
    ASSERT_GE(at, 0);

    // With a parent at 20 a newly worked out value would be at least 21, so the 4 below can only
    // come from the stored record.
    lib.Get(70)->value = 20;
    CDNARecord again;
    x.proc.CrossByIndex(70, 71, &again, false);
    EXPECT_EQ(again.value, 4);
    EXPECT_EQ(again.magicZone, 6);
    EXPECT_EQ(again.hash, lib.Get(at)->hash);

    // Init(true) selects free gardening: the genes come out the same, but the value is 0 and the
    // stored 4 is ignored.
    CDNAValueProcessor freeProc(&lib);
    freeProc.SetBaseSet(&x.baseSet);
    freeProc.Init(true);
    CDNARecord freeChild;
    freeProc.CrossByIndex(70, 71, &freeChild, false);
    EXPECT_EQ(freeChild.value, 0);
    EXPECT_EQ(freeChild.genes, child.genes);

    // A stored child of unknown value gets a fresh one.
    lib.Get(at)->value = -1;
    // Record 70 still has the value 20 given above, so the expected value is that plus the bonus
    // of the pair.
    CDNARecord fresh;
    x.proc.CrossByIndex(70, 71, &fresh, false);
    EXPECT_EQ(fresh.value, 20 + x.proc.GetValueBonus(lib.Get(70), lib.Get(71)));
}

// 1 + 0xFFFFFFFF wraps to 0 in 32 bits. HGE takes a seed of 0 as a request to seed from the clock,
// which would make the child differ from run to run, so another seed has to be passed.
TEST_F(CrossTest, APairWhoseHashesSumToZeroStillCrossesTheSameWay)
{
    Crossing x(lib);
    CDNARecord a = MakePlant(300), b = MakePlant(301);
    a.hash = 1;
    b.hash = 0xFFFFFFFFu;
    CDNARecord c1, c2;
    x.proc.Cross(&a, &b, &c1, false);
    hge->Random_Int(0, 5);
    x.proc.Cross(&b, &a, &c2, false);
    EXPECT_TRUE(SameBytes(c1, c2));
    EXPECT_NE(engine.engine.lastSeed, 0);
}

// Values and target are wiped only when reset is set and the game is not free gardening. The three
// blocks try reset with free gardening, no reset, and reset in the normal game.
TEST_F(CrossTest, ResetValuesForgetsEveryValueOnlyWhenAsked)
{
    for (int i = 0; i <= lib.GetMaxIndex(); ++i)
        lib.Get(i)->value = i;
    CBaseSet set{};
    {
        // The free run comes before the real reset, because the values equal to the record index
        // must still be there to prove that nothing was wiped.
        CDNAValueProcessor freeProc(&lib);
        freeProc.SetBaseSet(&set);
        freeProc.Params().reset = 1;
        freeProc.Params().target = 5;
        freeProc.Init(true);
        EXPECT_EQ(freeProc.Params().target, 5);
        EXPECT_EQ(lib.Get(lib.GetMaxIndex())->value, lib.GetMaxIndex());
    }
    {
        CDNAValueProcessor keep(&lib);
        keep.Params().target = 5;
        keep.Init(false);
        EXPECT_EQ(keep.Params().target, 5);
        EXPECT_EQ(lib.Get(3)->value, 3);
    }
    CDNAValueProcessor proc(&lib);
    proc.SetBaseSet(&set);
    proc.Params().reset = 1;
    proc.Params().target = 5;
    proc.Init(false);
    // -1 stands for no target here, as it stands for an unknown value in the records below.
    EXPECT_EQ(proc.Params().target, -1);
    for (int i = 0; i <= lib.GetMaxIndex(); ++i)
        EXPECT_EQ(lib.Get(i)->value, -1);
}

// A plant is ideal from idealValue x (1 - (1 - fill) / stars) upward. With fill 0.5, 5 stars and
// 30 that is 0.9 x 30 = 27, so 27 passes and 26 fails.
TEST_F(CrossTest, IdealTestAndStars)
{
    Crossing x(lib);
    CDNARecord r = MakePlant(400);
    const struct { float fill; int stars; int idealValue; int value; bool ideal; } cases[] = {
        {1.0f, 5, 30, 29, false}, {1.0f, 5, 30, 30, true}, {1.0f, 5, 30, 31, true},
        {0.5f, 5, 30, 27, true},  {0.5f, 5, 30, 26, false},
        // The factor is rounded once: 1 - 0.96 / 6 = 0.84, and 0.84 x 75 = 63.
        {0.04f, 6, 75, 63, true}, {0.04f, 6, 75, 62, false},
        {0.0f, 3, 30, 20, true},  {0.0f, 3, 30, 19, false},
        // A star count of 0 from the ini counts as 1.
        {1.0f, 0, 30, 30, true},  {0.5f, 0, 30, 15, true}, {0.5f, 0, 30, 14, false}};
    for (const auto& c : cases) {
        // The settings are changed on a processor already built, so IsIdeal has to read them on
        // each call.
        g_DNAProcessorSettings.last_star_fill = c.fill;
        g_DNAProcessorSettings.ideal_stars_num = c.stars;
        x.proc.Params().idealValue = c.idealValue;
        r.value = c.value;
        EXPECT_EQ(x.proc.IsIdeal(&r), c.ideal) << c.fill << " " << c.stars << " " << c.idealValue << " " << c.value;
    }
    g_DNAProcessorSettings = CDNAProcessorSettings();
    x.proc.Params().idealValue = 30;

    // The target plant is ideal whatever its value.
    x.proc.Params().target = 12;
    EXPECT_TRUE(x.proc.IsIdealIndex(12));
    EXPECT_FALSE(x.proc.IsIdealIndex(13));
    EXPECT_FALSE(x.proc.IsIdealIndex(-1));
    EXPECT_EQ(x.proc.GetIdealStars(), 30);

    lib.Get(4)->value = -1;
    lib.Get(5)->value = 6;
    // Unknown values and missing records both score 0 stars, so callers never see the -1.
    EXPECT_EQ(x.proc.GetStarsByIndex(4), 0);
    EXPECT_EQ(x.proc.GetStarsByIndex(5), 6);
    EXPECT_EQ(x.proc.GetStarsByIndex(9999), 0);
    // A cross needs two plants: an empty list and a list of one still ask for more.
    EXPECT_TRUE(x.proc.NeedsMore({}));
    EXPECT_TRUE(x.proc.NeedsMore({3}));
    EXPECT_FALSE(x.proc.NeedsMore({3, 4}));
}

// Zone z owns the ten records from 10 x (z - 1), so zone 3 has 20 to 29.
TEST_F(CrossTest, SetZoneNamesTheTenBasePlantsOfTheZone)
{
    Crossing x(lib, 3);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(x.baseSet.entries[k].plantIndex, 20 + k);
    EXPECT_EQ(x.proc.GetBaseEntry(10), nullptr);
    // Slots 0 and 3 are filled and those between are not. After Init the list comes back packed as
    // 4, 9, without the gaps.
    x.proc.Params().basePlants[0] = 4;
    x.proc.Params().basePlants[3] = 9;
    x.proc.Init(false);
    EXPECT_EQ(x.proc.GetBaseIndices(), (std::vector<int>{4, 9}));
    EXPECT_EQ(x.proc.GetGroupCount(), 13);
}

// The value cross worked out by hand with the engine's generator: seeded with
// the sum of the hashes, then per leaf group in the order L1, L2, L4, L3, L6,
// L7, L8, L5, L10, L11, L9, L12, L13 one draw r of 1..100 and either p of 0..1
// (first parent when p is non-zero) or k of 0..9 (base plant k).
TEST_F(CrossTest, TheValueCrossDrawsInTheGameOrder)
{
    const int order[] = {1, 2, 4, 3, 6, 7, 8, 5, 10, 11, 9, 12, 13};
    for (int percent : {25, 60}) {
        g_DNAProcessorSettings.cluster_mix_percent = percent;
        Crossing x(lib, 2);
        for (int pair = 0; pair < 12; ++pair) {
            // ia is 70 to 73 and ib stays below 70, so the two parents are always different
            // records.
            const int ia = 70 + pair % 4, ib = pair * 5 % 70;
            const CDNARecord* first = lib.Get(ia);
            const CDNARecord* second = lib.Get(ib);
            // Only the pointers are swapped. Which parent is first decides what a non-zero draw
            // means, so it must follow the hashes and not the order of the arguments.
            if (second->hash < first->hash)
                std::swap(first, second);

            // A generator of its own: it replays the expected draws without moving the engine's
            // sequence or its draw counter.
            CRandom rnd;
            rnd.Seed(static_cast<int>(first->hash + second->hash));
            CGeneBlock expected;
            for (int leaf : order) {
                const CDNARecord* source;
                // At 25 percent, draws of 1 to 25 take a base plant and 26 to 100 a parent. A >=
                // here would shift the share by one in a hundred.
                if (rnd.Int(1, 100) > percent)
                    source = rnd.Int(0, 1) ? first : second;
                else
                    source = lib.Get(10 + rnd.Int(0, 9)); // zone 2: records 10..19
                const CGeneLeafGroup group(leaf);
                for (int w : group.GetWords())
                    expected.words[w] = source->genes.words[w];
            }

            const int draws = engine.engine.draws;
            CDNARecord child;
            x.proc.CrossByIndex(ia, ib, &child, false);
            // 13 leaf groups with two draws each. The value takes none, since it comes from the
            // hashes.
            EXPECT_EQ(engine.engine.draws - draws, 26) << ia << " x " << ib;
            EXPECT_EQ(child.genes, expected) << ia << " x " << ib << " at " << percent << "%";
            EXPECT_EQ(child.value, 1 + static_cast<int>((first->hash + second->hash) % 5u) +
                                       (first->value > second->value ? first->value : second->value));
        }
    }
}

// The designer's even cross worked out by hand: seeded with 1, one draw of 0..1
// per word range in the game's order (from the smaller-hash parent when
// non-zero), the petal rule, the hue jitters, then the four like draws.
TEST_F(CrossTest, TheEvenCrossDrawsInTheGameOrder)
{
    // These ranges cover words 0 to 66 once each but not in rising order: 32-33 come before 30-31,
    // and 55-66 before 43-54. Reordering them hands the draws to other words.
    const int ranges[][2] = {{3, 3},   {0, 2},   {4, 11},  {12, 15}, {16, 17}, {18, 21}, {22, 25},
                             {26, 29}, {32, 33}, {30, 31}, {34, 36}, {37, 41}, {42, 42}, {55, 57},
                             {58, 60}, {61, 63}, {64, 66}, {43, 46}, {47, 50}, {51, 54}};
    // Wraps a hue back into 0 to 1: 0.95 + 0.1 becomes 0.05, and 0.05 - 0.1 becomes 0.95.
    auto frac = [](float v) { return v - std::floor(v); };
    for (int variant = 0; variant < 3; ++variant) {
        CDNARecord a = *lib.Get(6), b = *lib.Get(41);
        // Eight different numbers, so each like and dislike of the child tells which parent it
        // came from.
        a.likes[0] = 1; a.likes[1] = 2; a.dislikes[0] = 3; a.dislikes[1] = 4;
        b.likes[0] = 5; b.likes[1] = 6; b.dislikes[0] = 7; b.dislikes[1] = 8;
        if (variant > 0) { // two single-petal parents
            a.genes.SetInt(69, 1);
            a.genes.SetByte(70, 1);
            b.genes.SetInt(69, 1);
            b.genes.SetByte(70, variant == 1 ? 0 : 1);
        }
        lib.Set(a, 100);
        lib.Set(b, 101);
        // The hashes are read from the stored records, because those are what the cross under test
        // compares.
        const CDNARecord* ra = lib.Get(100);
        const CDNARecord* rb = lib.Get(101);
        const CGeneBlock& lo = ra->hash <= rb->hash ? ra->genes : rb->genes;
        const CGeneBlock& hi = ra->hash <= rb->hash ? rb->genes : ra->genes;

        CRandom rnd;
        rnd.Seed(1);
        // Each call makes one draw, so a range passed to take with a single pick comes whole from
        // one parent, and the order of the calls is the order of the draws.
        auto pick = [&]() -> const CGeneBlock& { return rnd.Int(0, 1) ? lo : hi; };
        auto take = [](CGeneBlock& out, const CGeneBlock& src, int f, int l) {
            for (int w = f; w <= l; ++w)
                out.words[w] = src.words[w];
        };
        CGeneBlock e;
        for (const auto& r : ranges)
            take(e, pick(), r[0], r[1]);
        // With variant 0 the petal words keep their defaults and no draw is made, so the draws
        // that follow start earlier in the sequence.
        if (variant > 0) {
            // Either branch makes one more draw, so the words after the petals see the same
            // position in the sequence whichever way this goes.
            if (rnd.Int(0, 1)) {
                e.SetInt(69, 1);
                e.words[70] = pick().words[70];
            } else {
                e.SetInt(69, rnd.Int(3, 6));
                e.words[70] = 0;
            }
        }
        take(e, pick(), 67, 67);
        take(e, pick(), 68, 68);
        take(e, pick(), 83, 86);
        // The jitter is drawn after the range has been copied, and works on the copied value.
        // Drawing it before the pick would swap the two draws.
        e.SetFloat(83, frac(e.GetFloat(83) + rnd.Float(-0.2f, 0.2f)));
        take(e, pick(), 71, 82);
        e.SetFloat(71, frac(e.GetFloat(71) + rnd.Float(-0.2f, 0.2f)));
        e.SetFloat(75, frac(e.GetFloat(75) + rnd.Float(-0.2f, 0.2f)));
        take(e, pick(), 91, 93);
        take(e, pick(), 98, 100);
        take(e, pick(), 94, 96);
        {
            // One draw serves both words, so 97 and 101 always come from the same parent.
            const CGeneBlock& s = pick();
            e.words[97] = s.words[97];
            e.words[101] = s.words[101];
        }
        take(e, pick(), 102, 102);
        // Braced initialisers are evaluated from left to right, so the four draws happen in this
        // order. Function arguments would not promise that.
        const uint32_t likes[4] = {rnd.Int(0, 1) ? 1u : 5u, rnd.Int(0, 1) ? 2u : 6u, rnd.Int(0, 1) ? 3u : 7u,
                                   rnd.Int(0, 1) ? 4u : 8u};

        CCrossRequest req;
        req.parentA = 100;
        req.parentB = 101;
        CDNARecord child;
        ASSERT_TRUE(lib.Cross(req, &child));
        EXPECT_EQ(child.genes, e) << "variant " << variant;
        EXPECT_EQ(child.likes[0], likes[0]);
        EXPECT_EQ(child.likes[1], likes[1]);
        EXPECT_EQ(child.dislikes[0], likes[2]);
        EXPECT_EQ(child.dislikes[1], likes[3]);
    }
}

TEST_F(CrossTest, DesignersEvenCross)
{
    CCrossRequest req;
    req.parentA = 3;
    req.parentB = 14;
    req.zone = -1;
    req.discoveryTime = 55;
    lib.Get(3)->likes[0] = 111;
    lib.Get(14)->likes[0] = 222;
    CDNARecord c1, c2;
    ASSERT_TRUE(lib.Cross(req, &c1));
    std::swap(req.parentA, req.parentB);
    // An extra draw between the two crosses, so the second matches only if Cross seeds the
    // generator again.
    hge->Random_Int(0, 3);
    ASSERT_TRUE(lib.Cross(req, &c2));
    EXPECT_EQ(c1.genes, c2.genes); // only the order of the hashes matters
    EXPECT_EQ(c1.parentA, 3);
    EXPECT_EQ(c1.zone, -1);
    EXPECT_EQ(c1.discoveryTime, 55);
    EXPECT_TRUE(c1.likes[0] == 111 || c1.likes[0] == 222);
    CGeneBlock def;
    // Words 87 to 90 are taken from neither parent and stay as a new gene block has them.
    for (int w = 87; w <= 90; ++w)
        EXPECT_EQ(c1.genes.GetRaw(w), def.GetRaw(w));
    // Neither parent has one petal: the petal words keep the defaults.
    EXPECT_EQ(c1.genes.GetInt(69), 5);
    EXPECT_EQ(c1.genes.GetRaw(70), 0u);

    // Two single-petal parents: one petal, or 3 to 6.
    lib.Get(3)->genes.SetInt(69, 1);
    lib.Get(14)->genes.SetInt(69, 1);
    lib.Get(14)->genes.SetByte(70, 1);
    req.parentA = 3;
    req.parentB = 14;
    CDNARecord c3;
    ASSERT_TRUE(lib.Cross(req, &c3));
    // Which outcome appears depends on the draw, so both are accepted. With more than one petal,
    // word 70 has to be cleared.
    const int petals = c3.genes.GetInt(69);
    EXPECT_TRUE(petals == 1 || (petals >= 3 && petals <= 6));
    if (petals != 1) {
        EXPECT_EQ(c3.genes.GetRaw(70), 0u);
    }

    // A parent index past the library and a negative one both make Cross return false. Each time
    // the other parent is valid, so only the bad one can be the cause.
    req.parentB = 9000;
    EXPECT_FALSE(lib.Cross(req, &c3));
    req.parentA = -1;
    req.parentB = 3;
    EXPECT_FALSE(lib.Cross(req, &c3));
}

TEST_F(CrossTest, ClusterProcessor)
{
    // The mix tables are static and shared by all cluster processors, so each build replaces the
    // tables of the one before.
    CDNAClusterProcessor::BuildClusterMixTables(42);
    for (int t = 0; t < 3; ++t)
        for (int i = 0; i < 10; ++i) {
            // A cluster mixed with itself stays itself, and the table is symmetric, so the order
            // of the parents does not matter.
            EXPECT_EQ(CDNAClusterProcessor::GetMixCell(t, i, i), i);
            for (int j = 0; j < 10; ++j) {
                EXPECT_EQ(CDNAClusterProcessor::GetMixCell(t, i, j), CDNAClusterProcessor::GetMixCell(t, j, i));
                EXPECT_LE(CDNAClusterProcessor::GetMixCell(t, i, j), 9);
            }
        }

    // A seed near the top of the range wraps round: table 1 of INT32_MAX is
    // table 0 of INT32_MIN + 99.
    CDNAClusterProcessor::BuildClusterMixTables(INT32_MAX);
    // Kept in a copy, because the next build overwrites the tables. INT32_MAX + 100 wraps to
    // INT32_MIN + 99, which fits a step of 100 between the seeds of neighbouring tables.
    int wrapped[10][10];
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
            wrapped[i][j] = CDNAClusterProcessor::GetMixCell(1, i, j);
    CDNAClusterProcessor::BuildClusterMixTables(INT32_MIN + 99);
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
            EXPECT_EQ(CDNAClusterProcessor::GetMixCell(0, i, j), wrapped[i][j]);

    CBaseSet set{};
    CClusterPairMarks marks{};
    CDNAClusterProcessor proc(&lib);
    proc.SetBaseSet(&set);
    proc.SetPairMarks(&marks);
    // SetZone writes the zone's plants into the base set, so the set is handed over first. It
    // leaves base plant k with cluster id k.
    proc.SetZone(2);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(set.entries[k].plantIndex, 10 + k);
        EXPECT_EQ(lib.Get(10 + k)->clusterIds[1], k);
    }

    // Cluster ids straight from a file may be anything: clamped, no crash.
    CDNARecord a = *lib.Get(12), b = *lib.Get(15);
    // Only clusters 0 and 2 get bad ids. Cluster 1 keeps 2 and 5 from records 12 and 15, which are
    // the pair looked up in the marks below.
    a.clusterIds[0] = -7;
    b.clusterIds[2] = 1000;
    CDNARecord child;
    // With true as the last argument the cross leaves its marks: on the entry of each resulting
    // cluster, and in the pair table in both orders.
    proc.Cross(&a, &b, &child, true);
    for (int c = 0; c < 3; ++c) {
        EXPECT_GE(child.clusterIds[c], 0);
        EXPECT_LE(child.clusterIds[c], 9);
        EXPECT_EQ(set.entries[child.clusterIds[c]].marks[c], 1);
    }
    EXPECT_EQ(marks[1][2][5], 1);
    EXPECT_EQ(marks[1][5][2], 1);

    // A target made from base plants; a list naming one plant only never hangs.
    proc.Params().depth = 2;
    for (int k = 0; k < 10; ++k)
        proc.Params().basePlants[k] = 13;
    // Ten times the same plant offers no pair to cross, so Init gives up and leaves the target at
    // -1.
    proc.Init(false);
    EXPECT_EQ(proc.Params().target, -1);
    for (int k = 0; k < 10; ++k)
        proc.Params().basePlants[k] = 10 + k;
    const int before = lib.GetMaxIndex();
    proc.Init(false);
    ASSERT_GE(proc.Params().target, 0);
    // At most one record is added, the target itself. Plants made on the way to it must not stay
    // in the library.
    EXPECT_LE(lib.GetMaxIndex(), before + 1);
    // The target measured against itself reaches the full score of 3, the same number
    // GetIdealStars reports.
    EXPECT_EQ(proc.GetStarsByIndex(proc.Params().target), 3);
    EXPECT_TRUE(proc.IsIdealIndex(proc.Params().target));
    EXPECT_EQ(proc.GetIdealStars(), 3);
}
