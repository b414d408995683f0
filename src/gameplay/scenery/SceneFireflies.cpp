/*
 * Drives a particle swarm's emission from the sky's hour. Each update first steps the particles,
 * then writes the new figure into the live system's preset, so it counts from the next step;
 * m_Preset keeps the unscaled value.
 */
#include "gameplay/scenery/SceneFireflies.h"

#include <cmath>

#include "app/Settings.h"
#include "app/Utils.h"
#include "gameplay/field/FieldSky.h"
#include "gameplay/scenery/SceneDecorationKit.h"

CSceneFireflies::CSceneFireflies(const char* section, const CParticlePreset& preset, CFieldSky* sky)
    : CSceneParticles(preset), m_Preset(preset), m_pSky(sky) {
    m_fStart = g_Settings.GetFloat(section, "time_start", 21.0f);
    m_fDuration = g_Settings.GetFloat(section, "time_duration", 9.0f);
}

int CSceneFireflies::EmissionNow() const {
    const float f = TimeWindowFraction(m_pSky ? m_pSky->Hour() : 12.0f, m_fStart, m_fDuration);
    // With a preset emission of 20, f = 0.5 gives 4 * 0.5 * 0.5 * 21 = 21, and f = 0 or 1 gives 0.
    const float e = 4.0f * f * (1.0f - f) * (static_cast<float>(m_Preset.emission) + 1.0f);
    // Written as a negation so that NaN also gives 0.
    if (!(e > 0)) return 0;
    return e > 1e6f ? 1000000 : static_cast<int>(e);
}

void CSceneFireflies::Update(float dt) {
    CSceneParticles::Update(dt);
    GetSystem()->GetPreset().emission = EmissionNow();
}

void CSceneFireflies::Start() {
    CSceneParticles::Start();
    // The swarm is on screen at once: a warm-up of 0.04 s steps over the
    // shortest life, held to a bounded number of steps.
    const float life = m_Preset.life_min;
    // A shortest life of 2 s gives 50 steps; 20 s would give 500 and is cut to 250.
    int n = life > 0 ? static_cast<int>(std::fmin(life / 0.04f, 1e6f)) : 0;
    if (n > kMaxWarmUpSteps) n = kMaxWarmUpSteps;
    for (int i = 0; i < n; ++i) CSceneParticles::Update(0.04f);
}

CSceneFireflies* MakeSceneFireflies(const char* section, CFieldSky* sky) {
    CParticlePreset preset;
    LoadParticlePreset(&preset, section);
    return new CSceneFireflies(section, preset, sky);
}
