/*
 * Wraps one owned particle system and keeps its render offset at the control's corner; each call
 * does nothing when no preset was given.
 */
#include "gui/GuiPresetParticles.h"

#include "scene/EllipseParticleSystem.h"

CGuiPresetParticles::CGuiPresetParticles(int _id, const CParticlePreset* preset) {
    id = _id;
    bStatic = true;
    bVisible = true;
    bEnabled = true;
    rect.Set(0, 0, 0, 0);
    if (preset) m_pSystem = new CEllipseParticleSystem(*preset);
}

CGuiPresetParticles::~CGuiPresetParticles() { delete m_pSystem; }

void CGuiPresetParticles::Update(float dt) {
    // Disabling freezes the particles but does not hide them, since Render checks only bVisible.
    if (!bEnabled || !m_pSystem) return;
    m_pSystem->Update(dt);
    m_pSystem->SetRenderOffset(rect.x1, rect.y1);
}

void CGuiPresetParticles::Fire() {
    if (!m_pSystem) return;
    // The control may have moved since the last Update, so the offset is refreshed before firing.
    m_pSystem->SetRenderOffset(rect.x1, rect.y1);
    m_pSystem->FireAt(0, 0);
}

void CGuiPresetParticles::Stop() {
    if (m_pSystem) m_pSystem->Stop(true);
}

void CGuiPresetParticles::Render() {
    if (bVisible && m_pSystem) m_pSystem->Render();
}
