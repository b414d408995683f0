// The level's timers: time lists, random triggers, the level clock and the
// wind.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "FakeEngine.h"
#include "gameplay/effects/Effect.h"
#include "gameplay/field/FieldCodes.h"
#include "gameplay/field/LevelSettings.h"
#include "gameplay/field/LevelTimer.h"
#include "gameplay/field/Wind.h"
#include "gameplay/hazards/RandomTrigger.h"
#include "gameplay/hazards/TimeList.h"
#include "gui/GuiListener.h"
#include "records/FieldBackup.h"

namespace {

// An event that runs for a set time once started and records when.
class CTimedEvent : public CEffect {
public:
    void Start() override {
        Activate();
        left = length;
        starts.push_back(clock);
    }
    void Update(float g) override {
        clock += g;
        if (active && (left -= g) <= 0) Deactivate();
    }
    float length = 0;
    float left = 0;
    float clock = 0;
    std::vector<float> starts;
};

// Steps the event's clock and the list the way the scheduler does.
void RunList(CTimeList& list, CTimedEvent& e, float seconds, float step = 0.1f) {
    for (float t = 0; t < seconds - 1e-4f; t += step) {
        e.Update(step);
        list.Update(step);
    }
}

CTimeListRecord Times(std::initializer_list<float> times) {
    CTimeListRecord r;
    int i = 0;
    for (float t : times) r.times[i++] = t;
    return r;
}

struct Listener : IGuiListener {
    void OnEvent(int id, int code) override { events.push_back({id, code}); }
    std::vector<std::pair<int, int>> events;
};

} // namespace

TEST(TimeList, FiresInAscendingOrderAndNeverFromAFirstZero) {
    CTimedEvent e;
    CTimeList list;
    list.target = &e;
    list.Restore(Times({30, 10, 20}));
    list.Start();
    RunList(list, e, 40);
    ASSERT_EQ(e.starts.size(), 3u);
    EXPECT_NEAR(e.starts[0], 10, 0.15);
    EXPECT_NEAR(e.starts[1], 20, 0.15);
    EXPECT_NEAR(e.starts[2], 30, 0.15);

    CTimedEvent none;
    CTimeList dead;
    dead.target = &none;
    dead.Restore(Times({0, 5, 10}));
    dead.Start();
    RunList(dead, none, 20);
    EXPECT_TRUE(none.starts.empty());
}

TEST(TimeList, ALongEventDelaysTheLaterTimes) {
    CTimedEvent e;
    e.length = 30;
    CTimeList list;
    list.target = &e;
    list.Restore(Times({10, 20}));
    list.Start();
    RunList(list, e, 80);
    ASSERT_EQ(e.starts.size(), 2u);
    EXPECT_NEAR(e.starts[1] - e.starts[0], 30 + 10, 0.25);
}

// Leaving and re-entering a level after any number of firings (also after
// the last one) must leave the same schedule as playing on.
TEST(TimeList, RestoreAfterEachFiringKeepsTheRemainingSchedule) {
    const CTimeListRecord source = Times({5, 12, 20});
    CTimedEvent ref;
    ref.length = 2;
    CTimeList whole;
    whole.target = &ref;
    whole.Restore(source);
    whole.Start();
    RunList(whole, ref, 60);
    ASSERT_EQ(ref.starts.size(), 3u);

    for (float cut : {1.0f, 6.0f, 13.0f, 21.0f, 30.0f}) {
        CTimedEvent e;
        e.length = 2;
        CTimeList a;
        a.target = &e;
        a.Restore(source);
        a.Start();
        RunList(a, e, cut);
        CTimeListRecord saved;
        a.Backup(&saved);
        CTimeList b;
        b.target = &e;
        b.Restore(saved);
        b.Start();
        RunList(b, e, 60 - cut);
        ASSERT_EQ(e.starts.size(), ref.starts.size()) << "cut at " << cut;
        for (size_t i = 0; i < e.starts.size(); i++) EXPECT_NEAR(e.starts[i], ref.starts[i], 0.25) << "cut at " << cut;
    }
}

TEST(RandomTrigger, AZeroIntervalRecordDoesNotFireEveryFrame) {
    CFakeEngineScope scope;
    CTimedEvent e;
    CRandomTrigger t;
    t.target = &e;
    CTriggerRecord r; // enabled, all intervals 0
    t.Restore(r);
    EXPECT_GE(t.current, CRandomTrigger::kMinInterval);
    for (int i = 0; i < 60; i++) {
        e.Update(1.0f / 60);
        t.Update(1.0f / 60);
    }
    EXPECT_LE(e.starts.size(), 1.0f / CRandomTrigger::kMinInterval + 1);
}

TEST(RandomTrigger, RestoreRollsOnlyAMissingIntervalAndTargetBlocksCounting) {
    CFakeEngineScope scope;
    CRandomTrigger t;
    CTriggerRecord r;
    r.shortest = 20;
    r.longest = 40;
    r.current = 33;
    r.elapsed = 4;
    t.Restore(r);
    EXPECT_FLOAT_EQ(t.current, 33);
    EXPECT_FLOAT_EQ(t.elapsed, 4);
    r.current = 0;
    t.Restore(r);
    EXPECT_GE(t.current, 20);
    EXPECT_LT(t.current, 40);

    CTimedEvent e;
    e.Start();
    e.length = 1e9f;
    e.left = 1e9f;
    t.target = &e;
    t.Reset();
    t.Update(100);
    EXPECT_FLOAT_EQ(t.elapsed, 0) << "no counting while the target runs";

    CTriggerRecord saved;
    t.Backup(&saved);
    EXPECT_EQ(saved.enabled, 1);
    EXPECT_FLOAT_EQ(saved.shortest, 20);
}

TEST(LevelTimer, LimitsAlarmAndAddedTime) {
    CFakeEngineScope scope;
    g_LevelSettings = CLevelSettings();
    Listener l;
    CLevelTimer clock(&l);

    clock.SetTime(0, 0);
    EXPECT_TRUE(clock.IsTimedOut());
    clock.Update(1);
    EXPECT_TRUE(l.events.empty()) << "a restored time-out is not reported again";

    // 0.4 game hours a second; the alarm window is 10 s = 4 hours.
    clock.SetTime(0, 10);
    clock.Update(14.9f); // 5.96 hours elapsed, 4.04 left
    EXPECT_FALSE(clock.IsAlarmRunning());
    clock.Update(0.2f);
    EXPECT_TRUE(clock.IsAlarmRunning());
    clock.Update(20);
    EXPECT_FLOAT_EQ(clock.Elapsed(), 10);
    clock.Update(5);
    ASSERT_EQ(l.events.size(), 1u);
    EXPECT_EQ(l.events[0], std::make_pair(int(FieldSender::kClock), int(FieldCode::kTimeOut)));
    EXPECT_FALSE(clock.IsAlarmRunning());

    struct Case {
        float elapsed, limit, add, expectLimit;
    };
    // More than seven days left: the limit comes down to exactly seven days
    // from now, also when it was beyond them already.
    for (const Case& c : {Case{0, 160, 24, 168}, Case{0, 100, 24, 124}, Case{5, 150, 24, 173}, Case{10, 210, 24, 178},
                          Case{0, 240, 24, 168}, Case{200, 190, 24, 214}}) {
        clock.SetTime(c.elapsed, c.limit);
        clock.AddTime(c.add);
        EXPECT_FLOAT_EQ(clock.Limit(), c.expectLimit) << c.limit << " + " << c.add;
    }

    clock.SetTime(std::nanf(""), std::nanf(""));
    EXPECT_EQ(clock.Elapsed(), 0);
    EXPECT_EQ(clock.Limit(), 0);
}

TEST(Wind, FirstGustAndStormHold) {
    CFakeEngineScope scope;
    g_WindSettings = CWindSettings();
    CWind w;
    float first = -1;
    for (int i = 0; i < 1000 && first < 0; i++) {
        w.Update(0.01f);
        if (w.amplitude != 0) first = static_cast<float>(i + 1) * 0.01f;
    }
    EXPECT_NEAR(first, 3.7f, 0.1f);

    w.storm = 1;
    for (int i = 0; i < 300; i++) w.Update(0.04f);
    EXPECT_NEAR(std::fabs(w.target), 20.0f, 1e-3f);
    EXPECT_EQ(scope.engine.draws + scope.engine.seeds, 0) << "gusts never touch the engine's generator";
}
