// CSceneFireflies: a swarm of the game's own particles whose emission follows
// a window of the night (from time_start for time_duration hours), most in
// the middle of the window and none outside it. The preset is the object's
// own section (the particle preset keys).
#pragma once

#include "scene/ParticlePreset.h"
#include "scene/SceneParticles.h"

class CFieldSky;

class CSceneFireflies : public CSceneParticles {
public:
    // The longest warm-up at Start, in updates of 0.04 s (10 s of swarm).
    static constexpr int kMaxWarmUpSteps = 250;

    CSceneFireflies(const char* section, const CParticlePreset& preset, CFieldSky* sky);

    // Fires at the node's position and runs the swarm forward by the
    // preset's shortest particle life, so it is already on screen.
    void Start() override;
    void Update(float dt) override;

    // The emission for the sky's hour: 4 f (1 - f) (preset emission + 1).
    int EmissionNow() const;

private:
    CParticlePreset m_Preset; // the section's, unchanged
    float m_fStart = 21, m_fDuration = 9;
    CFieldSky* m_pSky;
};

// The fireflies of a section (the preset read from the section itself).
CSceneFireflies* MakeSceneFireflies(const char* section, CFieldSky* sky);
