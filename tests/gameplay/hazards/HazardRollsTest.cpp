// The chance in a level's hazards comes from the engine's one generator:
// the random intervals of a plant's thirst and of the insect epidemics, the
// storm's rain and its lightning roll, and the limb an insect flies to, its
// take-off angle and the spin of its fall, and the drops an umbrella sheds in
// the rain. Seeded alike they roll alike,
// seeded otherwise they roll otherwise, so a storm or an attack is not the
// same on every replay of a level, and a test that needs one sequence seeds
// the engine's generator.
#include <functional>
#include <vector>

#include "FieldTestSupport.h"
#include "gameplay/effects/StormShelterEffect.h"
#include "gameplay/hazards/FieldEvents.h"
#include "gameplay/hazards/InsectsEffect.h"

using namespace fieldtest;

namespace {

constexpr float kStep = 1.0f / 30.0f;

std::vector<float> Interval(CRandomTrigger& t) {
    t.shortest = 10;
    t.longest = 90;
    t.Roll();
    return {t.current};
}

// The first splashes of a storm begun afresh.
std::vector<float> Rain(CStormEvent& storm) {
    storm.Clear();
    storm.SetDurationRange(60, 60);
    storm.Start();
    for (int i = 0; i < 45; i++) storm.Update(kStep);
    std::vector<float> out;
    for (const CStormEvent::Drop& d : storm.Drops())
        if (d.active) out.insert(out.end(), {d.x, d.y, d.ground});
    return out;
}

// Which of twelve storms flash, at even odds.
std::vector<float> Lightning(CStormEvent& storm) {
    CStormSettings& s = g_StormSettings;
    s.light_prob_percent = 50;
    s.light_delay = 0.1f;
    std::vector<float> out;
    for (int i = 0; i < 12; i++) {
        storm.Clear();
        storm.SetDurationRange(1, 1);
        storm.Start();
        for (int k = 0; k < 6; k++) storm.Update(kStep);
        out.push_back(storm.Light() > 0 ? 1.0f : 0.0f);
    }
    return out;
}

// The first insect of an attack: its take-off point, the limb it flies to,
// and the spin of its fall when it is shot down.
std::vector<float> Attack(CFieldHole& hole) {
    CInsectsEffect& fx = *hole.InsectsEffect();
    fx.level.count = 1;
    fx.Clear();
    fx.SetCount(1);
    hole.SetInsects(true);
    fx.Update(kStep);
    CInsect* in = fx.GetInsect(0);
    if (!in || !in->alive) return {};
    std::vector<float> out = {in->startOffset[0], in->startOffset[1], static_cast<float>(in->targetId)};
    in->Fall();
    out.push_back(in->spin);
    fx.Clear();
    return out;
}

// The drops an umbrella opened in full rain sheds in its first second and a
// half: where each leaves the rim, its delay and its alpha.
std::vector<float> Dripping(CStormShelterEffect& umbrella) {
    umbrella.durationMin = umbrella.durationMax = 60;
    umbrella.Stop();
    umbrella.Reset();
    umbrella.openness = 0;
    umbrella.SetStorm(1);
    umbrella.Start();
    std::vector<float> out;
    for (int k = 0; k < 45; k++) umbrella.Update(kStep);
    for (int i = 0; i < CStormShelterEffect::kDrops; i++) {
        const CStormShelterEffect::Drop& d = umbrella.GetDrop(i);
        if (d.active) out.insert(out.end(), {d.ox, d.delay, d.alpha});
    }
    umbrella.Stop();
    umbrella.Reset();
    umbrella.openness = 0;
    return out;
}

} // namespace

TEST(HazardRolls, TheyFollowTheEnginesGenerator) {
    GrownField g(1);
    ASSERT_TRUE(g.w.loaded);
    ASSERT_TRUE(g.Ready()) << "the plant grew no full limb";
    CStormEvent& storm = *g.field->Events().Storm();
    const CStormSettings saved = g_StormSettings;
    struct Case {
        const char* name;
        std::function<std::vector<float>()> roll;
    };
    const Case cases[] = {
        {"a plant's thirst interval", [&] { return Interval(g.hole->ThirstTrigger()); }},
        {"the epidemic's interval", [&] { return Interval(g.field->Events().EpidemicTrigger()); }},
        {"the storm's rain", [&] { return Rain(storm); }},
        {"the storm's lightning", [&] { return Lightning(storm); }},
        {"an insect's limb, take-off and spin", [&] { return Attack(*g.hole); }},
        {"an umbrella's drops", [&] { return Dripping(*g.hole->UmbrellaEffect()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g.w.engine.engine.Random_Seed(11);
        const std::vector<float> first = c.roll();
        ASSERT_FALSE(first.empty());
        g.w.engine.engine.Random_Seed(11);
        EXPECT_EQ(c.roll(), first) << "the same seed rolls otherwise";
        bool differs = false;
        for (int seed = 12; seed < 16 && !differs; seed++) {
            g.w.engine.engine.Random_Seed(seed);
            differs = c.roll() != first;
        }
        EXPECT_TRUE(differs) << "other seeds roll the same: the rolls do not come from the engine's generator";
        g_StormSettings = saved;
    }
}
