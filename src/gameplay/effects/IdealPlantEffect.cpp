/*
 * Runs up to two elliptic particle systems around a hole's plant and resizes them to the plant on
 * every update. The constructor reads the presets and builds a system only where a sprite exists,
 * so every later method tests both pointers. Start needs a plant, while Stop, Update and Render
 * work without one.
 */
#include "gameplay/effects/IdealPlantEffect.h"

#include <cmath>
#include <string>

#include "app/Settings.h"
#include "gameplay/effects/EffectHole.h"
#include "plants/Plant.h"
#include "scene/EllipseParticleSystem.h"

CEmitterSettings ReadEmitterSettings(const char* section) {
    CEmitterSettings s;
    // The names are copied before the next read (the registry's string is
    // the one of its last answer).
    std::string ps1 = g_Settings.GetString(section, "ps1", "");
    std::string ps2 = g_Settings.GetString(section, "ps2", "");
    LoadParticlePreset(&s.first, ps1.c_str());
    LoadParticlePreset(&s.second, ps2.c_str());
    s.firstY = g_Settings.GetFloat(section, "ps1_y", 0.0f);
    s.secondY = g_Settings.GetFloat(section, "ps2_y", 0.0f);
    // A null sprite is the mark for "no such glow": the constructor tests it before building a
    // system.
    if (ps1.empty()) s.first.spr = nullptr;
    if (ps2.empty()) s.second.spr = nullptr;
    return s;
}

CIdealPlantEffect::CIdealPlantEffect(IEffectHole* hole)
    : m_pHole(hole), m_Settings(ReadEmitterSettings("Gameplay.Effect.Ideal")) {
    m_Sound.Load("Sound.TreeIdeal");
    if (m_Settings.first.spr) m_pFirst = std::make_unique<CEllipseParticleSystem>(m_Settings.first);
    if (m_Settings.second.spr) m_pSecond = std::make_unique<CEllipseParticleSystem>(m_Settings.second);
}

CIdealPlantEffect::~CIdealPlantEffect() { m_Sound.Stop(); }

void CIdealPlantEffect::Start() {
    if (!m_pHole || !m_pHole->GetPlant()) return;
    if (m_pFirst) {
        // The place is taken only here, so a hole that moves needs another Start before its glow
        // follows.
        m_pFirst->SetRenderOffset(x, y);
        m_pFirst->FireAt(0, m_Settings.firstY);
    }
    if (m_pSecond) {
        m_pSecond->SetRenderOffset(x, y);
        m_pSecond->FireAt(0, m_Settings.secondY);
    }
}

void CIdealPlantEffect::Stop() {
    if (m_pFirst) m_pFirst->Stop();
    if (m_pSecond) m_pSecond->Stop();
}

void CIdealPlantEffect::Follow(CEllipseParticleSystem* ps, const CParticlePreset& base) {
    const CPlant* plant = m_pHole ? m_pHole->GetPlant() : nullptr;
    if (plant) {
        const float s = plant->GetScale();
        CParticlePreset& p = ps->GetPreset();
        // From the settings' own emission, never the running copy (which
        // would shrink a little more every frame).
        p.emission = static_cast<int>(static_cast<float>(base.emission) * s);
        // A plant from -40 to 40 at scale 0.5 gives (80 + 60) * 0.25 * 0.5 = 17.5; a height of 170
        // gives h = 25 and an aspect of about 1.43.
        p.w = (plant->GetMaxX() - plant->GetMinX() + 60.0f) * 0.25f * s;
        p.h = (plant->GetHeight() + 30.0f) * 0.25f * s;
        ps->aspect = p.w != 0.0f ? p.h / p.w : 1.0f;
    }
}

void CIdealPlantEffect::Update(float dt) {
    if (m_pFirst) {
        // Sized before the update, so particles born in this step already use the plant's current
        // size.
        Follow(m_pFirst.get(), m_Settings.first);
        m_pFirst->Update(dt);
    }
    if (m_pSecond) {
        Follow(m_pSecond.get(), m_Settings.second);
        m_pSecond->Update(dt);
    }
}

void CIdealPlantEffect::Render() {
    if (m_pFirst) m_pFirst->Render();
    if (m_pSecond) m_pSecond->Render();
}
