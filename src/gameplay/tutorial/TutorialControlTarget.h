// CTutorialControlTarget: the clickable overlay a hint lays over its target
// control of the control panel (id 9 of the hint window). A press on it,
// while the target takes input, disables the target and reports (9, 0); the
// mouse over it passes on to the target. Owned by the hint window's container.
#pragma once

#include "hgegui.h"

class IGuiListener;

class CTutorialControlTarget : public hgeGUIObject {
public:
    CTutorialControlTarget(int id, IGuiListener* listener);

    void Render() override {}
    void MouseOver(bool over) override;
    bool MouseLButton(bool down) override;

    // The target (null for none) and its rectangle.
    void SetTarget(hgeGUIObject* target);
    hgeGUIObject* GetTarget() const { return m_pTarget; }

private:
    hgeGUIObject* m_pTarget = nullptr; // not owned
    IGuiListener* m_pListener;
};
