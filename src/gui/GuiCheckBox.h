// Type 13: the normal frame, with the checked frame (cut h + 1 pixels below
// it) drawn on top while checked. A click flips the box (on the press with
// the factory's defaults).
#pragma once

#include "gui/GuiControl.h"
#include "hgesprite.h"

class CGuiCheckBox : public CGuiControl {
public:
    CGuiCheckBox(int id, const hgeSprite* sprite);
    ~CGuiCheckBox() override;

    void Render() override;
    // Flips the box: on the press when firing on press, else on the release
    // (after sounding on the press).
    void PlayPressSound(bool bDown) override;

    bool bChecked = false;

private:
    hgeSprite* m_pNormal = nullptr;
    hgeSprite* m_pChecked = nullptr;
};
