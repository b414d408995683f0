// The field-wide events on a real field: the drought (its delay, a storm and
// an empty field stopping it) and the insect epidemic (one hole while the
// cooldown runs, several after it, drawn after a seed from the clock, none
// for dying plants or a switched-off level, outside parameters kept in
// range).
#include <cmath>
#include <limits>

#include "FieldTestSupport.h"
#include "gameplay/hazards/DroughtEvent.h"
#include "gameplay/hazards/FieldEvents.h"
#include "gameplay/hazards/InsectEpidemicEvent.h"
#include "gameplay/hazards/StormEvent.h"

using namespace fieldtest;

namespace {

int Count(CField& f, bool (CFieldHole::*state)() const) {
    int n = 0;
    for (int i = 1; i <= CField::kHoles; i++)
        if (CFieldHole* h = f.GetHole(i); h && (h->*state)()) n++;
    return n;
}

} // namespace

TEST(FieldEvents, DroughtMakesEveryPlantedHoleThirstyAfterItsDelay) {
    World w;
    ASSERT_TRUE(w.loaded);
    auto rec = w.Level(1);
    CField field(nullptr);
    field.Restore(rec->Setup());
    CDroughtEvent& drought = *field.Events().Drought();

    drought.Start(); // an empty field: no sound, nothing pending
    EXPECT_EQ(drought.Delay(), 0.0f);

    ASSERT_TRUE(field.PlantSeed(0, 1, 2));
    ASSERT_TRUE(field.PlantSeed(0, 2, 5));
    drought.Start();
    EXPECT_FLOAT_EQ(drought.Delay(), CDroughtEvent::kDelay);
    drought.Update(0.15f);
    EXPECT_EQ(Count(field, &CFieldHole::IsThirsty), 0) << "not before the delay";
    drought.Update(0.1f);
    EXPECT_EQ(Count(field, &CFieldHole::IsThirsty), 2);
    EXPECT_TRUE(field.GetHole(2)->IsThirsty());
    EXPECT_TRUE(field.GetHole(5)->IsThirsty());
    EXPECT_EQ(drought.Delay(), 0.0f);
    EXPECT_FALSE(drought.IsActive());

    drought.Stop(); // the level is over: the thirst goes
    EXPECT_EQ(Count(field, &CFieldHole::IsThirsty), 0);

    field.Events().Storm()->Start();
    ASSERT_TRUE(field.IsStormActive());
    drought.Start();
    EXPECT_EQ(drought.Delay(), 0.0f) << "a drought during a storm does nothing";
    drought.Update(1.0f);
    EXPECT_EQ(Count(field, &CFieldHole::IsThirsty), 0);
}

TEST(FieldEvents, EpidemicStrikesOneHoleThenSeveralAndSparesTheDying) {
    World w;
    ASSERT_TRUE(w.loaded);
    auto rec = w.Level(1);
    CField field(nullptr);
    field.Restore(rec->Setup());
    for (int n = 1; n <= 4; n++) ASSERT_TRUE(field.PlantSeed(0, n, n));
    g_InsectsSettings.StageMin = 1; // the plants are fresh from their seeds
    CInsectEpidemicEvent& e = *field.Events().Epidemic();

    struct Case {
        float cooldown;
        int chance, lo, hi;
        int struck;
    };
    for (const Case& c : {Case{5.0f, 100, 3, 3, 1},  // the cooldown runs: one hole whatever the range
                          Case{-1.0f, 100, 3, 3, 3}, // run out and sure: the range
                          Case{-1.0f, 100, 0, 0, 0}, // a range of none strikes nothing
                          Case{-1.0f, 0, 4, 4, 1},   // no chance: one hole
                          Case{-1.0f, 100, 9, 9, 4}}) { // no more holes than plants
        SCOPED_TRACE(c.struck);
        e.Stop();
        CEpidemicState s;
        s.weight = 1.0f;
        s.cooldown = c.cooldown;
        s.multiChance = c.chance;
        s.minHoles = c.lo;
        s.maxHoles = c.hi;
        e.Restore(s);
        const int seeds = w.engine.engine.seeds;
        w.engine.engine.lastSeed = 77;
        e.Start();
        // Which holes: the engine's generator, seeded from the clock first,
        // so a replay of the level strikes others.
        EXPECT_EQ(w.engine.engine.seeds, seeds + 1);
        EXPECT_EQ(w.engine.engine.lastSeed, 0);
        EXPECT_EQ(e.LastStruck(), c.struck);
        EXPECT_EQ(Count(field, &CFieldHole::HasInsects), c.struck);
        e.Update(0.0f);
        EXPECT_EQ(e.IsActive(), c.struck > 0) << "active while any hole has insects";
    }

    // A switched-off level, and dying plants, take no insects.
    e.Stop();
    CEpidemicState off;
    off.weight = 0.0f;
    e.Restore(off);
    e.Start();
    EXPECT_EQ(Count(field, &CFieldHole::HasInsects), 0);
    EXPECT_FALSE(e.IsActive());
    CEpidemicState on;
    on.weight = 1.0f;
    e.Restore(on);
    for (int n = 1; n <= 4; n++) field.GetHole(n)->GetPlant()->StartDying();
    e.Start();
    EXPECT_EQ(e.LastStruck(), 0);

    // Outside bytes: a cooldown that is no number, a range upside down.
    CEpidemicState bad;
    bad.cooldown = std::numeric_limits<float>::quiet_NaN();
    bad.minHoles = 50;
    bad.maxHoles = -3;
    e.Restore(bad);
    EXPECT_TRUE(e.State().cooldown < 0.0f);
    EXPECT_TRUE(e.State().minHoles <= e.State().maxHoles && e.State().maxHoles <= CField::kHoles);
}
