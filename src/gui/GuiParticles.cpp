/*
 * Wraps its own copy of a particle system and moves it with the control. Fire starts it, Update
 * advances it and follows the rectangle, and Stop ends it; with a null system each of these does
 * nothing.
 */
#include "gui/GuiParticles.h"

CGuiParticles::CGuiParticles(int _id, const hgeParticleSystem* system) {
    id = _id;
    bStatic = true;
    bVisible = true;
    bEnabled = true;
    rect.Set(0, 0, 0, 0);
    if (system) m_pSystem = new hgeParticleSystem(*system);
}

CGuiParticles::~CGuiParticles() { delete m_pSystem; }

void CGuiParticles::SetLifeTime(float seconds) {
    if (m_pSystem) m_pSystem->info.fLifetime = seconds;
}

void CGuiParticles::Update(float dt) {
    if (!bEnabled || !m_pSystem) return;
    m_pSystem->Update(dt);
    m_pSystem->SetTranslation(rect.x1, rect.y1);
}

void CGuiParticles::Fire() {
    if (!m_pSystem) return;
    // Set here as well as in Update, so that a Render before the next Update already draws at the
    // current place.
    m_pSystem->SetTranslation(rect.x1, rect.y1);
    m_pSystem->FireAt(0, 0);
}

void CGuiParticles::Stop() {
    if (m_pSystem) m_pSystem->Stop(true);
}

void CGuiParticles::Render() {
    if (bVisible && m_pSystem) m_pSystem->Render();
}
