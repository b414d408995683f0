/*
 * Holds the two global tuning blocks and overwrites their built-in values from the ini settings.
 * Each field is passed as its own default, so a key that is not set leaves the field as it was.
 * Values used as divisors or rates go through Positive, while the others are taken as they come.
 * LoadLevelSettings finishes by calling the loaders of the storm, shelter and water settings.
 */
#include "gameplay/field/LevelSettings.h"

#include <algorithm>
#include <cstdio>

#include "app/Globals.h"
#include "app/Settings.h"
#include "gameplay/effects/StormShelterEffect.h"
#include "gameplay/effects/WaterEffect.h"
#include "gameplay/hazards/StormEvent.h"

CLevelSettings g_LevelSettings;
CWindSettings g_WindSettings;

// One daytime is 12 game hours: at 30 seconds each real second is worth 0.4 hours. The divisor is
// kept above zero by Positive on loading.
float CLevelSettings::HoursPerSecond() const { return 12.0f / time_seconds_per_daytime; }

namespace {

// A value that must stay above zero (a divisor, a rate): the default when
// the ini gives 0, a negative number or no number.
float Positive(const char* section, const char* key, float def) {
    const float v = g_Settings.GetFloat(section, key, def);
    // Written as "greater than" so that NaN, which fails every comparison, also falls through to
    // the default.
    if (v > 0.0f) return v;
    // The engine pointer may be null, in which case the default is used without a log line.
    if (hge)
        hge->System_Log("Level settings -- %s.%s must be above 0, using %g", section, key, static_cast<double>(def));
    return def;
}

} // namespace

void LoadLevelSettings() {
    const char* s = "Gameplay.Level";
    CLevelSettings& l = g_LevelSettings;
    // Checked because HoursPerSecond divides by it, and the level clock advances by that result.
    l.time_seconds_per_daytime = Positive(s, "time_seconds_per_daytime", l.time_seconds_per_daytime);
    l.time_remain_secs_for_alert = g_Settings.GetFloat(s, "time_remain_secs_for_alert", l.time_remain_secs_for_alert);
    l.time_speed_min = Positive(s, "time_speed_min", l.time_speed_min);
    l.time_speed_max = Positive(s, "time_speed_max", l.time_speed_max);
    l.time_speed_inc = g_Settings.GetFloat(s, "time_speed_inc", l.time_speed_inc);
    l.time_speed_dec = g_Settings.GetFloat(s, "time_speed_dec", l.time_speed_dec);
    l.time_night_speed = g_Settings.GetFloat(s, "time_night_speed", l.time_night_speed);
    // The start plus the duration may pass 24: 21 and 9 end the night at 6 in the morning, and the
    // sky's night test allows for that.
    l.time_night_start = g_Settings.GetFloat(s, "time_night_start", l.time_night_start);
    l.time_night_duration = g_Settings.GetFloat(s, "time_night_duration", l.time_night_duration);
    l.timer_complete_common_delay =
        g_Settings.GetFloat(s, "timer_complete_common_delay", l.timer_complete_common_delay);
    l.timer_complete_magic_delay = g_Settings.GetFloat(s, "timer_complete_magic_delay", l.timer_complete_magic_delay);
    l.timer_zoom_common_delay = g_Settings.GetFloat(s, "timer_zoom_common_delay", l.timer_zoom_common_delay);
    l.timer_zoom_magic_delay = g_Settings.GetFloat(s, "timer_zoom_magic_delay", l.timer_zoom_magic_delay);
    l.zoom_complete_scale = g_Settings.GetFloat(s, "zoom_complete_scale", l.zoom_complete_scale);
    l.zoom_complete_speed = g_Settings.GetFloat(s, "zoom_complete_speed", l.zoom_complete_speed);
    l.zoom_complete_accel = g_Settings.GetFloat(s, "zoom_complete_accel", l.zoom_complete_accel);
    l.zoom_start_timer_max = g_Settings.GetFloat(s, "zoom_start_timer_max", l.zoom_start_timer_max);
    l.fCalculateColorsTimerFPS = Positive(s, "fCalculateColorsTimerFPS", l.fCalculateColorsTimerFPS);
    l.timer_ripeseed_max = g_Settings.GetFloat(s, "timer_ripeseed_max", l.timer_ripeseed_max);
    l.timer_remove_max = Positive(s, "timer_remove_max", l.timer_remove_max);
    l.timer_tintdead_max = Positive(s, "timer_tintdead_max", l.timer_tintdead_max);
    l.timer_hole_max = Positive(s, "timer_hole_max", l.timer_hole_max);
    l.plants_scale = g_Settings.GetFloat(s, "plants_scale", l.plants_scale);
    // GetColor takes its default as text, so the current colour is written as eight hex digits,
    // for example FF000020. With the closing zero that needs 9 of the 16 bytes.
    char def[16];
    snprintf(def, sizeof def, "%08X", static_cast<unsigned>(l.storm_color));
    l.storm_color = g_Settings.GetColor(s, "storm_color", def);
    l.storm_mix_coef = g_Settings.GetFloat(s, "storm_mix_coef", l.storm_mix_coef);
    l.storm_sun_mix_coef = g_Settings.GetFloat(s, "storm_sun_mix_coef", l.storm_sun_mix_coef);
    l.storm_moon_mix_coef = g_Settings.GetFloat(s, "storm_moon_mix_coef", l.storm_moon_mix_coef);
    // Cutting always ends a plant: fewer than one hit counts as one.
    l.kill_hit_times = std::max(1, g_Settings.GetInt("Gameplay.Tools", "kill_hit_times", l.kill_hit_times));

    const char* w = "Scene.Wind";
    CWindSettings& n = g_WindSettings;
    // The only wind value that must be positive: CWind::Update raises shorter periods to it before
    // dividing by the period.
    n.PeriodMin = Positive(w, "PeriodMin", n.PeriodMin);
    n.PeriodMax = g_Settings.GetFloat(w, "PeriodMax", n.PeriodMax);
    n.PauseMin = g_Settings.GetFloat(w, "PauseMin", n.PauseMin);
    n.PauseMax = g_Settings.GetFloat(w, "PauseMax", n.PauseMax);
    n.AmpMin = g_Settings.GetFloat(w, "AmpMin", n.AmpMin);
    n.WindAmpMax = g_Settings.GetFloat(w, "WindAmpMax", n.WindAmpMax);

    // The field's weather and thirst effects.
    LoadStormSettings();
    LoadShelterSettings();
    LoadWaterSettings();
}
