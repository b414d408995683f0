// CGuiPresetParticles: the game's own particle system (an ellipse emitter
// built from an ini preset) drawn at the control's place, as CGuiParticles
// does with the kit's systems: its emitter position is relative to the
// control's top-left corner. Owned by its window's container; the system is
// its own.
#pragma once

#include "hgegui.h"

class CEllipseParticleSystem;
struct CParticlePreset;

class CGuiPresetParticles : public hgeGUIObject {
public:
    // Visible, enabled; a null preset gives a silent widget.
    CGuiPresetParticles(int id, const CParticlePreset* preset);
    ~CGuiPresetParticles() override;
    CGuiPresetParticles(const CGuiPresetParticles&) = delete;
    CGuiPresetParticles& operator=(const CGuiPresetParticles&) = delete;

    void Update(float dt) override;
    void Render() override;
    void Reset() override { Stop(); }

    void Fire();
    // Stops and kills the live particles.
    void Stop();

    CEllipseParticleSystem* GetSystem() const { return m_pSystem; }

private:
    CEllipseParticleSystem* m_pSystem = nullptr;
};
