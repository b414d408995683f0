/*
 * Moves and tints a target control: Update turns elapsed time into a progress from 0 to 1, and
 * SetProgress writes the result into the target.
 */
#include "gui/GuiTween.h"

CGuiTween::CGuiTween(int _id, hgeGUIObject* target) : m_pTarget(target) {
    id = _id;
    bStatic = true;
    bVisible = true;
    bEnabled = false;
    SyncRect();
}

void CGuiTween::SyncRect() {
    if (m_pTarget) rect = m_pTarget->rect;
}

void CGuiTween::Start() {
    if (m_pTarget) {
        m_pTarget->bVisible = true;
        m_pTarget->rect = rect;
    }
    m_fTime = -fDelay;
    m_bStarted = true;
    OnStart();
    // A zero step puts the target at its starting offset and colour at once.
    Update(0);
}

void CGuiTween::Update(float dt) {
    if (!m_bStarted) return;
    // With a delay of 0.5 and a duration of 2, 1.5 s after Start the time is 1 and the progress
    // 0.5.
    m_fTime += dt;
    if (m_fTime > fDuration) m_fTime = fDuration;
    // A duration of 0 ends at once, at the "to" values.
    if (m_fTime > 0) Apply(fDuration > 0 ? m_fTime / fDuration : 1.0f);
    else Apply(fDuration > 0 ? 0.0f : (m_fTime >= 0 ? 1.0f : 0.0f));
}

void CGuiTween::SetProgress(float p) {
    if (!m_pTarget) return;
    float dx = fFromX * (1 - p) + fToX * p;
    float dy = fFromY * (1 - p) + fToY * p;
    m_pTarget->rect.Set(rect.x1 + dx, rect.y1 + dy, rect.x2 + dx, rect.y2 + dy);
    hgeColorRGB c = colFrom * (1 - p) + colTo * p;
    c.Clamp();
    m_pTarget->SetColor(c.GetHWColor());
}
