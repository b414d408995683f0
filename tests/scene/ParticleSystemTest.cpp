// The game's own particle system on the engine's generator (through the fake
// engine): presets from an ini section with their defaults, emission with
// its carried fraction, the 500 cap, the update rate, the emitter lifetime,
// a particle's growth and colour over its life, stopping, moving, the order
// of random draws and the birth areas of both systems.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "SceneTestUtil.h"
#include "app/Globals.h"
#include "scene/EllipseParticleSystem.h"
#include "scene/ParticlePreset.h"
#include "scene/ParticleSystem.h"

namespace {

// A preset whose particles live long and never move: births are all that change.
CParticlePreset Preset(int emission, float life = 100.0f)
{
    CParticlePreset p;
    p.emission = emission;
    p.lifetime = -1;
    p.w = 100;
    p.h = 60;
    p.life_min = p.life_max = life;
    p.size_min = p.size_max = 1;
    p.color_end[3] = 1;
    return p;
}

class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override { fake.engine.Random_Seed(1234); }
    CFakeEngineScope fake;
};

} // namespace

TEST(ParticlePreset, EveryKeyAndItsDefault)
{
    // The sprite lookup of "spr" is checked with the real engine (SceneRenderTest).
    scenetest::PresetIni ini;

    CParticlePreset p;
    EXPECT_EQ(LoadParticlePreset(&p, "No.Such.Section"), &p);
    EXPECT_EQ(p.spr, nullptr);
    EXPECT_EQ(p.emission, 50);
    EXPECT_EQ(p.fps, 0);
    EXPECT_EQ(p.lifetime, -1.0f);
    EXPECT_EQ(p.w, 800.0f);
    EXPECT_EQ(p.h, 600.0f);
    EXPECT_EQ(p.life_min, 5.0f);
    EXPECT_EQ(p.life_max, 10.0f);
    EXPECT_EQ(p.speed_min, 0.0f);
    EXPECT_EQ(p.speed_max, 0.0f);
    EXPECT_EQ(p.size_min, 0.5f);
    EXPECT_EQ(p.size_max, 1.2f);
    EXPECT_EQ(p.drift_speed_min, 0.0f);
    EXPECT_EQ(p.drift_speed_max, 0.0f);
    EXPECT_EQ(p.drift_angle, 0.0f);
    const float white0[4] = {1, 1, 1, 0}, white1[4] = {1, 1, 1, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(p.color_start[i], white0[i]) << i;
        EXPECT_FLOAT_EQ(p.color_end[i], white1[i]) << i;
    }
    EXPECT_EQ(p.alpha_var, 0.0f);

    LoadParticlePreset(&p, "Scene.Test.Full");
    EXPECT_EQ(p.spr, nullptr) << "no resource manager: no sprite";
    EXPECT_EQ(p.emission, 120);
    EXPECT_EQ(p.fps, 25);
    EXPECT_FLOAT_EQ(p.lifetime, 3.5f);
    EXPECT_FLOAT_EQ(p.w, 120);
    EXPECT_FLOAT_EQ(p.h, 60);
    EXPECT_FLOAT_EQ(p.life_min, 1.5f);
    EXPECT_FLOAT_EQ(p.life_max, 2.5f);
    EXPECT_FLOAT_EQ(p.speed_min, 10);
    EXPECT_FLOAT_EQ(p.speed_max, 20);
    EXPECT_FLOAT_EQ(p.size_min, 0.25f);
    EXPECT_FLOAT_EQ(p.size_max, 0.75f);
    EXPECT_FLOAT_EQ(p.drift_speed_min, 3);
    EXPECT_FLOAT_EQ(p.drift_speed_max, 6);
    EXPECT_FLOAT_EQ(p.drift_angle, 1.5f);
    // "80FF4020": alpha 0x80, red 0xFF, green 0x40, blue 0x20.
    const float start[4] = {1.0f, 64 / 255.0f, 32 / 255.0f, 128 / 255.0f};
    const float end[4] = {0.0f, 1.0f, 0.0f, 64 / 255.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(p.color_start[i], start[i]) << i;
        EXPECT_FLOAT_EQ(p.color_end[i], end[i]) << i;
    }
    EXPECT_FLOAT_EQ(p.alpha_var, 0.3f);

    // Missing keys take their defaults, not what the preset held before.
    LoadParticlePreset(&p, "Scene.Test.Partial");
    EXPECT_EQ(p.spr, nullptr);
    EXPECT_EQ(p.emission, 7);
    EXPECT_EQ(p.w, 10);
    EXPECT_EQ(p.h, 600);
    EXPECT_EQ(p.fps, 0);
    EXPECT_FLOAT_EQ(p.color_start[3], 0);

    // Names hold 39 characters: longer ones are cut before the lookups.
    LoadParticlePreset(&p, "Scene.Test.ThirtyNineCharacters.abcdefgXYZ");
    EXPECT_EQ(p.emission, 39);
}

TEST_F(ParticleTest, ConstructionFireStopAndTheUpdatePeriod)
{
    CParticlePreset p = Preset(50);
    p.fps = 10;
    CParticleSystem ps(p);
    EXPECT_TRUE(ps.IsEnabled());
    EXPECT_EQ(ps.GetAge(), -1.0f);
    EXPECT_EQ(ps.GetParticlesAlive(), 0);
    EXPECT_EQ(ps.GetRenderScale(), 1.0f);

    ps.Fire();
    EXPECT_EQ(ps.GetAge(), 0.0f);
    // fps 10 at 0.016 s frames: nothing moves until the seventh frame, which
    // moves by the 0.112 s gathered.
    for (int frame = 1; frame <= 6; ++frame) {
        ps.Update(0.016f);
        EXPECT_EQ(ps.GetAge(), 0.0f) << frame;
        EXPECT_EQ(ps.GetParticlesAlive(), 0) << frame;
    }
    ps.Update(0.016f);
    EXPECT_NEAR(ps.GetAge(), 0.112f, 1e-5);
    EXPECT_EQ(ps.GetParticlesAlive(), 5); // 50 x 0.112 = 5.6
    EXPECT_NEAR(ps.GetParticle(0).age, 0.0f, 1e-6);

    // A disabled system stands still.
    ps.SetEnabled(false);
    for (int i = 0; i < 20; ++i) ps.Update(0.016f);
    EXPECT_NEAR(ps.GetAge(), 0.112f, 1e-5);
}

TEST_F(ParticleTest, EmissionCarriesTheFractionFromUpdateToUpdate)
{
    CParticleSystem ps(Preset(50));
    ps.Fire();
    std::vector<int> births;
    int before = 0;
    for (int i = 0; i < 15; ++i) {
        ps.Update(0.016f);
        births.push_back(ps.GetParticlesAlive() - before);
        before = ps.GetParticlesAlive();
    }
    EXPECT_EQ(births, (std::vector<int>{0, 1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1, 1, 1}));

    // Stopped: no births, and Fire starts them again.
    ps.Stop();
    ps.Update(1.0f);
    EXPECT_EQ(ps.GetParticlesAlive(), before);
    ps.Fire();
    ps.Update(1.0f);
    EXPECT_EQ(ps.GetParticlesAlive(), before + 50);
}

TEST_F(ParticleTest, AtMost500LiveAndDroppedBirthsAreNotCarried)
{
    CParticleSystem ps(Preset(1201));
    ps.Fire();
    ps.Update(0.5f); // 600.5 births asked for
    EXPECT_EQ(ps.GetParticlesAlive(), 500);

    // Only the half birth was kept: a tiny step after emptying the system
    // adds 0.12 to it, which makes no birth (a carried 100.5 would make 100).
    ps.Stop(true);
    EXPECT_EQ(ps.GetParticlesAlive(), 0) << "Stop (true) empties the system at once";
    ps.Fire();
    ps.Update(0.0001f);
    EXPECT_EQ(ps.GetParticlesAlive(), 0);
    ps.Update(0.0005f); // 0.62 + 0.6
    EXPECT_EQ(ps.GetParticlesAlive(), 1);
}

TEST_F(ParticleTest, LifetimeEndsBirthsAndTheParticlesFadeOut)
{
    CParticlePreset p = Preset(4, 1.0f);
    p.lifetime = 2.0f;
    CParticleSystem ps(p);
    ps.Fire();
    int born = 0, before = 0;
    std::vector<int> alive;
    for (int i = 1; i <= 16; ++i) { // 0.25 s steps, 4 s in all
        ps.Update(0.25f);
        const int now = ps.GetParticlesAlive();
        // Deaths happen before births within an update; count births by age 0.
        for (int k = 0; k < now; ++k)
            if (ps.GetParticle(k).age == 0.0f) ++born;
        alive.push_back(now);
        before = now;
    }
    (void)before;
    EXPECT_EQ(born, 7) << "births at ages 0.25 .. 1.75, none from age 2 on";
    EXPECT_EQ(alive.back(), 0) << "the last particles lived out their life";
    EXPECT_GT(alive[7], 0) << "particles live on just after the emission ended";
}

TEST_F(ParticleTest, AParticleOfLifeFourPeaksAtTwoAndReturnsAtFour)
{
    CParticlePreset p = Preset(1, 4.0f);
    p.size_min = p.size_max = 2.0f;
    // From opaque-less red to opaque blue and back.
    const float start[4] = {1, 0, 0, 0}, end[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        p.color_start[i] = start[i];
        p.color_end[i] = end[i];
    }
    // Frames of the game: the particle is on the triangle to within a step,
    // full at half its life and back to nothing at its end.
    const float dt = 1.0f / 60.0f;
    CParticleSystem ps(p);
    ps.Fire();
    ps.Update(1.0f); // one birth, age 0
    ps.Stop();
    ASSERT_EQ(ps.GetParticlesAlive(), 1);
    float peak = 0, last = 0;
    int steps = 0;
    while (ps.GetParticlesAlive() == 1 && steps < 1000) {
        ps.Update(dt);
        ++steps;
        if (ps.GetParticlesAlive() == 0)
            break;
        const CParticle& q = ps.GetParticle(0);
        const float tri = q.age <= 2.0f ? q.age / 2.0f : (4.0f - q.age) / 2.0f;
        EXPECT_NEAR(q.size, 2.0f * tri, 2.0f * dt + 1e-3f) << "at " << q.age;
        EXPECT_NEAR(q.b, tri, 2.0f * dt / 2.0f + 1e-3f) << "at " << q.age;
        if (q.size > peak)
            peak = q.size;
        last = q.size;
    }
    EXPECT_NEAR(float(steps) * dt, 4.0f, dt + 1e-3f) << "removed once its age reaches its life";
    EXPECT_NEAR(peak, 2.0f, dt + 1e-3f);
    EXPECT_NEAR(last, 0.0f, dt + 1e-3f);
}

TEST_F(ParticleTest, TheNewAgeChoosesGrowthOrShrinkingForTheWholeStep)
{
    CParticlePreset p = Preset(1, 4.0f);
    p.size_min = p.size_max = 2.0f; // one unit of size a second, up to 2 at age 2
    const struct {
        float first, second; // the particle's two steps from birth
        float size;          // after them
    } cases[] = {
        {1.9f, 0.05f, 1.95f}, // still before the half: grows by the step
        {1.9f, 0.2f, 1.7f},   // across the half: shrinks by the whole step
        {1.5f, 0.5f, 1.0f},   // onto the half: shrinks (from half the life on)
        {2.5f, 0.5f, -3.0f},  // a long first step past the half shrinks from 0 at once
    };
    for (const auto& c : cases) {
        CParticleSystem ps(p);
        ps.Fire();
        ps.Update(1.0f); // one birth, age 0
        ps.Stop();
        ps.Update(c.first);
        ps.Update(c.second);
        ASSERT_EQ(ps.GetParticlesAlive(), 1);
        EXPECT_NEAR(ps.GetParticle(0).size, c.size, 1e-4f) << c.first << " then " << c.second;
    }
}

TEST_F(ParticleTest, MoveToDragsParticlesOnlyWhenAsked)
{
    CParticlePreset p = Preset(10);
    p.w = p.h = 0;
    CParticleSystem ps(p);
    ps.FireAt(10, 20);
    ps.Update(0.5f);
    ASSERT_EQ(ps.GetParticlesAlive(), 5);
    ps.MoveTo(15, 10, true);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(ps.GetParticle(i).x, 15, 1e-4);
        EXPECT_NEAR(ps.GetParticle(i).y, 10, 1e-4);
    }
    ps.MoveTo(100, 100, false);
    EXPECT_NEAR(ps.GetParticle(0).x, 15, 1e-4);
    float ex, ey;
    ps.GetPosition(&ex, &ey);
    EXPECT_EQ(ex, 100);
    EXPECT_EQ(ey, 100);

    // FireAt stops, moves without a trail and fires.
    ps.FireAt(300, 400);
    EXPECT_EQ(ps.GetAge(), 0);
    EXPECT_NEAR(ps.GetParticle(0).x, 15, 1e-4);
    ps.Update(0.1f);
    EXPECT_NEAR(ps.GetParticle(ps.GetParticlesAlive() - 1).x, 300, 1e-4);
}

TEST_F(ParticleTest, BirthDrawsRandomNumbersInItsOrder)
{
    CParticlePreset p = Preset(1);
    p.life_min = 2;
    p.life_max = 6;
    p.w = 200;
    p.h = 80;
    p.speed_min = 10;
    p.speed_max = 30;
    p.drift_speed_min = 4;
    p.drift_speed_max = 8;
    p.drift_angle = 0.5f;
    p.size_min = 1;
    p.size_max = 3;
    p.color_start[0] = 0.2f;
    p.color_start[3] = 0.1f;
    p.color_end[0] = 0.8f;
    p.color_end[3] = 0.6f;
    p.alpha_var = 0.25f;

    CParticleSystem ps(p);
    ps.SetRenderScale(2.0f);
    ps.FireAt(50, 60);
    fake.engine.Random_Seed(77);
    fake.engine.draws = 0;
    ps.Update(1.0f);
    ASSERT_EQ(ps.GetParticlesAlive(), 1);
    EXPECT_EQ(fake.engine.draws, 7);

    CRandom r;
    r.Seed(77);
    const float life = r.Float(2, 6);
    const float ox = r.Float(-50, 50), oy = r.Float(-20, 20); // w and h over twice the render scale
    const float a = r.Float(0, 6.28318530718f);
    const float speed = r.Float(10, 30);
    const float k = r.Float(0, 1);
    const float av = r.Float(-1, 1);
    const float drift = 4 + 4 * k;
    const float half = life / 2;
    const float targetA = std::fmin(1.0f, std::fmax(0.0f, 0.6f + av * 0.25f));

    const CParticle& q = ps.GetParticle(0);
    EXPECT_FLOAT_EQ(q.life, life);
    EXPECT_FLOAT_EQ(q.age, 0);
    EXPECT_FLOAT_EQ(q.x, 50 + ox);
    EXPECT_FLOAT_EQ(q.y, 60 + oy);
    EXPECT_NEAR(q.vx, std::cos(a) * speed + std::cos(0.5f) * drift, 1e-4);
    EXPECT_NEAR(q.vy, std::sin(a) * speed + std::sin(0.5f) * drift, 1e-4);
    EXPECT_EQ(q.size, 0);
    EXPECT_NEAR(q.sizeStep, (1 + 2 * k) / half, 1e-5);
    EXPECT_FLOAT_EQ(q.r, 0.2f);
    EXPECT_FLOAT_EQ(q.a, 0.1f);
    EXPECT_NEAR(q.dr, 0.6f / half, 1e-5);
    EXPECT_NEAR(q.dg, 0, 1e-6);
    EXPECT_NEAR(q.da, (targetA - 0.1f) / half, 1e-5);

    // The same seed gives the same particles.
    CParticleSystem again(p);
    again.SetRenderScale(2.0f);
    again.FireAt(50, 60);
    fake.engine.Random_Seed(77);
    again.Update(1.0f);
    EXPECT_EQ(std::memcmp(&again.GetParticle(0), &q, sizeof(CParticle)), 0);
}

TEST_F(ParticleTest, RectangleAreaFollowsTheRenderScale)
{
    CParticlePreset p = Preset(2000);
    p.w = 100;
    p.h = 40;
    for (float scale : {1.0f, 2.0f, 0.0f}) {
        CParticleSystem ps(p);
        ps.SetRenderScale(scale);
        ps.FireAt(0, 0);
        ps.Update(0.25f);
        ASSERT_EQ(ps.GetParticlesAlive(), 500);
        float maxX = 0, maxY = 0;
        for (int i = 0; i < 500; ++i) {
            ASSERT_TRUE(std::isfinite(ps.GetParticle(i).x));
            maxX = std::fmax(maxX, std::fabs(ps.GetParticle(i).x));
            maxY = std::fmax(maxY, std::fabs(ps.GetParticle(i).y));
        }
        const float hw = scale != 0 ? 50 / scale : 0, hh = scale != 0 ? 20 / scale : 0;
        EXPECT_LE(maxX, hw + 1e-4) << scale;
        EXPECT_LE(maxY, hh + 1e-4) << scale;
        EXPECT_GE(maxX, hw * 0.95f) << scale;
        EXPECT_GE(maxY, hh * 0.95f) << scale;
    }
}

TEST_F(ParticleTest, EllipseBirthsLieInTheTurnedSquashedDisc)
{
    CParticlePreset p = Preset(2000);
    p.w = 100;
    p.h = 50;
    struct Case {
        float angle, radiusScale, falloff;
    };
    for (const Case& c : {Case{0, 1, 0}, Case{1.5707963f, 1, 0}, Case{0.6f, 0.5f, 0}, Case{0, 1, 2}}) {
        CEllipseParticleSystem ps(p);
        EXPECT_FLOAT_EQ(ps.aspect, 0.5f);
        EXPECT_EQ(ps.radiusScale, 1.0f);
        EXPECT_EQ(ps.angle, 0.0f);
        EXPECT_EQ(ps.falloff, 0.0f);
        ps.angle = c.angle;
        ps.radiusScale = c.radiusScale;
        ps.falloff = c.falloff;
        ps.FireAt(0, 0);
        ps.Update(0.25f);
        ASSERT_EQ(ps.GetParticlesAlive(), 500);
        float worst = 0, maxR = 0;
        for (int i = 0; i < 500; ++i) {
            const float x = ps.GetParticle(i).x, y = ps.GetParticle(i).y;
            ASSERT_TRUE(std::isfinite(x) && std::isfinite(y));
            // Back into the disc's own axes: turn by -(angle + pi).
            const float a = -(c.angle + 3.14159265f);
            const float u = x * std::cos(a) - y * std::sin(a), v = x * std::sin(a) + y * std::cos(a);
            const float ra = 100 * c.radiusScale, rb = 50 * c.radiusScale;
            worst = std::fmax(worst, (u * u) / (ra * ra) + (v * v) / (rb * rb));
            maxR = std::fmax(maxR, std::sqrt(x * x + y * y));
        }
        if (c.falloff == 0) {
            EXPECT_LE(worst, 1.0f + 1e-3f) << c.angle;
            EXPECT_GE(worst, 0.9f) << c.angle; // the disc is filled out to its rim
        }
        EXPECT_LE(maxR, 100 * c.radiusScale + 1e-3f);
        if (c.angle > 1.5f) {
            float maxX = 0;
            for (int i = 0; i < 500; ++i) maxX = std::fmax(maxX, std::fabs(ps.GetParticle(i).x));
            EXPECT_LE(maxX, 50.01f) << "turned a quarter, the short axis lies along x";
        }
    }
}

TEST_F(ParticleTest, ZeroLifeAndZeroWidthStayFinite)
{
    CParticlePreset p = Preset(10, 0.0f); // life_min = life_max = 0
    CParticleSystem ps(p);
    ps.Fire();
    ps.Update(0.5f);
    ASSERT_EQ(ps.GetParticlesAlive(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(std::isfinite(ps.GetParticle(i).sizeStep));
        EXPECT_TRUE(std::isfinite(ps.GetParticle(i).da));
    }
    ps.Stop();
    ps.Update(0.016f);
    EXPECT_EQ(ps.GetParticlesAlive(), 0) << "a particle without life dies at the next update";

    CParticlePreset flat = Preset(10);
    flat.w = 0;
    flat.h = 30;
    CEllipseParticleSystem es(flat);
    es.falloff = 1.0f;
    EXPECT_TRUE(std::isfinite(es.aspect));
    es.FireAt(5, 5);
    es.Update(0.5f);
    ASSERT_EQ(es.GetParticlesAlive(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(es.GetParticle(i).x, 5, 1e-4);
        EXPECT_NEAR(es.GetParticle(i).y, 5, 1e-4);
    }
}
