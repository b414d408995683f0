// CLevelScore: the results of a finished story level that the level screen
// hands to the level-complete dialog: 13 numbers, the counted values, the
// player's score before and after, the coefficients and the level. Also the
// level screen's score settings (section "Gameplay", read once after the
// loading screen) and the one place the new total is computed.
#pragma once

#include <cstdint>

struct CLevelScore {
    enum {
        ENERGY = 0, PLANTS_GROWN, PLANTS_DISCOVERED, MAGIC, TIME_REMAIN, SCORE_BEFORE, SCORE_AFTER,
        K_ENERGY, K_PLANTS_GROWN, K_PLANTS_DISCOVERED, K_TIME_REMAIN, K_MAGIC, LEVEL, COUNT
    };
    int32_t v[COUNT] = {};

    int32_t& operator[](int i) { return v[i]; }
    int32_t operator[](int i) const { return v[i]; }
};
static_assert(sizeof(CLevelScore) == 13 * 4);

// Section "Gameplay".
struct CGameplaySettings {
    int kEnergy = 1, kPlantsGrown = 1, kPlantsDiscovered = 1, kTimeRemain = 1;
    // Ten times the points of one magic unit (divided by 10 in whole
    // numbers): the default of 1 scores nothing for magic.
    int kMagic = 1;
    float scoreMusicFade = 1.0f;
    float ambientTimeSpeedPitchCoef = 0.5f;
    float ambientCrossfadeIn = 1.5f, ambientCrossfadeOut = 1.5f;

    void Read();
};

// The filled record of a won level: energy 0, the counts, magic 10 on a
// magic level, whole remaining hours (never below 0), the coefficients, and
// the new total (never below the old score's arithmetic, no overflow).
CLevelScore MakeLevelScore(const CGameplaySettings& s, int level, int grown, int discovered, bool magicLevel,
                           float remainingHours, int scoreBefore);
