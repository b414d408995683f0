/*
 * Stands in for a panel control under a hint: hover is forwarded, while a press is taken over and
 * reported.
 */
#include "gameplay/tutorial/TutorialControlTarget.h"

#include "gui/GuiListener.h"

CTutorialControlTarget::CTutorialControlTarget(int _id, IGuiListener* listener) : m_pListener(listener) {
    id = _id;
    bStatic = false;
    bVisible = true;
    bEnabled = false;
    rect.Set(0, 0, 0, 0);
}

void CTutorialControlTarget::SetTarget(hgeGUIObject* target) {
    m_pTarget = target;
    // The rectangle is copied once; a target that moves needs SetTarget again.
    if (target)
        rect = target->rect;
    else
        rect.Set(0, 0, 0, 0);
}

void CTutorialControlTarget::MouseOver(bool over) {
    if (m_pTarget) m_pTarget->MouseOver(over);
    if (over && m_pListener) m_pListener->OnEvent(id, GUI_EVENT_ENTER);
}

bool CTutorialControlTarget::MouseLButton(bool down) {
    if (!down || !bEnabled || !m_pTarget || !m_pTarget->bEnabled) return false;
    // Disabled before the report, so the listener finds the target already off.
    m_pTarget->bEnabled = false;
    if (m_pListener) m_pListener->OnEvent(id, GUI_EVENT_PRESS);
    return true;
}
