/*
 * Turns mouse calls into sounds and listener events, with bPressed carrying the state from a press
 * to its release. Ordinary and toggle controls go through MouseLButton and Fire; TabLButton and
 * TabMouseOver are a second path that leaves bPressed alone.
 */
#include "gui/GuiControl.h"

#include "app/Sound.h"

CGuiControl::CGuiControl(int _id) {
    id = _id;
    bStatic = false;
    bVisible = true;
    bEnabled = true;
    rect.Set(0, 0, 0, 0);
    color = 0xFFFFFFFF;
}

void CGuiControl::Reset() {
    bPressed = false;
    bOver = false;
    OnReset();
}

void CGuiControl::DropMouse() {
    // In toggle mode bPressed is the on state rather than a held button, so it has to survive.
    bOver = false;
    if (!bToggle) bPressed = false;
}

void CGuiControl::PlayPressSound(bool bDown) {
    if (bDown && m_pPressSound) m_pPressSound->Play();
}

void CGuiControl::PlayOverSound(bool _bOver) {
    if (_bOver && m_pOverSound && bEnabled && !bLocked) m_pOverSound->Play();
}

void CGuiControl::MouseOver(bool _bOver) {
    bOver = _bOver;
    PlayOverSound(_bOver);
    if (pListener && !bLocked) pListener->OnEvent(id, _bOver ? GUI_EVENT_ENTER : GUI_EVENT_LEAVE);
}

bool CGuiControl::Fire(bool bDown) {
    // The virtual sound call comes before the event. A check box flips itself in its override, so
    // a listener told of that same click already reads the new state.
    PlayPressSound(bDown);
    if (pListener) pListener->OnEvent(id, bDown ? GUI_EVENT_PRESS : GUI_EVENT_RELEASE);
    return true;
}

bool CGuiControl::MouseLButton(bool bDown) {
    if (!bEnabled) return false;
    // Both edges are worked out from the old bPressed, before it is overwritten below. A repeated
    // press or a release without a press therefore fires nothing.
    bool pressNow = bFireOnPress && bDown && !bPressed;
    bool releaseNow = bFireOnRelease && !bDown && bPressed;
    if (bToggle) {
        // A toggle ignores releases and both firing flags, and reports each flip as a press,
        // whether it went on or off.
        if (bLocked || !bDown) return false;
        bPressed = !bPressed;
        return Fire(true);
    }
    bPressed = bDown && !bLocked;
    if (bLocked) return false;
    // The press sound is part of firing: a control that fires only on the
    // release is silent.
    if (!pressNow && !releaseNow) return false;
    return Fire(bDown);
}

bool CGuiControl::TabLButton(bool bDown) {
    bool fired = !bLocked && ((bFireOnPress && bDown) || (bFireOnRelease && !bDown));
    PlayPressSound(bDown);
    if (fired && pListener) pListener->OnEvent(id, bDown ? GUI_EVENT_PRESS : GUI_EVENT_RELEASE);
    return fired;
}

void CGuiControl::TabMouseOver(bool _bOver) {
    bOver = _bOver;
    PlayOverSound(_bOver);
    if (pListener) pListener->OnEvent(id, _bOver ? GUI_EVENT_ENTER : GUI_EVENT_LEAVE);
}
