/*
 * Reads the score coefficients and turns a finished level's raw counts into one record that holds
 * both the inputs and the new total. MakeLevelScore depends only on its arguments, so the settings
 * must have been read before they are passed in.
 */
#include "gameplay/field/LevelScore.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "app/Settings.h"

void CGameplaySettings::Read() {
    const char* sec = "Gameplay";
    kEnergy = g_Settings.GetInt(sec, "score_k_energy", 1);
    kPlantsGrown = g_Settings.GetInt(sec, "score_k_plants_grown", 1);
    kPlantsDiscovered = g_Settings.GetInt(sec, "score_k_plants_discovered", 1);
    kTimeRemain = g_Settings.GetInt(sec, "score_k_time_remain", 1);
    kMagic = g_Settings.GetInt(sec, "score_k_magic", 1);
    scoreMusicFade = g_Settings.GetFloat(sec, "score_music_fade", 1.0f);
    ambientTimeSpeedPitchCoef = g_Settings.GetFloat(sec, "ambient_time_speed_pitch_coef", 0.5f);
    ambientCrossfadeIn = g_Settings.GetFloat(sec, "sound_ambient_crossfade_in", 1.5f);
    ambientCrossfadeOut = g_Settings.GetFloat(sec, "sound_ambient_crossfade_out", 1.5f);
}

CLevelScore MakeLevelScore(const CGameplaySettings& s, int level, int grown, int discovered, bool magicLevel,
                           float remainingHours, int scoreBefore) {
    CLevelScore r;
    r[CLevelScore::ENERGY] = 0;
    r[CLevelScore::PLANTS_GROWN] = std::max(0, grown);
    r[CLevelScore::PLANTS_DISCOVERED] = std::max(0, discovered);
    r[CLevelScore::MAGIC] = magicLevel ? 10 : 0;
    // Clamping alone would let NaN through, and converting that to an integer is undefined. The
    // upper limit keeps the value within int32_t.
    float rem = std::isfinite(remainingHours) ? std::clamp(remainingHours, 0.0f, 100000.0f) : 0.0f;
    r[CLevelScore::TIME_REMAIN] = int32_t(rem);
    r[CLevelScore::SCORE_BEFORE] = scoreBefore;
    r[CLevelScore::K_ENERGY] = s.kEnergy;
    r[CLevelScore::K_PLANTS_GROWN] = s.kPlantsGrown;
    r[CLevelScore::K_PLANTS_DISCOVERED] = s.kPlantsDiscovered;
    r[CLevelScore::K_TIME_REMAIN] = s.kTimeRemain;
    // Whole-number division: 25 gives 2, so the 10 magic units earn 20 points, while 9 or less
    // gives none.
    r[CLevelScore::K_MAGIC] = s.kMagic / 10;
    r[CLevelScore::LEVEL] = level;
    // Widened before multiplying, so an int product cannot wrap. A score of 100 with 5 grown, 2
    // discovered, 7.9 hours left and every coefficient 1 gives 100 + 5 + 2 + 7 = 114.
    long long total = (long long)scoreBefore + (long long)s.kPlantsGrown * r[CLevelScore::PLANTS_GROWN] +
                      (long long)s.kPlantsDiscovered * r[CLevelScore::PLANTS_DISCOVERED] +
                      (long long)s.kTimeRemain * r[CLevelScore::TIME_REMAIN] +
                      (long long)s.kEnergy * r[CLevelScore::ENERGY] +
                      (long long)r[CLevelScore::MAGIC] * r[CLevelScore::K_MAGIC];
    r[CLevelScore::SCORE_AFTER] = int32_t(std::clamp<long long>(total, INT_MIN, INT_MAX));
    return r;
}
