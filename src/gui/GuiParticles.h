// CGuiParticles: a copy of a particle system of the resource script drawn at
// the control's place (control type 7). Nothing shows until the owner fires
// it; its emitter position is relative to the control's top-left corner, so
// the particles move with the control. Owned by its window's container; the
// copy is its own.
#pragma once

#include "hgegui.h"
#include "hgeparticle.h"

class CGuiParticles : public hgeGUIObject {
public:
    // Visible, enabled, empty rectangle; a null system gives a silent widget.
    CGuiParticles(int id, const hgeParticleSystem* system);
    ~CGuiParticles() override;
    CGuiParticles(const CGuiParticles&) = delete;
    CGuiParticles& operator=(const CGuiParticles&) = delete;

    void Update(float dt) override;
    void Render() override;
    // Stop: the system stops and its live particles die.
    void Reset() override { Stop(); }

    void Fire();
    void Stop();
    // Replaces the copy's lifetime (-1: without end).
    void SetLifeTime(float seconds);

    hgeParticleSystem* GetSystem() const { return m_pSystem; }

private:
    hgeParticleSystem* m_pSystem = nullptr;
};
