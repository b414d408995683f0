// CIdealPlantEffect: the glow that rises around a plant whose genes are ideal
// for the level, with the sound "Sound.TreeIdeal": up to two elliptic
// particle systems whose emission and birth area follow the plant's size.
// The hole owns it, switches it (with or without warm-up) and draws it after
// the plant in the camera's space; the field decides when a plant is ideal.
// Its settings ("Gameplay.Effect.Ideal") are read when the hole is built.
#pragma once

#include <memory>

#include "app/Sound.h"
#include "gameplay/effects/Effect.h"
#include "scene/ParticlePreset.h"

class IEffectHole;
class CEllipseParticleSystem;

// The two glows: each a particle preset (named by ps1 / ps2) and its height
// above the hole.
struct CEmitterSettings {
    CParticlePreset first, second;
    float firstY = 0, secondY = 0;
};

// Reads ps1, ps2 (preset section names), ps1_y and ps2_y of the section.
CEmitterSettings ReadEmitterSettings(const char* section);

class CIdealPlantEffect : public CEffect {
public:
    explicit CIdealPlantEffect(IEffectHole* hole = nullptr);
    ~CIdealPlantEffect() override;
    void Start() override;
    void Stop() override;
    void Update(float dt) override;
    void Render() override;
    void PlaySound() override { m_Sound.Play(); }

    // 0 or 1; null when that preset has no sprite.
    CEllipseParticleSystem* System(int i) const { return i == 0 ? m_pFirst.get() : (i == 1 ? m_pSecond.get() : nullptr); }
    const CEmitterSettings& Settings() const { return m_Settings; }

private:
    void Follow(CEllipseParticleSystem* ps, const CParticlePreset& base);

    IEffectHole* m_pHole;
    CSound m_Sound;
    CEmitterSettings m_Settings;
    std::unique_ptr<CEllipseParticleSystem> m_pFirst, m_pSecond;
};
