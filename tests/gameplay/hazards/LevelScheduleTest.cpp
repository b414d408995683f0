// The shipped levels' storm and drought schedules, run through the real time
// lists: every listed event of every level happens before the level's time
// limit, even when every storm before it lasts as long as a storm can, and
// no drought falls into a storm then (a drought does nothing during one).
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gameplay/effects/Effect.h"
#include "gameplay/field/LevelSettings.h"
#include "gameplay/hazards/TimeList.h"
#include "records/GameData.h"

namespace {

std::string StagePath(const char* name) { return std::string(VG_BIN_DIR) + "/../stage/data/" + name; }

// A target that runs for a fixed time once started, like a storm.
struct TimedEvent : CEffect {
    explicit TimedEvent(float d) : duration(d) {}
    void Start() override {
        starts.push_back(clock);
        left = duration;
        Activate();
    }
    void Stop() override { Deactivate(); }
    void Tick(float g) {
        clock += g;
        if (active && (left -= g) <= 0.0f) Deactivate();
    }
    float duration;
    float left = 0.0f;
    float clock = 0.0f;
    std::vector<float> starts;
};

} // namespace

TEST(LevelSchedule, EveryListedEventHappensBeforeTheTimeLimit) {
    // The level seconds below assume the shipped day length.
    std::ifstream ini(StagePath("level.ini"));
    ASSERT_TRUE(ini) << StagePath("level.ini");
    std::stringstream text;
    text << ini.rdbuf();
    ASSERT_NE(text.str().find("time_seconds_per_daytime = 30\n"), std::string::npos);
    const float hoursPerSecond = CLevelSettings().HoursPerSecond();

    auto g = std::make_unique<CGameData>();
    ASSERT_TRUE(g->Load(StagePath("gamedata.dat").c_str()));
    int stormLevels = 0, droughtLevels = 0;
    for (int l = 1; l <= g->LevelCount(); l++) {
        SCOPED_TRACE("level " + std::to_string(l));
        const CFieldBackup& t = *g->Template(l);
        const float limit = t.timeLimit / hoursPerSecond;
        for (float duration : {t.storm.durationMin, t.storm.durationMax}) {
            TimedEvent storm(duration), drought(0.0f);
            CTimeList storms, droughts;
            storms.Restore(t.stormTimes);
            droughts.Restore(t.droughtTimes);
            storms.target = &storm;
            droughts.target = &drought;
            storms.Start();
            droughts.Start();
            const float step = 0.05f;
            std::vector<bool> duringStorm;
            for (float clock = 0.0f; clock < limit; clock += step) {
                storm.Tick(step);
                drought.Tick(step);
                storms.Update(step);
                const size_t before = drought.starts.size();
                droughts.Update(step);
                if (drought.starts.size() > before) duringStorm.push_back(storm.IsActive());
            }
            EXPECT_EQ(storm.starts.size(), storms.times.size()) << "storms of " << duration << " s";
            EXPECT_EQ(drought.starts.size(), droughts.times.size()) << "storms of " << duration << " s";
            if (duration == t.storm.durationMax) {
                EXPECT_FALSE(storm.IsActive()) << "the last storm outlasts the level";
                for (size_t i = 0; i < duringStorm.size(); i++) EXPECT_FALSE(duringStorm[i]) << "drought " << i;
            }
            stormLevels += !storms.times.empty();
            droughtLevels += !droughts.times.empty();
        }
    }
    // The later zones keep their hazards.
    EXPECT_GE(stormLevels, 2 * 55);
    EXPECT_GE(droughtLevels, 2 * 45);
}
