// The real field of the shipped levels, driven without a window: a level is
// played to its goal and lost by time, its state survives leaving and
// re-entering byte for byte (also around the scheduled events), its crosses
// match the plant tool's, and bad records restore safely.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include "FieldTestSupport.h"
#include "gameplay/field/BonusManager.h"
#include "gameplay/hazards/FieldEvents.h"
#include "gameplay/hazards/InsectEpidemicEvent.h"
#include "gameplay/hazards/InsectsEffect.h"
#include "gameplay/hazards/StormEvent.h"

using namespace fieldtest;

namespace {

constexpr float kStep = 1.0f / 30.0f;

void Restore(CField& f, LevelRecords& r) {
    f.Restore(r.Setup());
    f.CheckCompletion(true); // as the level screen does after a restore
}

} // namespace

TEST(FieldPlay, LevelOneIsBredToItsGoalInTime) {
    World w;
    ASSERT_TRUE(w.loaded);
    auto rec = w.Level(1);
    EventLog log;
    CField field(&log);
    Restore(field, *rec);
    EXPECT_EQ(field.Inventory().Bar().Total(), 3 * 3) << "three seeds of each start plant";
    EXPECT_EQ(field.CountEmptyHoles(), 9);

    CLevelPlayer bot(field);
    int frames = 0;
    while (log.Count(CField::kEvComplete) == 0 && log.Count(CField::kEvFailed) == 0 && frames < 30 * 400) {
        bot.Step();
        field.Update(kStep);
        frames++;
    }
    EXPECT_EQ(log.Count(CField::kEvComplete), 1);
    EXPECT_EQ(log.Count(CField::kEvFailed), 0);
    EXPECT_EQ(log.Count(CField::kEvGoalReached), 1);
    EXPECT_LT(field.Clock().Elapsed(), field.Clock().Limit());
    EXPECT_GT(bot.pollinations, 3);
    EXPECT_GT(field.PlantsDiscovered(), 0);
    EXPECT_GE(log.Count(CField::kEvPollinated), bot.collected);
    // The goal plant is ideal and stands in the field; the discoveries are stamped.
    bool idealStands = false;
    for (int n = 1; n <= CField::kHoles; n++)
        if (CFieldHole* h = field.GetHole(n); h->GetPlant() && field.ValueProcessor().IsIdealIndex(h->GetPlant()->GetIndex()))
            idealStands = true;
    EXPECT_TRUE(idealStands);
    for (int n = 1; n <= CField::kHoles; n++)
        if (CFieldHole* h = field.GetHole(n); h->GetPlant() && field.ValueProcessor().IsIdealIndex(h->GetPlant()->GetIndex())) {
            EXPECT_TRUE(h->GetPlant()->GetRecord()->IsDiscovered()) << "stamped at completion";
        }
    // Completed: seeds are refused.
    EXPECT_EQ(field.PlantSeed(0, 1, field.FindEmptyHole() ? field.FindEmptyHole() : 1), nullptr);
}

TEST(FieldPlay, TimeRunningOutFailsTheLevel) {
    World w;
    ASSERT_TRUE(w.loaded);
    auto rec = w.Level(1);
    rec->state.timeLimit = 4; // game hours: 10 s
    EventLog log;
    CField field(&log);
    Restore(field, *rec);
    CLevelPlayer bot(field);
    bot.pollinate = false;
    for (int i = 0; i < 30 * 12; i++) {
        bot.Step();
        field.Update(kStep);
    }
    EXPECT_TRUE(field.Clock().IsTimedOut());
    EXPECT_EQ(log.Count(CField::kEvFailed), 1);
    EXPECT_EQ(log.Count(CField::kEvComplete), 0);

    // A level restored with its time used up fails at once, lost or not.
    auto late = w.Level(1);
    late->state.elapsed = late->state.timeLimit;
    EventLog log2;
    CField f2(&log2);
    Restore(f2, *late);
    f2.Update(kStep);
    EXPECT_EQ(log2.Count(CField::kEvFailed), 1);
}

// Leaving a level and coming back gives the same field: what the level
// record holds comes back whole. A field restored from a backup and backed
// up again at once writes the same record byte for byte, the seed bar too,
// also when the backup falls before, in, between and after the storms (the
// level has no droughts: those start afresh at every visit, see below). What
// the game draws after that (a storm's length, an umbrella's time, the
// rain) is the engine's chance of the moment, which no record holds.
TEST(FieldPlay, BackupAndRestoreGiveTheSameFieldByteForByte) {
    World w;
    ASSERT_TRUE(w.loaded);
    auto base = w.Level(1);
    CTimeListRecord storms;
    storms.times[0] = 8;
    storms.times[1] = 22;
    base->tmpl.stormTimes = base->state.stormTimes = storms;
    base->tmpl.storm.durationMin = base->state.storm.durationMin = 3;
    base->tmpl.storm.durationMax = base->state.storm.durationMax = 5;
    base->tmpl.droughtTimes = base->state.droughtTimes = CTimeListRecord();

    bool inAStorm = false;
    for (float cut : {6.0f, 9.0f, 17.0f, 24.0f, 40.0f}) {
        auto a = std::make_unique<LevelRecords>(*base);
        EventLog logA;
        CField fa(&logA);
        Restore(fa, *a);
        CLevelPlayer botA(fa);
        auto removing = [&] {
            for (int n = 1; n <= CField::kHoles; n++)
                if (fa.GetHole(n)->IsBeingRemoved()) return true;
            return false;
        };
        // Played up to the cut, and on until no plant is being removed (a
        // removal in progress is saved as done).
        for (int i = 0; i < static_cast<int>(cut / kStep) || removing(); i++) {
            botA.Step();
            fa.Update(kStep);
        }
        inAStorm = inAStorm || fa.IsStormActive();
        fa.Backup(a->Setup());
        auto b = std::make_unique<LevelRecords>(*a); // the saved state, as the next entry reads it
        EventLog logB;
        CField fb(&logB);
        Restore(fb, *b);
        EXPECT_EQ(fb.IsStormActive(), fa.IsStormActive()) << "cut at " << cut;
        fb.Backup(b->Setup());
        const unsigned char* pa = reinterpret_cast<const unsigned char*>(&a->state);
        const unsigned char* pb = reinterpret_cast<const unsigned char*>(&b->state);
        size_t first = sizeof(CFieldBackup);
        for (size_t i = 0; i < sizeof(CFieldBackup); i++)
            if (pa[i] != pb[i]) {
                first = i;
                break;
            }
        EXPECT_EQ(first, sizeof(CFieldBackup)) << "cut at " << cut << ": records differ from byte " << first;
        EXPECT_EQ(std::memcmp(&a->inventory, &b->inventory, sizeof(CInventoryBackup)), 0) << "cut at " << cut;
        EXPECT_GT(a->state.plantsGrown, 3) << "cut at " << cut;
        if (cut > 30) {
            EXPECT_GT(a->state.stormTimes.next, 2u) << "both storms have come and gone";
        }
    }
    EXPECT_TRUE(inAStorm) << "no cut fell in a storm";
}

// What a visit does not write back starts again from the level's template at
// the next visit: the drought list (its droughts come again), the epidemic's
// trigger and its state. The storm list keeps its progress.
TEST(FieldPlay, EachVisitStartsTheDroughtsAndTheEpidemicAfresh) {
    World w;
    ASSERT_TRUE(w.loaded);
    auto base = w.Level(1);
    for (CFieldBackup* r : {&base->tmpl, &base->state}) {
        r->stormTimes = CTimeListRecord();
        r->stormTimes.times[0] = 2;
        r->stormTimes.times[1] = 60;
        r->storm.durationMin = r->storm.durationMax = 1;
        r->droughtTimes = CTimeListRecord();
        r->droughtTimes.times[0] = 5;
        r->epidemicTrigger = CTriggerRecord();
        r->epidemicTrigger.enabled = 1;
        r->epidemicTrigger.shortest = r->epidemicTrigger.longest = 500;
        r->epidemic = CEpidemicState();
        r->epidemic.cooldown = 300;
    }
    auto a = std::make_unique<LevelRecords>(*base);
    EventLog logA;
    CField fa(&logA);
    Restore(fa, *a);
    CLevelPlayer botA(fa);
    botA.water = false;
    for (int i = 0; i < static_cast<int>(6.0f / kStep); i++) {
        botA.Step();
        fa.Update(kStep);
    }
    ASSERT_TRUE(fa.Events().DroughtList().IsFinished()) << "the one drought has come";
    ASSERT_GT(fa.Events().EpidemicTrigger().elapsed, 2.0f) << "counting since the storm ended";
    ASSERT_LT(fa.Events().Epidemic()->State().cooldown, 295.0f);
    const uint32_t stormsDone = fa.Events().StormList().nextIndex;
    ASSERT_GE(stormsDone, 2u) << "the first storm has come";
    fa.Backup(a->Setup());

    const CFieldBackup& saved = a->state;
    EXPECT_EQ(std::memcmp(&saved.droughtTimes, &base->tmpl.droughtTimes, sizeof saved.droughtTimes), 0);
    EXPECT_EQ(std::memcmp(&saved.epidemicTrigger, &base->tmpl.epidemicTrigger, sizeof saved.epidemicTrigger), 0);
    EXPECT_EQ(std::memcmp(&saved.epidemic, &base->tmpl.epidemic, sizeof saved.epidemic), 0);
    EXPECT_EQ(saved.stormTimes.next, stormsDone) << "the storms go on where they were";

    // The next visit: the drought comes again five seconds in.
    auto b = std::make_unique<LevelRecords>(*a);
    EventLog logB;
    CField fb(&logB);
    Restore(fb, *b);
    EXPECT_EQ(fb.Events().StormList().nextIndex, stormsDone);
    EXPECT_FLOAT_EQ(fb.Events().EpidemicTrigger().elapsed, 0.0f);
    EXPECT_FLOAT_EQ(fb.Events().Epidemic()->State().cooldown, 300.0f);
    EXPECT_FALSE(fb.Events().DroughtList().IsFinished());
    for (int i = 0; i < static_cast<int>(5.5f / kStep); i++) fb.Update(kStep);
    EXPECT_TRUE(fb.Events().DroughtList().IsFinished()) << "the drought came again";
    int thirsty = 0, planted = 0;
    for (int n = 1; n <= CField::kHoles; n++)
        if (fb.GetHole(n)->GetPlant()) {
            planted++;
            thirsty += fb.GetHole(n)->IsThirsty();
        }
    EXPECT_GT(planted, 0);
    EXPECT_EQ(thirsty, planted) << "the drought made every plant thirsty";
}

// An insect attack of an epidemic left and re-entered: the insects climb on
// from the same parts of the regenerated plant, byte for byte. The two
// fields get the same luck in each frame (the engine's generator, and the
// clock's seeds, seeded alike before each one's frame).
TEST(FieldPlay, AnInsectAttackComesBackTheSame) {
    World w;
    ASSERT_TRUE(w.loaded);
    auto base = w.Level(1);
    // Attacks every 8 s, three insects each, slow to kill a plant.
    for (CFieldBackup* r : {&base->tmpl, &base->state}) {
        r->epidemicTrigger = CTriggerRecord();
        r->epidemicTrigger.shortest = r->epidemicTrigger.longest = 8;
        r->epidemic = CEpidemicState();
        r->epidemic.cooldown = 1000;
        r->insectCount = 3;
        r->insectSpeed = 25;
        r->insectRadius = 40;
        r->insectPeriod = 0.6f;
    }
    g_InsectsSettings.HealthDec = 0.01f;
    // Insects still to be released (the release timer is not saved) or
    // falling (from where the swaying plant was).
    auto busy = [](CField& f) {
        for (int n = 1; n <= CField::kHoles; n++) {
            CInsectsEffect& e = *f.GetHole(n)->InsectsEffect();
            if (e.Pending() > 0 || f.GetHole(n)->IsBeingRemoved()) return true;
            for (int k = 0; k < e.Count(); k++)
                if (e.GetInsect(k)->IsFalling()) return true;
        }
        return false;
    };
    auto climbing = [](CField& f) {
        int n = 0;
        for (int k = 1; k <= CField::kHoles; k++) n += f.GetHole(k)->HasInsects() ? f.GetHole(k)->InsectsEffect()->LivingCount() : 0;
        return n;
    };
    int cutsWithInsects = 0;
    for (float cut : {12.0f, 20.0f, 31.0f}) {
        auto a = std::make_unique<LevelRecords>(*base);
        EventLog logA;
        CField fa(&logA);
        Restore(fa, *a);
        CLevelPlayer botA(fa);
        botA.clear = false;
        botA.spray = false;
        botA.shelter = false;
        const int frames = static_cast<int>(cut / kStep);
        for (int i = 0; i < frames || busy(fa) || (!climbing(fa) && i < frames + 30 * 30); i++) {
            botA.Step();
            fa.Update(kStep);
        }
        const int living = climbing(fa);
        fa.Backup(a->Setup());
        auto b = std::make_unique<LevelRecords>(*a);
        EventLog logB;
        CField fb(&logB);
        Restore(fb, *b);
        EXPECT_EQ(climbing(fb), living) << "cut at " << cut;
        cutsWithInsects += living > 0;
        CLevelPlayer botB(fb);
        botB.clear = false;
        botB.spray = false;
        botB.shelter = false;
        for (int i = 0; i < 10 * 30 || busy(fa) || busy(fb); i++) {
            const auto luck = [&] {
                w.engine.engine.Random_Seed(7001 + i);
                CRandom::SetClockSequence(static_cast<uint32_t>(9001 + i));
            };
            luck();
            botA.Step();
            fa.Update(kStep);
            luck();
            botB.Step();
            fb.Update(kStep);
        }
        CRandom::SetClockSequence(0);
        fa.Backup(a->Setup());
        fb.Backup(b->Setup());
        const unsigned char* pa = reinterpret_cast<const unsigned char*>(&a->state);
        const unsigned char* pb = reinterpret_cast<const unsigned char*>(&b->state);
        size_t first = sizeof(CFieldBackup);
        for (size_t i = 0; i < sizeof(CFieldBackup); i++)
            if (pa[i] != pb[i]) {
                first = i;
                break;
            }
        EXPECT_EQ(first, sizeof(CFieldBackup)) << "cut at " << cut << ": records differ from byte " << first;
    }
    EXPECT_GE(cutsWithInsects, 2) << "levels left with insects on a plant";
    g_InsectsSettings = CInsectsSettings();
}

// The player's side of the weather: umbrellas over the odd holes while it
// storms, water for the even holes once they have lost some health.
static void Shelter(CField& f) {
    for (int n = 1; n <= CField::kHoles; n++) {
        CFieldHole* h = f.GetHole(n);
        if (!h || !h->visible || !h->GetPlant() || h->IsBeingRemoved()) continue;
        if (n % 2 && f.IsStormActive() && !h->IsSheltered()) f.Shelter(n);
        if (n % 2 == 0 && h->IsThirsty() && h->GetPlant()->GetHealth() < 0.9f) f.Water(n);
    }
}

TEST(FieldPlay, StormsUmbrellasAndThirstComeBack) {
    World w;
    ASSERT_TRUE(w.loaded);
    // Weather as the data sets it. A thirst restored starts its health delay
    // again (the record keeps no room for what is left of it), so the delay
    // here is shorter than a frame.
    g_StormSettings.rain_ang = 18;
    g_StormSettings.storm_start_time = 2.5f;
    g_StormSettings.storm_end_time = 3;
    g_StormSettings.rain_delay = 1.2f;
    g_StormSettings.light_delay = 3;
    g_StormSettings.light_prob_percent = 70;
    g_StormSettings.light_time = 0.6f;
    PrepareStormSettings(g_StormSettings);
    g_PlantEffectSettings.HealthDec = 0.05f;
    g_WaterSettings.HealthDec = 0.03f;
    auto base = w.Level(1);
    CTimeListRecord storms;
    storms.times[0] = 6;
    storms.times[1] = 14;
    base->tmpl.stormTimes = base->state.stormTimes = storms;
    base->tmpl.storm.durationMin = base->state.storm.durationMin = 6;
    base->tmpl.storm.durationMax = base->state.storm.durationMax = 8;
    base->state.umbrellaMin = 4;
    base->state.umbrellaMax = 7;
    for (int n = 1; n <= CField::kHoles; n++) {
        CTriggerRecord& t = base->state.Hole(n)->thirst;
        t.shortest = 3;
        t.longest = 6;
        t.current = 0;
    }

    // Cuts in the first storm with umbrellas opening and open, between the
    // storms with umbrellas closing and plants thirsty, in the second storm
    // and after both.
    bool stormUnderUmbrellas = false, thirstyCut = false, closingCut = false;
    for (float cut : {7.0f, 10.5f, 12.5f, 13.8f, 17.5f, 19.5f, 22.0f, 33.0f}) {
        auto a = std::make_unique<LevelRecords>(*base);
        EventLog logA;
        CField fa(&logA);
        Restore(fa, *a);
        CLevelPlayer botA(fa);
        botA.water = botA.shelter = false; // Shelter below does both, on half the holes
        // The record cannot say that a plant is dying, nor how far the first
        // flowers of a plant past its flowering age have grown (they grow
        // again from the bud): the cut waits for neither to be under way.
        auto unrecorded = [&] {
            for (int n = 1; n <= CField::kHoles; n++) {
                const CFieldHole* h = fa.GetHole(n);
                const CPlant* p = h->GetPlant();
                if (h->IsBeingRemoved()) return true;
                if (p && p->GetStage() == CPlant::kStageFlowers && p->GetFlowerCount() > 0 &&
                    p->GetOpenedFlowers() == 0)
                    return true;
            }
            return false;
        };
        for (int i = 0; i < static_cast<int>(cut / kStep) || unrecorded(); i++) {
            botA.Step();
            Shelter(fa);
            fa.Update(kStep);
        }
        const bool sawStorm = fa.IsStormActive();
        for (int n = 1; n <= CField::kHoles; n++) {
            const CFieldHole* h = fa.GetHole(n);
            stormUnderUmbrellas = stormUnderUmbrellas || (sawStorm && h->IsSheltered());
            thirstyCut = thirstyCut || h->IsThirsty();
            closingCut = closingCut || (h->IsSheltered() && !fa.GetHole(n)->UmbrellaEffect()->on);
        }
        fa.Backup(a->Setup());
        auto b = std::make_unique<LevelRecords>(*a);
        EventLog logB;
        CField fb(&logB);
        Restore(fb, *b);
        // The storm and the thirst come back as they were; an umbrella that
        // was open stands fully open for a new time from the level's range,
        // one that was closing is closed.
        EXPECT_EQ(fb.IsStormActive(), sawStorm) << "cut at " << cut;
        for (int n = 1; n <= CField::kHoles; n++) {
            const CStormShelterEffect& ua = *fa.GetHole(n)->UmbrellaEffect();
            const CStormShelterEffect& ub = *fb.GetHole(n)->UmbrellaEffect();
            EXPECT_EQ(fb.GetHole(n)->IsSheltered(), ua.on) << "cut at " << cut << ", hole " << n;
            if (ua.on) {
                EXPECT_FLOAT_EQ(ub.GetOpenness(), 1) << "cut at " << cut << ", hole " << n;
                EXPECT_GE(ub.TimeLeft(), 4) << "cut at " << cut << ", hole " << n;
                EXPECT_LE(ub.TimeLeft(), 7) << "cut at " << cut << ", hole " << n;
            }
            EXPECT_EQ(fb.GetHole(n)->IsThirsty(), fa.GetHole(n)->IsThirsty()) << "cut at " << cut << ", hole " << n;
        }
        // Saved again at once, the restored field writes the same record;
        // only a storm that was fading out has come back as a clear sky.
        auto again = std::make_unique<LevelRecords>(*b);
        fb.Backup(again->Setup());
        if (!b->state.storm.running) {
            EXPECT_EQ(again->state.storm.strength, 0) << "cut at " << cut << ": a fading storm rains on";
            b->state.storm.strength = b->state.storm.lightDelay = b->state.storm.rainDelay = 0;
        }
        const unsigned char* pa = reinterpret_cast<const unsigned char*>(&b->state);
        const unsigned char* pb = reinterpret_cast<const unsigned char*>(&again->state);
        size_t first = sizeof(CFieldBackup);
        for (size_t i = 0; i < sizeof(CFieldBackup); i++)
            if (pa[i] != pb[i]) {
                first = i;
                break;
            }
        EXPECT_EQ(first, sizeof(CFieldBackup)) << "cut at " << cut << ": records differ from byte " << first;
    }
    EXPECT_TRUE(stormUnderUmbrellas) << "a cut falls in a storm with umbrellas open";
    EXPECT_TRUE(thirstyCut) << "a cut falls while plants are thirsty";
    EXPECT_TRUE(closingCut) << "a cut falls while an umbrella closes";
}

TEST(FieldPlay, ACrossInTheFieldGivesTheToolsChild) {
    World w;
    ASSERT_TRUE(w.loaded);
    const std::string tool = std::string(VG_BIN_DIR) + "/dnatool";
    if (!std::filesystem::exists(tool)) GTEST_SKIP() << "dnatool not built";
    auto rec = w.Level(1);
    EventLog log;
    CField field(&log);
    Restore(field, *rec);
    // Two start plants in two holes, grown to flowers; the wind and the sky
    // run their own generators meanwhile.
    ASSERT_NE(field.PlantSeed(0, 11, 1), nullptr);
    ASSERT_NE(field.PlantSeed(2, 22, 2), nullptr);
    for (int i = 0; i < 30 * 14 && !field.GetHole(1)->CanReceivePollen(); i++) field.Update(kStep);
    ASSERT_TRUE(field.StartPollination(1, 2));
    for (int i = 0; i < 30 * 3; i++) field.Update(kStep);
    const int child = field.GetHole(1)->Seeds().GetIndex(0);
    ASSERT_GE(child, 70);

    char cmd[512];
    snprintf(cmd, sizeof cmd, "%s cross %s 0 2", tool.c_str(), StagePath("dna.dat").c_str());
    FILE* p = popen(cmd, "r");
    ASSERT_NE(p, nullptr);
    char line[512] = {};
    ASSERT_NE(fgets(line, sizeof line, p), nullptr);
    pclose(p);
    char hash[16];
    snprintf(hash, sizeof hash, " %08X ", w.library->Get(child)->hash);
    EXPECT_NE(std::string(line).find(hash), std::string::npos) << line;
    EXPECT_NE(std::string(line).find("parents=0,2"), std::string::npos) << line;
}

TEST(FieldPlay, RefusalsAndPicking) {
    World w;
    ASSERT_TRUE(w.loaded);
    auto rec = w.Level(1);
    EventLog log;
    CField field(&log);
    Restore(field, *rec);
    EXPECT_EQ(field.PlantSeed(0, 1, 11), nullptr) << "no such hole";
    EXPECT_EQ(field.PlantSeed(5000, 1, 1), nullptr) << "no such plant";
    EXPECT_FALSE(field.StartPollination(1, 0)) << "an empty hole takes no pollen";
    CFieldHole* h = field.PlantSeed(0, 5, 1);
    ASSERT_NE(h, nullptr);
    EXPECT_FALSE(field.StartPollination(1, -1));
    EXPECT_FALSE(field.StartPollination(1, 1)) << "no flowers yet";

    // Picking undoes the camera: at rest, and zoomed and turned.
    for (int i = 0; i < 30 * 8; i++) field.Update(kStep);
    CFieldHole* empty = field.GetHole(field.FindEmptyHole());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(field.GetHoleAt(empty->x + 10, empty->y - 5, 0), empty->Number());
    EXPECT_EQ(field.GetHoleAt(empty->x + 40, empty->y, 0), 0);
    field.SetCameraTarget(CViewTransform{400, 300, 15, -10, 0.3f, 1.4f}, 1000, 0, 0);
    for (int i = 0; i < 30 * 3; i++) field.Update(kStep);
    EXPECT_NEAR(field.Camera().scale, 1.4f, 1e-4);
    // Field points as the screen shows them now (the engine's transform).
    const CViewTransform& c = field.Camera();
    auto screen = [&](float fx, float fy, float* sx, float* sy) {
        const float ox = fx - c.x, oy = fy - c.y;
        const float cs = std::cos(c.rotation), sn = std::sin(c.rotation);
        *sx = c.x + c.dx + c.scale * (cs * ox + sn * oy);
        *sy = c.y + c.dy + c.scale * (-sn * ox + cs * oy);
    };
    float tx, ty;
    screen(h->x, h->y - 30, &tx, &ty);
    EXPECT_EQ(field.GetHoleAt(tx, ty, 3), h->Number()) << "30 px up the trunk, through the camera";
    screen(empty->x + 20, empty->y, &tx, &ty);
    EXPECT_EQ(field.GetHoleAt(tx, ty, 0), empty->Number()) << "an empty hole, through the camera";
    screen(empty->x + 30, empty->y, &tx, &ty);
    EXPECT_EQ(field.GetHoleAt(tx, ty, 0), 0);
    EXPECT_EQ(field.GetHoleAt(h->x + 300, h->y - 200, 3), 0);
}

// Records from a damaged save or game data: counts, indices, kinds and
// floats are checked where they are used; the field restores, plays and
// backs up without a crash or a write out of bounds.
TEST(FieldFuzz, MutatedTemplatesAndBackupsRestoreSafely) {
    World w;
    ASSERT_TRUE(w.loaded);
    std::mt19937 gen(20261219);
    auto good = w.Level(5);
    {
        // A played state to mutate.
        EventLog log;
        CField f(&log);
        Restore(f, *good);
        CLevelPlayer bot(f);
        for (int i = 0; i < 30 * 14; i++) {
            bot.Step();
            f.Update(kStep);
        }
        f.Backup(good->Setup());
    }
    const uint32_t specials[] = {0x7FC00000u, 0x7F800000u, 0xFF800000u, 0x80000000u, 0xFFFFFFFFu, 0x7FFFFFFFu, 0, 21, 0x4E6E6B28u};
    for (int round = 0; round < 60; round++) {
        auto r = std::make_unique<LevelRecords>(*good);
        for (CFieldBackup* rec : {&r->state, &r->tmpl}) {
            unsigned char* bytes = reinterpret_cast<unsigned char*>(rec);
            for (int k = 0; k < 40; k++) {
                const size_t at = std::uniform_int_distribution<size_t>(0, sizeof(CFieldBackup) / 4 - 1)(gen) * 4;
                const uint32_t v = gen() % 3 ? specials[gen() % std::size(specials)] : static_cast<uint32_t>(gen());
                std::memcpy(bytes + at, &v, 4);
            }
        }
        unsigned char* sc = reinterpret_cast<unsigned char*>(&r->scene);
        for (int k = 0; k < 10; k++) sc[gen() % sizeof(CSceneRecord)] = static_cast<unsigned char>(gen());
        r->state.insectCount = static_cast<int32_t>(gen());
        // Insects running on planted holes, their records broken.
        for (int n = 1; n <= CField::kHoles; n++) {
            CInsectsBackup& ib = r->state.Hole(n)->insects;
            if (gen() % 2) continue;
            ib.present = static_cast<uint8_t>(gen());
            ib.counter = static_cast<int32_t>(gen());
            unsigned char* ibytes = reinterpret_cast<unsigned char*>(ib.insects);
            for (int k = 0; k < 24; k++) {
                const size_t at = std::uniform_int_distribution<size_t>(0, sizeof ib.insects / 4 - 1)(gen) * 4;
                const uint32_t v = gen() % 2 ? specials[gen() % std::size(specials)] : gen() % 4 ? gen() % 40 : static_cast<uint32_t>(gen());
                std::memcpy(ibytes + at, &v, 4);
            }
        }
        // The weather's own words: the storm's state, and each hole's
        // umbrella and thirst bytes; the reserved word beside them has no
        // meaning and must come back as it was.
        auto special = [&] { return specials[gen() % std::size(specials)]; };
        {
            uint32_t* storm = reinterpret_cast<uint32_t*>(&r->state.storm);
            for (size_t k = 0; k < sizeof(CStormState) / 4; k++)
                if (gen() % 2) storm[k] = special();
        }
        uint32_t reserved[CField::kHoles];
        for (int n = 1; n <= CField::kHoles; n++) {
            CHoleBackup& hole = *r->state.Hole(n);
            hole.umbrella = static_cast<uint8_t>(gen());
            hole.thirsty = static_cast<uint8_t>(gen());
            reserved[n - 1] = gen() % 4 ? special() : 0xC0000000u;
            std::memcpy(&hole.reserved1372, &reserved[n - 1], 4);
        }
        EventLog log;
        CField f(&log);
        // The level's bonuses read the mutated block too.
        auto bonuses = std::make_unique<CBonusManager>();
        CBonusManager* bm = bonuses.get();
        f.SetBonuses(std::move(bonuses));
        bm->SetField(&f);
        bm->SetEnabled(true);
        Restore(f, *r);
        bm->ReapplyAll();
        for (int n = 1; n <= CField::kHoles; n++) bm->Roll(n);
        CLevelPlayer bot(f);
        for (int i = 0; i < 40; i++) {
            bot.Step();
            f.Update(kStep);
        }
        f.Backup(r->Setup());
        for (int n = 1; n <= CField::kHoles; n++) {
            EXPECT_GE(r->state.Hole(n)->insects.counter, 0);
            EXPECT_LE(r->state.Hole(n)->insects.counter, CInsectsBackup::kInsects);
        }
        EXPECT_TRUE(std::isfinite(r->state.elapsed));
        const CStormState& st = r->state.storm;
        for (float v : {st.strength, st.light, st.lightDelay, st.rainDelay, st.elapsed, st.duration, st.durationMin,
                        st.durationMax})
            EXPECT_TRUE(std::isfinite(v)) << "round " << round;
        EXPECT_GE(st.strength, 0);
        EXPECT_LE(st.strength, 1);
        EXPECT_LE(f.Events().Storm()->ActiveDrops(), static_cast<int>(f.Events().Storm()->Drops().size()));
        for (int n = 1; n <= CField::kHoles; n++) {
            const CHoleBackup& hole = *r->state.Hole(n);
            uint32_t word = 0;
            std::memcpy(&word, &hole.reserved1372, 4);
            EXPECT_EQ(word, reserved[n - 1]) << "round " << round << ", hole " << n;
            EXPECT_LE(hole.umbrella, 1);
            EXPECT_LE(hole.thirsty, 1);
            const CStormShelterEffect& u = *f.GetHole(n)->UmbrellaEffect();
            EXPECT_TRUE(std::isfinite(u.openness) && std::isfinite(u.timeLeft));
            if (f.GetHole(n)->GetPlant()) {
                EXPECT_TRUE(std::isfinite(f.GetHole(n)->GetPlant()->GetHealth()));
            }
        }
    }
}
