// Type 18: a tab button; the normal frame and, right of it on the texture,
// the selected frame, shown while its radio group selects its index. It
// sounds on every press and reports enter and leave even when locked.
#pragma once

#include "gui/GuiControl.h"
#include "hgesprite.h"

class CGuiRadiusButton : public CGuiControl {
public:
    CGuiRadiusButton(int id, float x, float y, float w, float h, HTEXTURE tex, float tx, float ty, float hitRadius);
    ~CGuiRadiusButton() override;

    void Render() override;
    void MouseOver(bool bOver) override;
    bool MouseLButton(bool bDown) override;

    // The frames keep drawing after their resource group was purged.
    void SetTextureSource(hgeTextureSource* source);
    // Selected: the group is set and selects this button's index.
    bool IsSelected() const { return pGroup && pGroup->GetSelectedIndex() == nIndex; }

    const IRadioSelection* pGroup = nullptr; // not owned
    int nIndex = -1;

private:
    hgeSprite* m_pNormal = nullptr;
    hgeSprite* m_pSelected = nullptr;
    float m_fDx = 0, m_fDy = 0;
};
