// Tuning values of the level: section "Gameplay.Level" (the clock, the field,
// the sky's night and storm tint, the holes' timers), the cutting rule of
// "Gameplay.Tools" and "Scene.Wind" (the gusts). One block each, filled once by LoadLevelSettings in the tuning step
// after the loading screen; the built-in values below stand until then.
#pragma once

#include "hge.h"

struct CLevelSettings {
    float time_seconds_per_daytime = 30;   // real seconds for 12 game hours at speed 1
    float time_remain_secs_for_alert = 10; // alarm window (real seconds at speed 1)
    float time_speed_min = 1;
    float time_speed_max = 30;
    float time_speed_inc = 10;
    float time_speed_dec = 10;
    float time_night_speed = 1;            // the sky's hour at night, relative to day
    float time_night_start = 21;
    float time_night_duration = 9;
    float timer_complete_common_delay = 5;
    float timer_complete_magic_delay = 10;
    float timer_zoom_common_delay = 0;
    float timer_zoom_magic_delay = 5;
    float zoom_complete_scale = 1.2f;
    float zoom_complete_speed = 0.3f;
    float zoom_complete_accel = 0.5f;
    float zoom_start_timer_max = 1;
    float fCalculateColorsTimerFPS = 25;
    float timer_ripeseed_max = 1;
    float timer_remove_max = 1;
    float timer_tintdead_max = 1;
    float timer_hole_max = 1;
    float plants_scale = 1;
    // The storm tint of the sky; a shown level's scene record replaces it.
    DWORD storm_color = 0xFF000020;
    float storm_mix_coef = 0.3f;
    float storm_sun_mix_coef = 0.5f;
    float storm_moon_mix_coef = 0.5f;
    // "Gameplay.Tools": cuts of the cutting tool that fell a plant of full health.
    int kill_hit_times = 1;

    // Game hours per real second at speed 1.
    float HoursPerSecond() const;
};

struct CWindSettings {
    float PeriodMin = 4;   // seconds
    float PeriodMax = 10;
    float PauseMin = 0;
    float PauseMax = 5;
    float AmpMin = 15;
    float WindAmpMax = 25;
};

extern CLevelSettings g_LevelSettings;
extern CWindSettings g_WindSettings;

// Reads the sections (keys with the values above as defaults). Values that
// would divide by zero or run a timer backwards are held to a working floor
// and logged once.
void LoadLevelSettings();
