// CEllipseParticleSystem: a CParticleSystem whose particles are born in a
// disc of radius w, squashed to h / w, turned by an angle and optionally
// thinned towards its rim (falloff). Used by the ideal-plant glow, the GUI's
// preset particle widget and the intro slides. Owned by whoever made it.
#pragma once

#include "scene/ParticleSystem.h"

class CEllipseParticleSystem : public CParticleSystem {
public:
    explicit CEllipseParticleSystem(const CParticlePreset& preset);

    float radiusScale = 1.0f;
    float angle = 0;    // radians
    float falloff = 0;  // above 0 pulls births towards the centre along x
    float aspect;       // preset h / w

protected:
    void SpawnParticle(float* outX, float* outY) override;
};
