/*
 * Gives a scene node its neutral starting state and routes a saved on byte or an event to the
 * right call.
 */
#include "gameplay/effects/Effect.h"

#include "gui/GuiListener.h"

CEffect::CEffect() {
    id = 0;
    x = y = 0;
    depth = 0;
    rotation = 0;
    hscale = 1.0f;
    vscale = 0.0f;
    color = 0xFFFFFFFF;
    visible = true;
}

void CEffect::SetListener(IGuiListener* l, int sender, int code) {
    m_pListener = l;
    m_nSenderId = sender;
    m_nEventCode = code;
}

void CEffect::Restore(uint8_t on) {
    if (on) Start();
    else Stop();
    // Runs last, so an override of Reset acts on the state that Start or Stop left.
    Reset();
}

void CEffect::Notify() {
    if (m_pListener) m_pListener->OnEvent(m_nSenderId, m_nEventCode);
}
