// The storm, the umbrella and the thirst on a real field: the storm's
// timeline at the normal and the top clock speed, its one lightning roll,
// its rain and splashes, its 36 saved bytes; the umbrella's spring, its open
// time, its restore and its dripping; the thirst's rings, drop and health
// loss; the storm sparing a sheltered plant.
#include <cmath>
#include <cstring>
#include <limits>

#include "FieldTestSupport.h"
#include "Random.h"
#include "gameplay/effects/StormShelterEffect.h"
#include "gameplay/effects/WaterEffect.h"
#include "gameplay/field/FieldSky.h"
#include "gameplay/hazards/FieldEvents.h"
#include "gameplay/hazards/StormEvent.h"
#include "records/FieldBackup.h"

using namespace fieldtest;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The storm's hidden parts for the tests.
struct StormProbe : CStormEvent {
    using CStormEvent::CStormEvent;
    using CStormEvent::NewDrop;
    using CStormEvent::SpawnSpot;
};

struct Level {
    explicit Level(World& w, int level = 1, const char* note = nullptr) : rec(w.Level(level)), field(&log) {
        (void)note;
        field.Restore(rec->Setup());
    }
    CFieldHole* Plant(int hole) { return field.PlantSeed(0, hole, hole); }
    std::unique_ptr<LevelRecords> rec;
    EventLog log;
    CField field;
};

void Play(CField& f, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 30 + 0.5f); i++) f.Update(1.0f / 30);
}

int Flashes(CStormEvent& storm, float seconds, float dt) {
    int flashes = 0;
    float last = storm.Light();
    for (int i = 0; i < static_cast<int>(seconds / dt); i++) {
        storm.Update(dt);
        if (storm.Light() > last && storm.Light() > 0) flashes++;
        last = storm.Light();
    }
    return flashes;
}

} // namespace

TEST(Storm, TimelineAtNormalAndTopClockSpeed) {
    World w;
    ASSERT_TRUE(w.loaded);
    CStormSettings& s = g_StormSettings;
    s.rain_delay = 0.45f;
    s.light_delay = 0;
    s.light_prob_percent = 0;
    s.storm_start_time = 2;
    s.storm_end_time = 1;
    PrepareStormSettings(s);
    const float top = g_LevelSettings.time_speed_max;
    struct Case {
        float speed;
        int updatesBeforeRain; // of 0.1 s
        int lastActive;        // the last update the storm still runs
    };
    for (const Case& c : {Case{1, 4, 99}, Case{top, 1, 3}}) {
        SCOPED_TRACE(c.speed);
        Level l(w);
        CFieldHole* h = l.Plant(1);
        ASSERT_TRUE(h);
        CStormEvent& storm = *l.field.Events().Storm();
        storm.SetDurationRange(10, 10);
        storm.speedFactor = c.speed;
        storm.Start();
        EXPECT_EQ(l.log.Count(CField::kEvStorm), 1);
        EXPECT_TRUE(h->StormDamageEffect()->IsActive()) << "every hole is told";
        EXPECT_FLOAT_EQ(storm.Duration(), 10);
        const float visual = 0.1f * (1 + 2 * (c.speed - 1) / top);
        for (int i = 1; i <= c.lastActive + 1; i++) {
            storm.Update(0.1f);
            if (i == 1) {
                EXPECT_NEAR(storm.Strength(), visual / 2, 1e-5) << "the strength rises on the visual step";
                EXPECT_NEAR(storm.Elapsed(), 0.1f * c.speed, 1e-5) << "the duration runs on the clock";
                EXPECT_NE(storm.Light(), 0) << "a light delay of 0 rolls on the first update";
            }
            if (i == c.updatesBeforeRain) {
                EXPECT_EQ(storm.Rain(), 0);
            }
            if (i == c.updatesBeforeRain + 1) {
                EXPECT_EQ(storm.Rain(), 1);
            }
            if (i == c.lastActive) {
                EXPECT_TRUE(storm.IsActive()) << i;
            }
        }
        EXPECT_FALSE(storm.IsActive()) << "stops when its duration has passed";
        EXPECT_FALSE(h->StormDamageEffect()->IsActive());
        const float before = storm.Strength();
        storm.Update(0.1f);
        EXPECT_NEAR(storm.Strength(), std::max(0.0f, before - visual), 1e-5) << "then fades";
    }
    // A rain delay of 0 rains on the first update.
    s.rain_delay = 0;
    Level l(w);
    CStormEvent& storm = *l.field.Events().Storm();
    storm.Start();
    EXPECT_EQ(storm.Rain(), 0);
    storm.Update(0.01f);
    EXPECT_EQ(storm.Rain(), 1);
}

// One lightning roll a storm, when its delay has run out: a storm shorter
// than the delay still rolls after it has ended.
TEST(Storm, OneLightningRollAStormAlsoAfterItEnded) {
    World w;
    ASSERT_TRUE(w.loaded);
    CStormSettings& s = g_StormSettings;
    s.light_delay = 0.5f;
    s.light_time = 0.5f;
    struct Case {
        int percent;
        float duration;
        int flashes;
    };
    for (const Case& c : {Case{0, 20, 0}, Case{100, 20, 1}, Case{100, 0.2f, 1}, Case{0, 0.2f, 0}}) {
        SCOPED_TRACE(testing::Message() << c.percent << "% over " << c.duration << " s");
        s.light_prob_percent = c.percent;
        Level l(w);
        CStormEvent& storm = *l.field.Events().Storm();
        for (int round = 0; round < 3; round++) {
            storm.SetDurationRange(c.duration, c.duration);
            storm.Start();
            EXPECT_EQ(Flashes(storm, c.duration + 3, 0.05f), c.flashes) << "round " << round;
            EXPECT_FALSE(storm.IsActive());
            EXPECT_EQ(storm.LightDelay(), 0);
        }
    }
}

TEST(Storm, RainFollowsTheStrengthAndLandsInTheGroundBand) {
    World w;
    ASSERT_TRUE(w.loaded);
    for (float angle : {30.0f, 0.0f, -25.0f}) {
        SCOPED_TRACE(angle);
        g_StormSettings.rain_ang = angle;
        g_StormSettings.rain_drops_num = 200;
        PrepareStormSettings(g_StormSettings);
        Level l(w);
        CStormEvent& storm = *l.field.Events().Storm();
        const CFieldView& view = l.field.Sky().View();
        ASSERT_LT(view.rainTop, view.rainBottom);
        CStormState half;
        half.running = 1;
        half.strength = 0.5f;
        half.duration = 100;
        storm.RestoreState(half);
        EXPECT_EQ(storm.WantedDrops(), 100) << "rain x strength of the slots";
        EXPECT_EQ(storm.ActiveDrops(), 100) << "a restored storm rains at once";
        for (const CStormEvent::Drop& d : storm.Drops()) {
            if (!d.active) continue;
            EXPECT_GE(d.x, 0);
            EXPECT_LE(d.x, 800);
            EXPECT_LE(d.y, d.ground) << "placed anywhere above its ground";
            EXPECT_GE(d.ground, view.rainTop);
            EXPECT_LE(d.ground, view.rainBottom);
        }
        int spots = 0;
        for (int i = 0; i < 90; i++) {
            storm.Update(1.0f / 30);
            for (const CStormEvent::Spot& sp : storm.Spots()) spots += sp.active;
        }
        EXPECT_GT(spots, 0) << "landed drops splash";
        // New drops: 3 in 8 blow in from the side the rain comes from;
        // straight rain counts as coming from the right and falls there
        // straight down.
        StormProbe probe(&l.field);
        int fromSide = 0;
        for (int i = 0; i < 800; i++) {
            CStormEvent::Drop d;
            probe.NewDrop(d, false);
            const bool side = angle >= 0 ? d.x >= 800 : d.x <= 0;
            fromSide += side;
            EXPECT_LE(d.y, d.ground);
            if (side && angle == 0) {
                EXPECT_NEAR(d.vx, 0, 1e-3f);
            }
        }
        EXPECT_NEAR(fromSide, 300, 60) << "the rain also blows in from a side";
        EXPECT_EQ(storm.ActiveDrops(), storm.WantedDrops()) << "the slots fill up to the wanted rain";
    }
    // Restored running with strength 0: no rain until it ends.
    g_StormSettings = CStormSettings();
    Level l(w);
    CStormEvent& storm = *l.field.Events().Storm();
    CStormState calm;
    calm.running = 1;
    calm.duration = 3;
    storm.RestoreState(calm);
    for (int i = 0; i < 60; i++) {
        storm.Update(1.0f / 30);
        EXPECT_EQ(storm.ActiveDrops(), 0);
    }
    EXPECT_GT(storm.Strength(), 0);
}

TEST(Storm, SplashScaleAcrossTheGroundBand) {
    World w;
    ASSERT_TRUE(w.loaded);
    Level l(w);
    CFieldView& view = l.field.Sky().View();
    view.rainTop = 300;
    view.rainBottom = 500;
    view.splashScaleTop = 0.5f;
    view.splashScaleBottom = 1.5f;
    StormProbe probe(&l.field);
    struct Case {
        float y, line;
    };
    for (const Case& c : {Case{300, 0.5f}, Case{400, 1.0f}, Case{500, 1.5f}}) {
        CStormEvent::Spot sp;
        probe.SpawnSpot(sp, 100, c.y);
        EXPECT_TRUE(sp.active);
        EXPECT_GE(sp.scale, 0.9f * c.line - 1e-5f) << c.y;
        EXPECT_LE(sp.scale, 1.1f * c.line + 1e-5f) << c.y;
        EXPECT_GE(sp.life, 0.1f);
        EXPECT_LE(sp.life, 0.3f);
        EXPECT_LE(sp.timer, 0);
    }
    CStormEvent::Spot lost;
    probe.SpawnSpot(lost, -5, -5);
    EXPECT_GE(lost.y, 300);
    EXPECT_LE(lost.y, 500) << "a spot of a drop lost off screen goes to the band";
    view.rainBottom = view.rainTop; // a band of no height
    CStormEvent::Spot flat;
    probe.SpawnSpot(flat, 100, 300);
    EXPECT_TRUE(std::isfinite(flat.scale));
    EXPECT_GE(flat.scale, 0.45f - 1e-5f);
    EXPECT_LE(flat.scale, 0.55f + 1e-5f);
}

TEST(Storm, SavedBytesRoundTripAndOutsideValuesAreTamed) {
    World w;
    ASSERT_TRUE(w.loaded);
    g_StormSettings.light_delay = 0.2f;
    g_StormSettings.light_prob_percent = 100;
    g_StormSettings.light_time = 5;
    Level a(w), b(w);
    CStormEvent& storm = *a.field.Events().Storm();
    storm.SetDurationRange(6, 9);
    storm.Start();
    for (int i = 0; i < 12; i++) storm.Update(0.05f);
    ASSERT_GT(storm.Light(), 0) << "in the middle of a flash";
    CStormState saved;
    storm.SaveState(&saved);
    EXPECT_EQ(saved.running, 1);
    EXPECT_GE(saved.duration, 6);
    EXPECT_LE(saved.duration, 9);

    CStormEvent& back = *b.field.Events().Storm();
    back.Clear();
    back.RestoreState(saved);
    EXPECT_TRUE(back.IsActive());
    EXPECT_TRUE(b.field.GetHole(1)->StormDamageEffect()->IsActive());
    EXPECT_EQ(back.Light(), -1) << "a flash does not light again on re-entry";
    CStormState again;
    back.SaveState(&again);
    saved.light = -1;
    EXPECT_EQ(std::memcmp(&saved, &again, sizeof saved), 0);
    for (int i = 0; i < 30; i++) {
        storm.Update(0.05f);
        back.Update(0.05f);
    }
    storm.SaveState(&saved);
    back.SaveState(&again);
    EXPECT_EQ(saved.strength, again.strength);
    EXPECT_EQ(saved.elapsed, again.elapsed);

    // Outside values.
    CStormState bad;
    bad.running = 0xEE;
    bad.strength = 7;
    bad.light = kNaN;
    bad.elapsed = kInf;
    bad.duration = kNaN;
    bad.durationMin = -kInf;
    bad.durationMax = kNaN;
    bad.rainDelay = kNaN;
    back.Clear();
    back.RestoreState(bad);
    back.SaveState(&again);
    for (float v : {again.strength, again.light, again.lightDelay, again.rainDelay, again.elapsed, again.duration,
                    again.durationMin, again.durationMax})
        EXPECT_TRUE(std::isfinite(v));
    EXPECT_EQ(again.strength, 1);
    EXPECT_EQ(again.running, 1);
    back.Update(0.1f);
    EXPECT_FALSE(back.IsActive()) << "a storm of no length ends";
    back.Start();
    EXPECT_EQ(back.Duration(), 0) << "a range that is not a number gives no length";
}

// A storm's length and an umbrella's open time are the engine's draws
// from the level's ranges, the engine's generator as it stands.
TEST(Storm, TheLengthOfAStormAndTheTimeOfAnUmbrellaAreTheEnginesDraws) {
    World w;
    ASSERT_TRUE(w.loaded);
    Level l(w);
    CStormEvent& storm = *l.field.Events().Storm();
    storm.SetDurationRange(6, 9);
    CFieldHole* h = l.Plant(1);
    ASSERT_NE(h, nullptr);
    CStormShelterEffect& u = *h->UmbrellaEffect();
    u.durationMin = 2;
    u.durationMax = 3;
    for (int seed : {11, 12, 13}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        CRandom expected;
        expected.Seed(seed);
        w.engine.engine.Random_Seed(seed);
        storm.Start();
        EXPECT_FLOAT_EQ(storm.Duration(), expected.Float(6, 9));
        storm.Stop();
        expected.Seed(seed + 100);
        w.engine.engine.Random_Seed(seed + 100);
        h->SwitchUmbrella(true);
        EXPECT_FLOAT_EQ(u.duration, expected.Float(2, 3));
    }
}

TEST(StormShelter, SpringOpensCapsItsStepAndCloses) {
    World w;
    ASSERT_TRUE(w.loaded);
    Level l(w);
    CFieldHole* h1 = l.Plant(1);
    CFieldHole* h2 = l.Plant(2);
    for (CFieldHole* h : {h1, h2}) h->UmbrellaEffect()->durationMin = h->UmbrellaEffect()->durationMax = 100;
    CStormShelterEffect& u = *h1->UmbrellaEffect();
    h1->SwitchUmbrella(true);
    EXPECT_TRUE(u.IsActive());
    EXPECT_TRUE(h1->IsSheltered());
    EXPECT_LT(u.lift, 0) << "above the plant";
    float peak = 0;
    for (int i = 0; i < 60; i++) {
        u.Update(0.016f);
        peak = std::max(peak, u.openness);
    }
    EXPECT_GT(peak, 1.0f) << "it overshoots";
    for (int i = 0; i < 200; i++) u.Update(0.016f);
    EXPECT_NEAR(u.openness, 1, 0.01) << "and settles";
    EXPECT_NEAR(u.GetOpenness(), 1, 0.01);
    EXPECT_EQ(u.coverage, 1);

    // A long frame moves the spring by 0.04 s only.
    CStormShelterEffect& v = *h2->UmbrellaEffect();
    h2->SwitchUmbrella(true);
    CStormShelterEffect& x = *l.Plant(3)->UmbrellaEffect();
    l.field.GetHole(3)->SwitchUmbrella(true);
    v.Update(0.1f);
    x.Update(0.04f);
    EXPECT_FLOAT_EQ(v.openness, x.openness);

    // Closing: exponential, then the hole is no longer sheltered.
    h1->SwitchUmbrella(false);
    EXPECT_TRUE(u.IsActive()) << "sheltered until it has closed";
    float t = 0;
    while (u.openness != 0 && t < 10) {
        u.Update(0.02f);
        t += 0.02f;
    }
    EXPECT_NEAR(t, std::log(20.0f) / 2.0f, 0.1f);
    EXPECT_FALSE(u.IsActive());
    EXPECT_FALSE(h1->IsSheltered());
    EXPECT_EQ(u.coverage, 0);

    // The tool on a closing umbrella reopens it from 0.8.
    h2->SwitchUmbrella(false);
    for (int i = 0; i < 5; i++) v.Update(0.02f);
    ASSERT_GT(v.openness, 0.05f);
    h2->SwitchUmbrella(true);
    EXPECT_GT(v.openness, 0.8f - 1e-5f);
    EXPECT_LT(v.openness, 0.9f);
}

// The umbrella stands over its plant by the plant's height and size factor
// and the hole's scale alone: the level's plant scale draws the plants, not
// the umbrella.
TEST(StormShelter, LiftAndSizeFollowThePlantAndTheHole) {
    World w;
    ASSERT_TRUE(w.loaded);
    Level l(w);
    g_LevelSettings.plants_scale = 2.0f;
    int checked = 0;
    for (int n : {1, 7}) {
        SCOPED_TRACE(n);
        CFieldHole* h = l.Plant(n);
        ASSERT_NE(h, nullptr);
        Play(l.field, 4);
        CStormShelterEffect& u = *h->UmbrellaEffect();
        h->SwitchUmbrella(true);
        u.Update(0);
        const CPlant* p = h->GetPlant();
        const float s = p->GetScale(), k = h->hscale;
        ASSERT_GT(p->GetHeight(), 0);
        EXPECT_NEAR(u.lift, -(p->GetHeight() + 30) * s * k, 1e-3f);
        EXPECT_NEAR(u.size, (0.7f * s + 0.3f) * k, 1e-5f);
        checked += k != 1.0f;
    }
    EXPECT_GT(checked, 0) << "a hole of another scale";
    g_LevelSettings.plants_scale = 1.0f;
}

TEST(StormShelter, OpenTimeFromTheLevelAndItsRestore) {
    World w;
    ASSERT_TRUE(w.loaded);
    Level l(w);
    CFieldHole* h = l.Plant(1);
    CStormShelterEffect& u = *h->UmbrellaEffect();
    u.durationMin = 2;
    u.durationMax = 3;
    h->SwitchUmbrella(true);
    EXPECT_GE(u.duration, 2);
    EXPECT_LE(u.duration, 3);
    Play(l.field, 1.9f);
    EXPECT_TRUE(u.on);
    Play(l.field, 1.2f);
    EXPECT_FALSE(u.on) << "closes after its time";

    // The hole's saved on byte: an umbrella saved open stands fully open at
    // once for a new time from the range; one saved off (also a closing one)
    // is closed. The reserved word beside it means nothing, and the hole
    // neither reads nor writes it.
    struct Case {
        uint8_t on;
        float reserved;
    };
    for (const Case& c : {Case{1, 0}, Case{1, 1.5f}, Case{1, kNaN}, Case{1, -4}, Case{0, 0}, Case{0, -0.5f},
                          Case{0, 7}}) {
        SCOPED_TRACE(testing::Message() << int(c.on) << " " << c.reserved);
        Level r(w);
        CFieldHole* hr = r.Plant(1);
        hr->UmbrellaEffect()->durationMin = 2;
        hr->UmbrellaEffect()->durationMax = 3;
        CHoleBackup rec;
        hr->Backup(&rec);
        rec.umbrella = c.on;
        rec.reserved1372 = c.reserved;
        hr->Restore(rec);
        CStormShelterEffect& ur = *hr->UmbrellaEffect();
        EXPECT_EQ(ur.IsActive(), c.on != 0);
        EXPECT_EQ(hr->IsSheltered(), c.on != 0);
        EXPECT_FLOAT_EQ(ur.openness, c.on ? 1.0f : 0.0f);
        EXPECT_EQ(ur.coverage, c.on ? 1 : 0);
        if (c.on) {
            EXPECT_GE(ur.TimeLeft(), 2) << "a new time from the range";
            EXPECT_LE(ur.TimeLeft(), 3);
        }
        CHoleBackup out;
        out.reserved1372 = 42.5f;
        hr->Backup(&out);
        EXPECT_EQ(out.umbrella, c.on);
        EXPECT_FLOAT_EQ(out.reserved1372, 42.5f) << "left as it was";
    }
}

TEST(StormShelter, DripsByTheStormAndItsOpenness) {
    World w;
    ASSERT_TRUE(w.loaded);
    Level l(w);
    CFieldHole* h = l.Plant(1);
    CStormShelterEffect& u = *h->UmbrellaEffect();
    u.durationMin = u.durationMax = 100;
    h->SwitchUmbrella(true);
    for (int i = 0; i < 100; i++) u.Update(0.02f);
    EXPECT_EQ(u.VisibleDrops(), 0) << "no storm, no drops";
    for (float strength : {1.0f, 0.5f}) {
        u.SetStorm(strength);
        int most = 0;
        for (int i = 0; i < 200; i++) {
            u.Update(0.02f);
            most = std::max(most, u.VisibleDrops());
            for (int k = 0; k < CStormShelterEffect::kDrops; k++) {
                const float d = u.GetDrop(k).delay;
                EXPECT_GE(d, 0);
                EXPECT_LE(d, 2.5f);
            }
        }
        EXPECT_EQ(u.wantedDrops, static_cast<int>(u.GetOpenness() * 20 * strength));
        EXPECT_GE(most, u.wantedDrops - 1) << strength;
        EXPECT_LE(most, u.wantedDrops + 10) << strength;
    }
    // A drop leaves the rim leaning outwards and ends by fading out.
    for (int k = 0; k < CStormShelterEffect::kDrops; k++) {
        const CStormShelterEffect::Drop& d = u.GetDrop(k);
        if (!d.active || d.delay != 0) continue;
        EXPECT_GT(d.vy, 0);
        EXPECT_TRUE(std::isfinite(d.vx));
    }
    u.SetStorm(0);
    for (int i = 0; i < 200; i++) u.Update(0.02f);
    EXPECT_EQ(u.VisibleDrops(), 0);
    // A drop of no life does not fly off at an infinite speed.
    g_ShelterSettings.drop_life_min = g_ShelterSettings.drop_life_max = 0;
    u.SetStorm(1);
    for (int i = 0; i < 100; i++) {
        u.Update(0.02f);
        for (int k = 0; k < CStormShelterEffect::kDrops; k++) EXPECT_TRUE(std::isfinite(u.GetDrop(k).oy));
    }
}

TEST(Storm, SparesTheShelteredPlantAndDrainsTheOthers) {
    World w;
    ASSERT_TRUE(w.loaded);
    g_PlantEffectSettings.HealthDec = 0.05f;
    Level l(w);
    CFieldHole* open = l.Plant(1);
    CFieldHole* covered = l.Plant(2);
    covered->UmbrellaEffect()->durationMin = covered->UmbrellaEffect()->durationMax = 60;
    covered->SwitchUmbrella(true);
    CStormEvent& storm = *l.field.Events().Storm();
    storm.SetDurationRange(6, 6);
    storm.Start();
    Play(l.field, 3);
    EXPECT_GT(covered->UmbrellaEffect()->storm, 0) << "the storm hands its strength to the umbrellas";
    Play(l.field, 3.1f); // just past its end (a plant heals again after it)
    EXPECT_FALSE(storm.IsActive());
    EXPECT_NEAR(open->GetPlant()->GetHealth(), 1 - 0.05f * 6, 0.02f);
    EXPECT_EQ(covered->GetPlant()->GetHealth(), 1);
}

TEST(Water, RingsDropAndTheirSteadyLook) {
    World w;
    ASSERT_TRUE(w.loaded);
    g_WaterSettings.waves_num = 3;
    g_WaterSettings.wave_time_max = 1;
    g_WaterSettings.drop_show_time = 0.5f;
    Level l(w);
    CFieldHole* h = l.Plant(1);
    CWaterEffect& water = *h->WaterEffect();
    h->SetThirsty(true);
    ASSERT_TRUE(water.IsActive());
    EXPECT_NEAR(water.x, h->x + g_WaterSettings.x, 1e-4);
    EXPECT_NEAR(water.y, h->y + g_WaterSettings.y, 1e-4);
    ASSERT_EQ(water.Waves().size(), 3u);
    for (int i = 0; i < 3; i++) EXPECT_NEAR(water.Waves()[i].clock, -i / 3.0f, 1e-5) << "one interval apart";
    water.Update(0.25f);
    EXPECT_NEAR(water.dropAlpha, 0.5f, 1e-5);
    const CWaterEffect::Wave& first = water.Waves()[0];
    const float e = (2 - 0.25f) * 0.25f;
    EXPECT_NEAR(first.scale, (1 - e) * 0.5f + e * 1.5f, 1e-5) << "eases out";
    EXPECT_NEAR(first.alpha, 0.75f, 1e-5) << "fades linearly";
    water.Update(0.8f);
    EXPECT_TRUE(first.alive) << "restarts while thirsty";
    EXPECT_NEAR(first.clock, 0, 1e-5);
    EXPECT_LE(std::fabs(water.dropOffset), g_WaterSettings.drop_y_max + 1e-4f);

    water.Reset();
    EXPECT_EQ(water.dropAlpha, 1);
    EXPECT_NEAR(water.Waves()[0].clock, 0, 1e-5);
    EXPECT_NEAR(water.Waves()[1].clock, 2 / 3.0f, 1e-5);
    EXPECT_NEAR(water.Waves()[2].clock, 1 / 3.0f, 1e-5);

    h->SetThirsty(false);
    for (int i = 0; i < 40; i++) water.Update(0.05f);
    EXPECT_EQ(water.dropAlpha, 0);
    for (const CWaterEffect::Wave& wv : water.Waves()) EXPECT_FALSE(wv.alive) << "each ring dies at the end of its run";

    // Settings that would divide by zero or loop without end.
    CWaterSettings bad;
    bad.waves_num = 0;
    bad.drop_period = 0;
    bad.wave_time_max = 0;
    bad.drop_show_time = 0;
    g_WaterSettings = bad;
    PrepareWaterSettings(g_WaterSettings);
    CWaterEffect none(h);
    none.Start();
    none.Update(1e9f);
    EXPECT_TRUE(std::isfinite(none.dropOffset));
    EXPECT_TRUE(none.Waves().empty());
}

TEST(Water, ThirstTakesHealthAfterItsDelay) {
    World w;
    ASSERT_TRUE(w.loaded);
    g_WaterSettings.HealthDec = 0.1f;
    g_WaterSettings.HealthDecDelay = 0.95f;
    Level l(w);
    CFieldHole* h = l.Plant(1);
    CPlant& p = *h->GetPlant();
    CWaterEffect& water = *h->WaterEffect();
    struct Case {
        bool enabled;
        float seconds;
        bool stopEarly;
        float health;
    };
    // The step that ends the delay (the tenth) already takes its health.
    for (const Case& c : {Case{true, 0.9f, false, 1}, Case{true, 3, false, 0.79f}, Case{false, 3, false, 1},
                          Case{true, 3, true, 1}}) {
        SCOPED_TRACE(testing::Message() << c.enabled << " " << c.seconds << " " << c.stopEarly);
        p.SetHealth(1);
        water.enabled = c.enabled;
        h->SetThirsty(true);
        EXPECT_FLOAT_EQ(water.healthDelay, 0.95f) << "each thirst has its full delay";
        for (int i = 0; i < static_cast<int>(c.seconds * 10 + 0.5f); i++) {
            if (c.stopEarly && i == 5) h->SetThirsty(false);
            water.Update(0.1f);
        }
        EXPECT_NEAR(p.GetHealth(), c.health, 1e-4);
        if (!c.enabled) {
            EXPECT_EQ(water.dropAlpha, 1) << "a disabled thirst still shows";
        }
        h->SetThirsty(false);
    }
    water.enabled = true;
    // Too young for thirst: one cycle of rings, no thirst.
    g_WaterSettings.StageMin = 4;
    h->SetThirsty(true);
    EXPECT_FALSE(water.IsActive());
    EXPECT_TRUE(water.Waves()[0].alive);
}
