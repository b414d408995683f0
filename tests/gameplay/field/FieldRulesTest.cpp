// The field's and the holes' rules one by one: removal of a dead plant, the
// completion and failure decisions (magic levels wait for a click), the day
// and night report, the thirst schedule, the plant effects, and the
// player's actions with their refusals (cutting, spraying, pollen, seeds).
#include "FieldTestSupport.h"
#include "RealGame.h"
#include "gameplay/effects/SoundEffects.h"
#include "gameplay/effects/WaterEffect.h"
#include "gameplay/field/FieldSky.h"
#include "scene/TextEffectWave.h"

using namespace fieldtest;

namespace {

constexpr float kStep = 1.0f / 30.0f;

void Play(CField& f, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); i++) f.Update(kStep);
}

// A fake engine whose left button goes down when asked.
struct ClickEngine : CFakeEngine {
    bool Input_KeyDown(int key) override { return key == HGEK_LBUTTON && click; }
    bool click = false;
};

} // namespace

TEST(FieldHole, ADeadPlantDarkensFadesAndGoesWithinASecond) {
    World w;
    ASSERT_TRUE(w.loaded);
    auto rec = w.Level(1);
    EventLog log;
    CField field(&log);
    field.Restore(rec->Setup());
    CFieldHole* h = field.PlantSeed(0, 3, 2);
    ASSERT_NE(h, nullptr);
    Play(field, 3);
    h->SetThirsty(true);
    ASSERT_TRUE(h->IsThirsty());
    h->GetPlant()->AddHealth(-1);
    field.Update(kStep);
    EXPECT_NE(h->RemovalTimer(), 0) << "removal starts at health 0";
    EXPECT_FALSE(h->IsThirsty()) << "a dying plant is not thirsty";
    h->SetThirsty(true);
    EXPECT_FALSE(h->IsThirsty());
    log.events.clear();
    Play(field, 1.05f);
    EXPECT_EQ(h->GetPlant(), nullptr);
    EXPECT_EQ(log.events.size(), 0u) << "the field's own check finds nothing to report";
    EXPECT_EQ(h->HoleTimer(), 0);

    // A frozen plant at health 0 stays (a completed level, view mode).
    CFieldHole* f = field.PlantSeed(1, 4, 3);
    f->Freeze(true);
    f->GetPlant()->SetHealth(0);
    Play(field, 2);
    EXPECT_NE(f->GetPlant(), nullptr);
    EXPECT_EQ(f->RemovalTimer(), 0);
}

TEST(FieldRules, CompletionAndFailureDecisions) {
    World w;
    ASSERT_TRUE(w.loaded);
    struct Case {
        const char* name;
        int level;      // 10: a magic level
        bool goal;      // an ideal plant grown in a hole
        bool timeOut;   // no time left
        bool immediate; // as after a restore
        int complete, failed;
    };
    const Case cases[] = {
        {"goal", 1, true, false, false, 1, 0},
        {"goal at once", 1, true, false, true, 1, 0},
        {"goal beats time-out", 1, true, true, false, 1, 0},
        {"time-out", 1, false, true, false, 0, 1},
        {"nothing", 1, false, false, false, 0, 0},
        {"magic goal waits for a click", 10, true, false, false, 1, 0},
    };
    for (const Case& c : cases) {
        auto rec = w.Level(c.level);
        if (c.timeOut) rec->state.elapsed = rec->state.timeLimit;
        rec->state.elapsed += 1; // played: no fresh reset of the plant values
        rec->inventory.bar[0] = {rec->tmpl.valueParams.basePlants[0], 3};
        rec->inventory.bar[1] = {rec->tmpl.valueParams.basePlants[1], 3};
        EventLog log;
        CField field(&log);
        field.Restore(rec->Setup());
        const int start = field.ValueProcessor().GetBaseIndices().at(0);
        if (c.goal) {
            CDNARecord* r = w.library->Get(start);
            r->value = field.ValueProcessor().GetIdealValue();
            CFieldHole* h = field.PlantSeed(start, 9, 1);
            ASSERT_NE(h, nullptr);
            h->GetPlant()->Grow(30);
        }
        field.CheckCompletion(c.immediate);
        Play(field, c.level == 10 ? 12 : 6);
        if (c.level == 10 && c.goal) {
            EXPECT_EQ(log.Count(CField::kEvComplete), 0) << c.name;
            EXPECT_TRUE(field.IsWaitingForClick()) << c.name;
            ClickEngine click;
            HGE* saved = hge;
            hge = &click;
            click.click = true;
            field.Update(kStep);
            EXPECT_EQ(log.Count(CField::kEvComplete), 0) << "one frame after the click";
            click.click = false;
            field.Update(kStep);
            hge = saved;
        }
        EXPECT_EQ(log.Count(CField::kEvComplete), c.complete) << c.name;
        EXPECT_EQ(log.Count(CField::kEvFailed), c.failed) << c.name;
        if (c.goal) {
            EXPECT_EQ(field.PlantSeed(start, 1, 2), nullptr) << c.name << ": no planting after the goal";
        }
        for (int i = 0; i < 10; i++) w.library->Get(i + (c.level - 1) / 10 * 10)->value = 0;
    }

    // Free gardening never completes nor fails.
    auto free = w.Level(1);
    free->state.elapsed = free->state.timeLimit;
    EventLog log;
    CField field(&log);
    CFieldSetup s = free->Setup();
    s.freeGardening = true;
    field.Restore(s);
    field.CheckCompletion(true);
    Play(field, 6);
    EXPECT_EQ(log.Count(CField::kEvFailed), 0);
}

TEST(FieldRules, AnIdealPlantStillGrowingIsNotLost) {
    World w;
    ASSERT_TRUE(w.loaded);
    auto rec = w.Level(1);
    rec->state.elapsed = 1;
    EventLog log;
    CField field(&log);
    field.Restore(rec->Setup());
    field.Inventory().Bar().Clear();
    const int start = field.ValueProcessor().GetBaseIndices().at(0);
    w.library->Get(start)->value = field.ValueProcessor().GetIdealValue();
    ASSERT_NE(field.PlantSeed(start, 9, 1), nullptr);
    // One kind left and it is ideal but young: growing on, not failed.
    EXPECT_FALSE(field.IsIdealLost());
    field.CheckCompletion(false);
    Play(field, 1);
    EXPECT_EQ(log.Count(CField::kEvFailed), 0);
    w.library->Get(start)->value = 0;
    field.ValueProcessor().Params().target = -1;
    EXPECT_TRUE(field.IsIdealLost()) << "one kind, not ideal: nothing more to breed";
}

TEST(FieldRules, NightReportsAndScheduledThirst) {
    World w;
    ASSERT_TRUE(w.loaded);
    auto rec = w.Level(1);
    EventLog log;
    CField field(&log);
    field.Restore(rec->Setup(20.7f));
    Play(field, 1.0f); // 0.4 hours: night begins at 21
    EXPECT_EQ(log.Count(CField::kEvDayNight), 1);
    EXPECT_EQ(field.Daylight(), 0);
}

// The scheduled thirst counts the game step times the speed factor: at
// speed s, 2 seconds pass in 2 / s^2 real seconds.
TEST(FieldRules, ScheduledThirstRunsWithTheSquareOfTheSpeed) {
    World w;
    ASSERT_TRUE(w.loaded);
    const struct {
        float speed, quiet, fires; // real seconds still quiet, then till it fired
    } cases[] = {{1, 1.9f, 0.2f}, {2, 0.45f, 0.1f}, {4, 0.1f, 0.07f}};
    for (const auto& c : cases) {
        auto rec = w.Level(1);
        EventLog log;
        CField field(&log);
        field.Restore(rec->Setup(10.0f));
        CFieldHole* h = field.PlantSeed(0, 1, 3);
        ASSERT_NE(h, nullptr);
        field.ScheduleThirst(3, 2.0f);
        field.Clock().speedFactor = c.speed;
        Play(field, c.quiet);
        EXPECT_FALSE(h->IsThirsty()) << "speed " << c.speed;
        Play(field, c.fires);
        EXPECT_TRUE(h->IsThirsty()) << "speed " << c.speed;
        EXPECT_EQ(log.Count(CField::kEvThirstFired), 1) << "speed " << c.speed;
    }
}

// The health bar fades in on a drop, holds while the health keeps dropping
// and fades out after that; a drop while it fades out begins the whole
// fade-in again. Each step sets a value or runs an update, then the state
// and the alpha are checked (0.5 s for each of the three times).
TEST(PlantEffects, HealthBarShowsOnDropsHoldsAndFades) {
    CFakeEngineScope scope;
    g_PlantEffectSettings = CPlantEffectSettings();
    enum { kShowing = CHealthIndicatorEffect::kShowing, kHidden = CHealthIndicatorEffect::kHidden,
           kShown = CHealthIndicatorEffect::kShown };
    const struct {
        float value; // -1: no value set
        float dt;
        int state;
        float alpha;
        const char* what;
    } steps[] = {
        {1.0f, 0.1f, kHidden, 0.0f, "a rise from nothing shows nothing"},
        {0.9f, 0.25f, kShowing, 0.5f, "a drop fades in"},
        {-1, 0.25f, kShown, 1.0f, "faded in: the hold runs from this update on"},
        {-1, 0.2f, kShown, 1.0f, "holding"},
        {0.85f, 0.4f, kShown, 1.0f, "a drop while shown holds again"},
        {-1, 0.2f, kHidden, 1.0f, "the hold is over: fading out"},
        {-1, 0.25f, kHidden, 0.5f, "half faded out"},
        {0.7f, 0.0f, kShowing, 0.0f, "a drop while fading out fades in from nothing"},
        {-1, 0.25f, kShowing, 0.5f, "half faded in"},
        {0.8f, 0.0f, kShowing, 0.5f, "a rise changes nothing"},
    };
    CHealthIndicatorEffect bar;
    for (const auto& st : steps) {
        if (st.value >= 0) bar.SetValue(st.value);
        bar.Update(st.dt);
        EXPECT_EQ(bar.state, st.state) << st.what;
        EXPECT_NEAR(bar.alpha, st.alpha, 1e-4) << st.what;
    }
}

// The name of a new plant is kept on the screen: a text reaching past 775
// moves left, one starting before 60 moves right, both tested at the x the
// text was given (so a text wider than the strip gets both moves).
TEST(PlantEffects, TheNewPlantsNameStaysOnTheScreen) {
    realgame::ShippedData data;
    ASSERT_TRUE(data.Ok());
    LoadPlantEffectSettings();
    CNewSeedTextEffect e;
    ASSERT_NE(e.Text()->GetFont(), nullptr);
    const std::string wide(80, 'W');
    enum { kKept, kRightEdge, kLeftEdge, kBoth };
    const struct {
        const char* name;
        float x;
        int move;
        const char* where;
    } cases[] = {{"Fern", 400, kKept, "in the middle"}, {"Fern", 770, kRightEdge, "at the right edge"},
                 {"Fern", 20, kLeftEdge, "at the left edge"}, {wide.c_str(), 400, kBoth, "wider than the strip"}};
    for (const auto& c : cases) {
        e.Text()->SetText(c.name);
        const float half = e.Text()->GetTextWidth() / 2;
        ASSERT_GT(half, 0) << c.where;
        e.x = c.x;
        e.Start();
        const float expected = c.move == kKept        ? c.x
                               : c.move == kRightEdge ? 775 - half
                               : c.move == kLeftEdge  ? 60 + half
                                                      : 835 - c.x; // left by x + half - 775, right by 60 - x + half
        EXPECT_NEAR(e.x, expected, 1e-3) << c.where;
        e.Stop();
    }
}

TEST(PlantEffects, SelectionRingAndStormDamage) {
    World w;
    ASSERT_TRUE(w.loaded);
    auto rec = w.Level(1);
    EventLog log;
    CField field(&log);
    field.Restore(rec->Setup());
    CFieldHole* h = field.PlantSeed(0, 1, 1);
    CSelectionEffect& ring = *h->SelectionEffect();
    field.Highlight(1);
    Play(field, 1);
    EXPECT_NEAR(ring.alpha, 1, 1e-3);
    field.Highlight(0);
    Play(field, 0.2f);
    EXPECT_EQ(ring.alpha, 0);

    struct Case {
        bool on, enabled, sheltered;
        float expect;
    };
    for (const Case& c : {Case{true, true, false, 0.9f}, Case{false, true, false, 1}, Case{true, false, false, 1},
                          Case{true, true, true, 1}}) {
        CStormDamageEffect damage(h);
        h->GetPlant()->SetHealth(1);
        if (c.on) damage.Start();
        damage.enabled = c.enabled;
        h->SetSheltered(c.sheltered);
        damage.Update(1.0f);
        EXPECT_NEAR(h->GetPlant()->GetHealth(), c.expect, 1e-5);
    }
    h->SetSheltered(false);
    CStormDamageEffect damage(h);
    damage.Start();
    damage.Update(100);
    EXPECT_EQ(h->GetPlant()->GetHealth(), 0) << "stops at 0";
}

// The player's actions on the field, which the panel's tools and the level
// bot share: each refuses what its tool cannot do.
TEST(FieldActions, EachActionRefusesWhatItsToolCannotDo) {
    World w;
    ASSERT_TRUE(w.loaded);
    auto rec = w.Level(1);
    EventLog log;
    CField field(&log);
    field.Restore(rec->Setup());
    int hidden = 0;
    for (int n = 1; n <= CField::kHoles; n++)
        if (!field.GetHole(n)->visible) hidden = n;
    ASSERT_NE(hidden, 0) << "level 1 leaves a hole out";
    const int empty = field.FindEmptyHole();
    for (int n : {0, CField::kHoles + 1, hidden, empty}) {
        EXPECT_EQ(field.TakePollen(n), -1) << "hole " << n;
        EXPECT_FALSE(field.Pollinate(n, 0)) << "hole " << n;
        EXPECT_EQ(field.Water(n), CField::Watering::kNoPlant) << "hole " << n;
        EXPECT_FALSE(field.Shelter(n)) << "hole " << n;
        EXPECT_FALSE(field.Cut(n)) << "hole " << n;
        EXPECT_EQ(field.CollectSeed(n), -1) << "hole " << n;
    }
    for (int n : {0, CField::kHoles + 1, hidden}) EXPECT_EQ(field.Plant(0, n), nullptr) << "hole " << n;

    // A seedling has no open flower to give or take pollen.
    const int a = empty;
    ASSERT_NE(field.Plant(0, a, 5), nullptr);
    EXPECT_EQ(field.Plant(1, a, 5), nullptr) << "a planted hole";
    EXPECT_EQ(field.TakePollen(a), -1);
    const int b = field.FindEmptyHole();
    ASSERT_NE(field.Plant(1, b, 6), nullptr);
    EXPECT_FALSE(field.Pollinate(b, 0));
    for (int n : {a, b}) field.GetHole(n)->GetPlant()->Grow(30);
    Play(field, 4); // the flowers open
    ASSERT_GT(field.GetHole(a)->GetPlant()->GetOpenedFlowers(), 0);

    // Pollen of one, given to the other: one seed, collected once.
    const int pollen = field.TakePollen(a);
    EXPECT_EQ(pollen, field.GetHole(a)->GetPlant()->GetIndex());
    EXPECT_TRUE(field.Pollinate(b, pollen));
    EXPECT_FALSE(field.Pollinate(b, pollen)) << "ripening already";
    EXPECT_EQ(field.CollectSeed(b), -1) << "not ripe yet";
    Play(field, g_LevelSettings.timer_ripeseed_max + 0.5f);
    ASSERT_EQ(log.Count(CField::kEvPollinated), 1);
    EXPECT_FALSE(field.Pollinate(b, pollen)) << "a seed waits";
    const int child = field.GetHole(b)->Seeds().GetIndex(0);
    EXPECT_GE(child, 0);
    EXPECT_EQ(field.CollectSeed(b), child);
    EXPECT_EQ(field.CollectSeed(b), -1);
    EXPECT_EQ(field.GetHole(b)->Seeds().GetIndex(0), -1) << "emptied, the list is as before the cross";
    EXPECT_TRUE(field.GetHole(b)->CanReceivePollen());

    // Water: a thirsty plant is quenched once.
    field.GetHole(a)->SetThirsty(true);
    ASSERT_TRUE(field.GetHole(a)->IsThirsty());
    EXPECT_EQ(field.Water(a), CField::Watering::kQuenched);
    EXPECT_EQ(field.Water(a), CField::Watering::kWatered);
    EXPECT_FALSE(field.GetHole(a)->IsThirsty());

    // No magic level waits for a click.
    EXPECT_FALSE(field.Click());
}

// The cutting tool fells a plant of full health in kill_hit_times cuts, a
// weakened one sooner, and the field tells how many cuts are left; a plant
// being removed takes no more cuts.
TEST(FieldActions, CuttingTakesTheSettingsHits) {
    World w;
    ASSERT_TRUE(w.loaded);
    const int saved = g_LevelSettings.kill_hit_times;
    struct Case {
        int hits;
        float health;
        int cuts;          // it takes to fell the plant
        float afterOneCut; // health
    };
    for (const Case& c : {Case{1, 1.0f, 1, 0.0f}, Case{2, 1.0f, 2, 0.475f}, Case{3, 1.0f, 3, 0.65f},
                          Case{3, 0.5f, 2, 0.15f}, Case{3, 0.35f, 1, 0.0f}, Case{3, 0.36f, 2, 0.01f}}) {
        SCOPED_TRACE(testing::Message() << c.hits << " hits at health " << c.health);
        g_LevelSettings.kill_hit_times = c.hits;
        auto rec = w.Level(1);
        EventLog log;
        CField field(&log);
        field.Restore(rec->Setup());
        const int n = field.FindEmptyHole();
        CFieldHole* h = field.Plant(0, n, 3);
        ASSERT_NE(h, nullptr);
        h->GetPlant()->SetHealth(c.health);
        EXPECT_EQ(field.CutsToClear(n), c.cuts) << "cuts left before the first";
        int cuts = 0;
        while (cuts < 10 && field.Cut(n)) {
            if (cuts++ == 0) {
                EXPECT_NEAR(h->GetPlant()->GetHealth(), c.afterOneCut, 1e-5);
            }
            EXPECT_EQ(field.CutsToClear(n), h->IsBeingRemoved() ? 0 : c.cuts - cuts) << "cuts left after " << cuts;
        }
        EXPECT_EQ(cuts, c.cuts);
        EXPECT_TRUE(h->IsBeingRemoved());
        Play(field, g_LevelSettings.timer_remove_max + 0.1f);
        EXPECT_EQ(h->GetPlant(), nullptr) << c.hits << " hits at health " << c.health;
    }
    g_LevelSettings.kill_hit_times = saved;
}

// The spray hits the insect it is aimed at, through the camera's zoom and
// turn, one insect a press.
TEST(FieldActions, TheSprayHitsEachInsectWhereTheScreenShowsIt) {
    World w;
    ASSERT_TRUE(w.loaded);
    auto rec = w.Level(1);
    for (CFieldBackup* r : {&rec->tmpl, &rec->state}) {
        r->insectCount = 4;
        r->insectPeriod = 0.2f;
    }
    EventLog log;
    CField field(&log);
    field.Restore(rec->Setup());
    const int n = field.FindEmptyHole();
    CFieldHole* h = field.Plant(0, n, 7);
    ASSERT_NE(h, nullptr);
    h->GetPlant()->Grow(30);
    field.SetCameraTarget(CViewTransform{400, 300, 15, -10, 0.3f, 1.4f}, 1000, 0, 0);
    Play(field, 3);
    h->SetInsects(true);
    CInsectsEffect& bugs = *h->InsectsEffect();
    for (int i = 0; i < 300 && bugs.Pending() > 0; i++) field.Update(kStep);
    ASSERT_GT(bugs.LivingCount(), 1);
    float x = 0, y = 0;
    int sprayed = 0;
    field.ArmInsectTool(true);
    while (sprayed < 20 && h->FindInsect(&x, &y)) {
        const int living = bugs.LivingCount();
        ASSERT_TRUE(field.Spray(x, y)) << "insect " << sprayed;
        EXPECT_FALSE(field.Spray(x, y)) << "the held insect blocks the next press";
        field.EndSpray();
        EXPECT_EQ(bugs.LivingCount(), living - 1);
        sprayed++;
    }
    field.ArmInsectTool(false);
    EXPECT_GT(sprayed, 1);
    Play(field, 3);
    EXPECT_FALSE(h->HasInsects()) << "the attack is over";
}

// A level's insects and umbrella times belong to its field: a second field
// restored from another level leaves the first one's as they were.
TEST(FieldRules, EachFieldKeepsItsOwnLevelsInsectsAndUmbrellaTimes) {
    World w;
    ASSERT_TRUE(w.loaded);
    auto first = w.Level(1), second = w.Level(2);
    first->state.insectCount = 3;
    first->state.insectSpeed = 40;
    first->state.umbrellaMin = first->state.umbrellaMax = 5;
    second->state.insectCount = 7;
    second->state.insectSpeed = 90;
    second->state.umbrellaMin = second->state.umbrellaMax = 50;
    EventLog logA, logB;
    CField a(&logA), b(&logB);
    a.Restore(first->Setup());
    b.Restore(second->Setup());
    for (int n = 1; n <= CField::kHoles; n++) {
        EXPECT_EQ(a.GetHole(n)->InsectsEffect()->level.count, 3) << "hole " << n;
        EXPECT_EQ(a.GetHole(n)->InsectsEffect()->level.moveSpeed, 40) << "hole " << n;
        EXPECT_EQ(a.GetHole(n)->InsectsEffect()->Count(), 3) << "hole " << n;
        EXPECT_EQ(b.GetHole(n)->InsectsEffect()->Count(), 7) << "hole " << n;
    }
    const int n = a.FindEmptyHole();
    CFieldHole* h = a.Plant(0, n, 3);
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(a.Shelter(n));
    EXPECT_FLOAT_EQ(h->UmbrellaEffect()->duration, 5);
}
