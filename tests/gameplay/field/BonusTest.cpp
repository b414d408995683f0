// The level's bonuses on a real field (level 4's records): the roll's
// ranges, placing a bonus on another flowering plant, taking one (and the
// others going), each kind's effect and its end, the one extra day fed in
// over a second, the record round trip and the silent re-apply after a
// restore. Then the judging widgets' arithmetic: the magic meter's stars
// and the cross result's number and look.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "FakeEngine.h"
#include "FieldTestSupport.h"
#include "Random.h"
#include "gameplay/field/BonusManager.h"
#include "gameplay/field/FieldCodes.h"
#include "gameplay/hazards/DroughtEvent.h"
#include "gameplay/hazards/FieldEvents.h"
#include "gameplay/panel/SeedInfoPanel.h"

using namespace fieldtest;

namespace {

constexpr float kStep = 1.0f / 30.0f;

struct BonusField {
    World w;
    std::unique_ptr<LevelRecords> rec = w.Level(4);
    EventLog log;
    CField field{&log};
    CBonusManager* bonuses = nullptr;

    BonusField() {
        auto m = std::make_unique<CBonusManager>();
        bonuses = m.get();
        field.SetBonuses(std::move(m));
        bonuses->SetField(&field);
        field.Restore(rec->Setup());
        bonuses->SetEnabled(true);
    }
    void Weights(int a, int b, int c, int d) {
        const int w4[] = {a, b, c, d};
        for (int k = 1; k <= 4; k++) bonuses->Get(k)->weight = w4[k - 1];
    }
    CFieldHole* Plant(int hole, int index = 0) { return field.PlantSeed(index, 1, hole); }
    // Runs the field (the days sped on, the clock held) until the hole's
    // plant comes into full flower.
    void Bloom(int hole) {
        CLevelTimer& clock = field.Clock();
        clock.running = false;
        clock.speedFactor = 40;
        const size_t before = log.events.size();
        bool flowered = false;
        for (int i = 0; i < 3000 && !flowered; i++) {
            field.Update(kStep);
            for (size_t k = before; k < log.events.size(); k++)
                flowered =
                    flowered || (log.events[k].second == CField::kEvFullFlower && field.LastFloweringHole() == hole);
        }
        clock.speedFactor = 1;
        clock.running = true;
        ASSERT_TRUE(flowered) << "hole " << hole;
    }
};

} // namespace

TEST(Bonuses, RollRangesFollowTheWeights) {
    BonusField f;
    ASSERT_TRUE(f.w.loaded);
    f.Weights(10, 20, 30, 40);
    const struct {
        int r, kind;
    } cases[] = {{0, 1}, {999, 1}, {1000, 2}, {2999, 2}, {3000, 3}, {5999, 3}, {6000, 4}, {9998, 4}};
    for (const auto& c : cases) EXPECT_EQ(f.bonuses->KindFor(c.r), c.kind) << c.r;
    f.Weights(10, 20, 0, 20);
    EXPECT_EQ(f.bonuses->KindFor(2999), 2);
    EXPECT_EQ(f.bonuses->KindFor(3000), 4) << "a kind of weight 0 takes no range";
    EXPECT_EQ(f.bonuses->KindFor(5000), 0) << "weights below 100 leave the rest without a bonus";
    f.Weights(0, 0, 0, 0);
    f.bonuses->Roll(3);
    EXPECT_EQ(f.bonuses->HoleKind(3), 0);
    f.Weights(0, 100, 0, 0);
    f.bonuses->Roll(3);
    EXPECT_EQ(f.bonuses->HoleKind(3), 2);
    f.bonuses->Roll(0);
    f.bonuses->Roll(11);
    EXPECT_EQ(f.bonuses->HoleKind(0), 0);
    EXPECT_EQ(f.bonuses->HoleKind(11), 0);
    f.bonuses->SetEnabled(false);
    f.bonuses->Roll(4);
    EXPECT_EQ(f.bonuses->HoleKind(4), 0) << "nothing is rolled while bonuses are off";
}

TEST(Bonuses, AFloweringPlantGivesTheOtherPlantABonusAndPollinationTakesIt) {
    BonusField f;
    ASSERT_TRUE(f.w.loaded);
    f.Weights(0, 100, 0, 0);
    ASSERT_TRUE(f.Plant(1));
    // One plant alone: nobody to carry the bonus.
    f.Bloom(1);
    for (int n = 1; n <= CField::kHoles; n++) EXPECT_EQ(f.bonuses->HoleKind(n), 0);

    ASSERT_TRUE(f.Plant(2, 1));
    f.Bloom(2);
    EXPECT_EQ(f.bonuses->HoleKind(2), 0) << "never on the plant that flowered";
    EXPECT_EQ(f.bonuses->HoleKind(1), 2) << "with two plants the other one always gets the roll";
    const int carrier = 1;
    f.bonuses->Roll(2); // a second bonus waits elsewhere
    ASSERT_EQ(f.bonuses->HoleKind(2), 2);

    const float limit = f.field.Clock().Limit();
    const int pollen = f.field.GetHole(2)->GetPlant()->GetIndex();
    ASSERT_TRUE(f.field.StartPollination(carrier, pollen));
    for (int n = 1; n <= CField::kHoles; n++) EXPECT_EQ(f.bonuses->HoleKind(n), 0) << "taking one clears them all";
    EXPECT_EQ(f.bonuses->Get(CBonusManager::kPlusDay)->IsOn(), true);
    for (int i = 0; i < 40; i++) f.field.Update(kStep);
    EXPECT_NEAR(f.field.Clock().Limit() - limit, 24.0f, 1e-3f) << "one day, fed in over one second";
}

// The bonus's chance is the engine's: the roll draws from the engine's
// generator as it stands, and the plant that carries a flowering plant's
// bonus is drawn from it reseeded from the clock, so it differs from one
// run of the level to the next.
TEST(Bonuses, ThePickAndTheRollAreTheEnginesDraws) {
    BonusField f;
    ASSERT_TRUE(f.w.loaded);
    CFakeEngine& engine = f.w.engine.engine;
    f.Weights(10, 20, 30, 40);
    for (int seed : {1, 2, 3, 4, 5, 6}) {
        CRandom expected;
        expected.Seed(seed);
        engine.Random_Seed(seed);
        f.bonuses->Roll(3);
        EXPECT_EQ(f.bonuses->HoleKind(3), f.bonuses->KindFor(int(expected.Float(0, 9999)))) << "seed " << seed;
    }
    f.Weights(0, 100, 0, 0);
    for (int n : {1, 2, 3}) ASSERT_TRUE(f.Plant(n, n - 1));
    std::set<int> carriers;
    for (uint32_t clock = 1; clock <= 12; clock++) {
        // Which of the other two plants, by the clock's seed.
        CRandom::SetClockSequence(clock);
        CRandom expected;
        expected.Seed(0);
        const int pick = expected.Int(0, 1) + 1;
        CRandom::SetClockSequence(clock);
        f.bonuses->ClearAll();
        engine.Random_Seed(99); // whatever the engine drew before
        f.field.OnEvent(3, HoleCode::kFlowered);
        EXPECT_EQ(engine.lastSeed, 0) << "reseeded from the clock";
        EXPECT_EQ(f.bonuses->HoleKind(pick), 2) << "clock " << clock;
        carriers.insert(f.bonuses->HoleKind(1) ? 1 : f.bonuses->HoleKind(2) ? 2 : 0);
    }
    CRandom::SetClockSequence(0);
    EXPECT_EQ(carriers, (std::set<int>{1, 2})) << "both other plants carry it now and then";
}

TEST(Bonuses, PlusDayStacksAndNeverLeavesMoreThanAWeek) {
    BonusField f;
    ASSERT_TRUE(f.w.loaded);
    CLevelTimer& clock = f.field.Clock();
    clock.SetTime(0, 48);
    CBonus* day = f.bonuses->Get(CBonusManager::kPlusDay);
    day->duration = 5;
    day->Activate(true, false);
    for (int i = 0; i < 10; i++) f.field.Update(kStep);
    day->Activate(true, false); // while the first is still being fed in
    for (int i = 0; i < 90; i++) f.field.Update(kStep);
    EXPECT_NEAR(clock.Limit(), 96.0f, 1e-3f) << "two days";
    clock.SetTime(0, 160);
    day->Activate(true, false);
    for (int i = 0; i < 90; i++) f.field.Update(kStep);
    EXPECT_LE(clock.Remaining(), CLevelTimer::kMaxRemaining + 1e-3f);
}

TEST(Bonuses, EachKindSwitchesItsEffectOnAndOffAtItsEnd) {
    BonusField f;
    ASSERT_TRUE(f.w.loaded);
    CFieldEvents& ev = f.field.Events();
    // dt equal to the time left ends a bonus too: its effect must go off.
    for (float step : {0.25f, 0.3f}) {
        CBonus* bug = f.bonuses->Get(CBonusManager::kNoInsects);
        bug->duration = 1.0f;
        bug->Activate(true, false);
        EXPECT_TRUE(ev.EpidemicTrigger().suspended);
        for (int i = 0; i < 8 && bug->IsOn(); i++) bug->Update(step);
        EXPECT_FALSE(bug->IsOn()) << step;
        EXPECT_FALSE(ev.EpidemicTrigger().suspended) << "the epidemic comes back at step " << step;
    }
    CBonus* water = f.bonuses->Get(CBonusManager::kLotsOfWater);
    water->duration = 1.0f;
    ASSERT_TRUE(f.Plant(1));
    water->Activate(true, false);
    EXPECT_TRUE(ev.DroughtList().suspended);
    EXPECT_TRUE(f.field.GetHole(1)->ThirstTrigger().suspended);
    water->Update(1.0f);
    EXPECT_FALSE(ev.DroughtList().suspended);
    EXPECT_FALSE(f.field.GetHole(1)->ThirstTrigger().suspended);

    // Duration 0 runs until it is switched off.
    water->duration = 0;
    water->Activate(true, false);
    EXPECT_EQ(water->timer, -1.0f);
    for (int i = 0; i < 10; i++) water->Update(10.0f);
    EXPECT_TRUE(water->IsOn());
}

TEST(Bonuses, NoInsectsKillsTheInsectsButARestoreOnlyPausesTheEpidemic) {
    BonusField f;
    ASSERT_TRUE(f.w.loaded);
    CFieldHole* h = f.Plant(1);
    ASSERT_TRUE(h);
    f.Bloom(1);
    h->SetInsects(true);
    for (int i = 0; i < 300 && h->InsectsEffect()->Pending() > 0; i++) f.field.Update(kStep);
    ASSERT_GT(h->InsectsEffect()->LivingCount(), 0) << "the insects came";
    CBonus* bug = f.bonuses->Get(CBonusManager::kNoInsects);
    bug->duration = 30;
    bug->Activate(true, false);
    // Killed, they fall; the hole's insects end by themselves after.
    EXPECT_EQ(h->InsectsEffect()->LivingCount(), 0) << "taking it kills every insect";
    EXPECT_TRUE(h->HasInsects()) << "the insects' effect runs on while they fall";
    f.field.Update(kStep);
    EXPECT_FALSE(h->HasInsects()) << "with none living, the insects' effect ends";

    // Saved with the bonus running, restored into a fresh field.
    CBonusBlock block;
    f.bonuses->Backup(&block);
    BonusField g;
    g.bonuses->Restore(block);
    EXPECT_FALSE(g.field.Events().EpidemicTrigger().suspended);
    CFieldHole* h2 = g.Plant(1);
    g.Bloom(1);
    h2->SetInsects(true);
    const bool started2 = h2->HasInsects();
    g.bonuses->ReapplyAll();
    EXPECT_TRUE(g.field.Events().EpidemicTrigger().suspended);
    EXPECT_EQ(h2->HasInsects(), started2) << "re-applying is silent: no insects driven off";
}

TEST(Bonuses, TheRecordBlockRoundTripsByteForByte) {
    BonusField f;
    ASSERT_TRUE(f.w.loaded);
    CBonusBlock in;
    for (int k = 0; k < 10; k++) in.holeKind[k] = k % 5;
    for (int k = 0; k < CBonusBlock::kKinds; k++) in.kinds[k] = CBonusState{float(k) * 1.5f, 10.0f + float(k), 5 * k};
    f.bonuses->Restore(in);
    CBonusBlock out;
    for (int32_t& k : out.holeKind) k = 9;
    for (CBonusState& k : out.kinds) k = CBonusState{7, 7, 7};
    f.bonuses->Backup(&out);
    EXPECT_EQ(std::memcmp(&in, &out, sizeof in), 0);

    // Kinds from a damaged record count as none.
    in.holeKind[2] = 7;
    in.holeKind[3] = -1;
    f.bonuses->Restore(in);
    EXPECT_EQ(f.bonuses->HoleKind(3), 0);
    EXPECT_EQ(f.bonuses->HoleKind(4), 0);
}

TEST(Bonuses, APlantThatGoesTakesItsBonusWithIt) {
    BonusField f;
    ASSERT_TRUE(f.w.loaded);
    f.Weights(0, 0, 100, 0);
    CFieldHole* h = f.Plant(5);
    ASSERT_TRUE(h);
    f.bonuses->Roll(5);
    ASSERT_EQ(f.bonuses->HoleKind(5), 3);
    h->DeletePlant();
    EXPECT_EQ(f.bonuses->HoleKind(5), 0) << "a seedling planted there later carries nothing";
}

TEST(MagicMeter, StarsOfAFill) {
    const struct {
        float fill;
        int full;
        float part;
    } cases[] = {{0, 0, 0}, {0.5f, 2, 0.5f}, {0.6f, 3, 0}, {1, 5, 0}, {1.2f, 5, 0}, {0.3f * 2, 3, 0}, {0.999999f, 5, 0}};
    for (const auto& c : cases) {
        CMagicMeter m(3, 5, 13);
        m.SetFill(c.fill);
        int full = -1;
        float part = -1;
        CMagicMeter::Split(m.GetCount(), m.GetFill(), &full, &part);
        EXPECT_EQ(full, c.full) << c.fill;
        EXPECT_NEAR(part, c.part, 1e-4f) << c.fill;
    }
    CMagicMeter m(3, 5, 13);
    m.SetFill(-1);
    EXPECT_EQ(m.GetFill(), 0);
    m.rect.Set(100, 10, 165, 26);
    EXPECT_EQ(m.StarX(0), 100);
    EXPECT_EQ(m.StarX(4), 152) << "right-aligned on the control's right edge";
}

TEST(CrossResult, NumberAndLook) {
    // Super only when the gain itself is above the threshold (the ideal value).
    const struct {
        int gain, threshold;
        const char* text;
        CCrossResult::Look look;
    } cases[] = {{-2, 30, "-2", CCrossResult::kBad},  {0, 30, "+0", CCrossResult::kGood},
                 {3, 30, "+3", CCrossResult::kGood},  {30, 30, "+30", CCrossResult::kGood},
                 {31, 30, "+31", CCrossResult::kSuper}, {1, 0, "+1", CCrossResult::kSuper},
                 {0, 0, "+0", CCrossResult::kGood},   {-1, -5, "-1", CCrossResult::kBad}};
    for (const auto& c : cases) {
        CCrossResult r(29);
        r.superThreshold = c.threshold;
        r.gain = c.gain;
        char text[16];
        r.Format(text, sizeof text);
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(r.LookOf(), c.look) << c.gain << " against " << c.threshold;
    }
}
