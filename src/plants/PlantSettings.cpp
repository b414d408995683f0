/*
 * Fills the shared g_PlantSettings from the ini section and turns the growth coefficients into
 * absolute times. The steps build on each other: the life time gives the grow period, and the grow
 * period then scales the initial age and the grow times that are coefficients. AgeFraction later
 * divides a plant's clock by that same period, so its result only means something after loading.
 */
#include "plants/PlantSettings.h"

#include "app/Settings.h"

CPlantSettings g_PlantSettings;

namespace {
const char* const kSection = "Gameplay.Plant";

float Get(const char* key, float def)
{
    return g_Settings.GetFloat(kSection, key, def);
}
} // namespace

float CPlantSettings::AgeFraction(float clock) const
{
    // The result is not capped at 1: with a period of 15, a clock of 30 gives 2.
    if (fGrowPeriod > 0.0f) return clock / fGrowPeriod;
    return clock > 0.0f ? 1.0f : 0.0f;
}

void LoadPlantSettings()
{
    CPlantSettings& s = g_PlantSettings;
    s.fLifeTime = Get("grow_life_time", 60.0f);
    // Must follow fLifeTime and precede everything scaled by G. With the defaults G is 0.25 x 60 =
    // 15, so the initial age becomes 2.25 and the trunk width time 12.
    s.fGrowPeriod = Get("grow_part_of_life_time", 0.25f) * s.fLifeTime;
    const float G = s.fGrowPeriod;
    s.fInitAge = Get("grow_init_age_coef", 0.15f) * G;
    // Used as read, not multiplied by G, so changing the life time leaves it alone.
    s.normal[kGrowFlower] = Get("FlowersGrowTime", 0.25f);
    s.normal[kGrowLeaf] = Get("LeavesGrowTimeCoef", 0.05f) * G;
    s.normal[kGrowLimbWidth] = Get("LimbXGrowTimeCoef", 0.33f) * G;
    s.normal[kGrowLimbLength] = Get("LimbYGrowTimeCoef", 0.07f) * G;
    s.normal[kGrowTrunkWidth] = Get("TrunkXGrowTimeCoef", 0.8f) * G;
    s.normal[kGrowTrunkLength] = Get("TrunkYGrowTimeCoef", 0.07f) * G;
    s.normal[kGrowHideWidth] = 0.025f;
    s.fHealthSpeedPlus = Get("HealthSpeedPlus", 0.1f);
    s.fFlowersGrowTreshold = Get("FlowersGrowTreshold", 0.8f);
    s.fLeavesGrowTreshold = Get("LeavesGrowTreshold", 0.3f);
    s.fCompleteGrowTreshold = Get("fCompleteGrowTreshold", 0.8f);
    s.fDyingSpeed = Get("DyingSpeed", 1.0f);
    const DWORD dead = g_Settings.GetColor(kSection, "DeadTintColor", "E0484336");
    s.fLeafWindVelX = Get("fLeafWindVelX", 500.0f);
    s.fLeafDetachVelYMax = Get("fLeafDetachVelYMax", 500.0f);
    s.fLeafDetachAccelY = Get("fLeafDetachAccelY", 200.0f);
    s.fLeafDetachRotationSpeed = Get("fLeafDetachRotationSpeed", 10.0f);
    s.fLeafDetachFadingStartTime = Get("fLeafDetachFadingStartTime", 0.3f);
    s.fLeafDetachFadingDuration = Get("fLeafDetachFadingDuration", 0.3f);
    const float fps = Get("fUpdateDynamicsFPS", 25.0f);
    // A rate of zero or less would break the division, so it falls back to 0.04, the step of the
    // default rate of 25.
    s.fDynamicsStep = fps > 0.0f ? 1.0f / fps : 0.04f;

    s.deadTint[0] = static_cast<float>(GETR(dead)) / 255.0f;
    s.deadTint[1] = static_cast<float>(GETG(dead)) / 255.0f;
    s.deadTint[2] = static_cast<float>(GETB(dead)) / 255.0f;
    s.deadTint[3] = static_cast<float>(GETA(dead)) / 255.0f;

    // The order must match EPlantGrowTime. These values ignore both the ini file and G.
    const float quick[kGrowTimeCount] = {0.23255813f, 0.2f, 0.33333334f, 0.2f, 0.33333334f, 0.2f, 0.0f};
    for (int i = 0; i < kGrowTimeCount; ++i) s.quick[i] = quick[i];
}
