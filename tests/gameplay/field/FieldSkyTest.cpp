// The sky by the hour: keyframed colours, sun and moon, daylight and night,
// the storm tint and the star pattern.
#include <gtest/gtest.h>

#include <cmath>

#include "FakeEngine.h"
#include "gameplay/field/FieldSky.h"
#include "gameplay/field/LevelSettings.h"

namespace {

// A view whose slot colours differ per keyframe: night 0x00, dawn 0x80, day 0xFF.
CFieldView TestView() {
    CFieldView v;
    for (int slot = 0; slot < 6; slot++) {
        v.colors[3 * slot + 0] = 0xFF000000;
        v.colors[3 * slot + 1] = 0xFF808080;
        v.colors[3 * slot + 2] = 0xFFFFFFFF;
    }
    v.orbitX = 400;
    v.orbitY = 600;
    v.orbitRadius = 300;
    v.orbitVertical = 1;
    v.skyHeight = 300;
    v.starHeight = 250;
    return v;
}

} // namespace

TEST(FieldSky, KeyframedColours) {
    CFakeEngineScope scope;
    g_LevelSettings = CLevelSettings();
    CFieldSky sky;
    sky.Restore(TestView());
    const float dawn = 128.0f / 255.0f;
    struct Case {
        float hour, value;
    };
    for (const Case& c : {Case{1.5f, 0}, Case{4.5f, dawn / 2}, Case{7.5f, (dawn + 1) / 2}, Case{9, 1}, Case{12, 1},
                          Case{15, 1}, Case{22.5f, 0}}) {
        sky.SetHour(c.hour);
        for (int i = 0; i < CFieldSky::kColors; i++) EXPECT_NEAR(sky.Color(i).r, c.value, 1e-4) << c.hour << " colour " << i;
    }
}

TEST(FieldSky, SunAndMoon) {
    CFakeEngineScope scope;
    CFieldSky sky;
    sky.Restore(TestView());
    sky.SetHour(12);
    EXPECT_NEAR(sky.sunX, 400, 1e-3);
    EXPECT_NEAR(sky.sunY, 300, 1e-3);
    EXPECT_NEAR(sky.sunScale, 0.7f, 1e-5);
    sky.SetHour(0);
    EXPECT_NEAR(sky.moonX, 400, 1e-3);
    EXPECT_NEAR(sky.moonY, 300, 1e-3);
    EXPECT_NEAR(sky.moonScale, 0.7f, 1e-5);
}

TEST(FieldSky, DaylightAndNight) {
    CFakeEngineScope scope;
    g_LevelSettings = CLevelSettings();
    CFieldSky sky;
    struct Case {
        float hour, daylight;
    };
    for (const Case& c : {Case{6.5f, 0.5f}, Case{20.5f, 0.5f}, Case{6, 0}, Case{21, 0}, Case{3, 0}, Case{12, 1}, Case{7, 1}})
        EXPECT_NEAR(sky.GetDaylight(c.hour), c.daylight, 1e-4) << c.hour;

    g_LevelSettings.time_night_start = 22;
    g_LevelSettings.time_night_duration = 4; // to 2:00
    EXPECT_TRUE(sky.IsNight(23));
    EXPECT_TRUE(sky.IsNight(1));
    EXPECT_FALSE(sky.IsNight(3));
    EXPECT_FALSE(sky.IsNight(21));
    g_LevelSettings = CLevelSettings();
}

TEST(FieldSky, StormTintAndStars) {
    CFakeEngineScope scope;
    g_LevelSettings = CLevelSettings();
    CFieldSky sky;
    sky.Restore(TestView());
    sky.SetHour(12);
    const hgeColorRGB clear = sky.Color(CFieldSky::kSkyTop);
    sky.SetStormTint(0, 0, 0.5f, 0.5f, 0.5f, 0.5f);
    sky.storm = 1;
    sky.SetHour(12);
    EXPECT_NEAR(sky.Color(CFieldSky::kSkyTop).r, 0.5f, 1e-4);
    EXPECT_NEAR(sky.Color(CFieldSky::kSkyTop).b, 0.75f, 1e-4);
    EXPECT_FLOAT_EQ(sky.Color(CFieldSky::kSkyTop).a, 1) << "clamped";
    EXPECT_NEAR(sky.sunColor.a, 0.5f, 1e-4);
    sky.storm = 0;
    sky.SetHour(12);
    EXPECT_EQ(sky.Color(CFieldSky::kSkyTop), clear);

    // The same stars after every restore, whatever was drawn in between.
    sky.SetHour(23);
    const CFieldSky::Star first = sky.GetStar(17);
    scope.engine.Random_Seed(99);
    sky.Restore(TestView());
    sky.SetHour(2);
    sky.Restore(TestView());
    EXPECT_EQ(sky.GetStar(17).x, first.x);
    EXPECT_EQ(sky.GetStar(17).y, first.y);
    EXPECT_EQ(sky.GetStar(17).size, first.size);
    EXPECT_EQ(scope.engine.draws, 0) << "the sky never draws from the engine's generator";

    CFieldView flat = TestView();
    flat.starHeight = 0;
    sky.Restore(flat);
    sky.SetHour(23);
    for (int i = 0; i < CFieldSky::kStars; i++) EXPECT_TRUE(std::isfinite(sky.GetStar(i).brightness));
}
