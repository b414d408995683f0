// CStormShelterEffect: the umbrella over a plant. While it is open the hole
// counts as sheltered (no storm damage) and the plant feels less wind. Its
// on byte is saved with the hole; its open time comes from the level record.
// This body is the switch; the umbrella's art and drops come with its own
// settings ("Gameplay.Effect.StormShelter").
#pragma once

#include "gameplay/Effect.h"

class CFieldHole;

class CStormShelterEffect : public CEffect {
public:
    explicit CStormShelterEffect(CFieldHole* hole) : m_pHole(hole) {}
    void Start() override;
    void Stop() override;
    // The share of the wind the umbrella keeps off the plant, 0..1.
    virtual float WindShield() const { return active ? 1.0f : 0.0f; }
    // The storm's strength, handed on by the hole.
    void SetStorm(float strength) { storm = strength; }

    float storm = 0;
    // The level's open time range in seconds (from the level record).
    static float s_fDurationMin, s_fDurationMax;

protected:
    CFieldHole* m_pHole;
};
