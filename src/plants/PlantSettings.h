// CPlantSettings: the one block of tuning values for growing plants (growth
// times, stage thresholds, health and dying speeds, the physics of falling
// leaves, the dead tint and the wind-dynamics step). It is a static object
// (g_PlantSettings) built with safe values before the game starts, and filled
// once from the ini section "Gameplay.Plant" by LoadPlantSettings after the
// loading screen. Plants, holes, the field and the plant widgets read it
// directly.
#pragma once

// The seven grow times a plant copies when it is generated.
enum EPlantGrowTime {
    kGrowFlower = 0,     // flowers and petals, seconds
    kGrowLeaf,           // leaves
    kGrowLimbWidth,      // limb segments, width
    kGrowLimbLength,     // limb segments, length
    kGrowTrunkWidth,     // trunk segments, width
    kGrowTrunkLength,    // trunk segments, length
    kGrowHideWidth,      // drawn width at or below which a leafy limb is not drawn
    kGrowTimeCount
};

struct CPlantSettings {
    float fLifeTime = 0.0f;   // grow_life_time
    float fGrowPeriod = 0.0f; // G: grow_part_of_life_time x grow_life_time
    float fInitAge = 0.0f;    // age of a freshly planted seed: grow_init_age_coef x G
    float normal[kGrowTimeCount] = {};
    float quick[kGrowTimeCount] = {}; // the plant widgets' fixed set
    float fHealthSpeedPlus = 0.0f;
    float fFlowersGrowTreshold = 0.8f;
    float fLeavesGrowTreshold = 0.3f;
    float fCompleteGrowTreshold = 1.0f;
    float fDyingSpeed = 0.0f;
    float fLeafWindVelX = 0.0f;
    float fLeafDetachVelYMax = 0.0f;
    float fLeafDetachAccelY = 0.0f;
    float fLeafDetachRotationSpeed = 0.0f;
    float fLeafDetachFadingStartTime = 0.0f;
    float fLeafDetachFadingDuration = 0.0f;
    float deadTint[4] = {0.0f, 0.0f, 0.0f, 1.0f}; // red, green, blue, alpha in 0..1
    float fDynamicsStep = 0.0f; // 1 / fUpdateDynamicsFPS

    // The age fraction of a growth clock: clock / G. Before the settings are
    // loaded (G = 0) a plant counts as fully grown once its clock runs.
    float AgeFraction(float clock) const;
};

extern CPlantSettings g_PlantSettings;

// Reads "Gameplay.Plant" through g_Settings and computes the derived values.
void LoadPlantSettings();
