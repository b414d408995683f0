// CWind: the field's gust model that makes the plants sway. A gust rises and
// dies away (amplitude x t x e^(-5t/P)), then a random pause follows; a storm
// holds the wind steady at the middle amplitude in the gust's direction. The
// gusts draw from a generator of their own, seeded from the clock, so they
// never disturb the engine generator's seeded sequences (crosses, plants).
#pragma once

#include "Random.h"

class CWind {
public:
    CWind();

    void Update(float dt);
    // Current wind, target and gust time to 0 (a level's restore).
    void Reset();

    float current = 0;   // the value the plants get
    float target = 0;
    float gustTime = 0;
    float pause = 0;     // countdown of the pause between gusts
    float period = 0;    // of the running gust
    float amplitude = 0; // signed
    float storm = 0;     // 0..1, set every frame from the storm

private:
    CRandom m_Random;
};
