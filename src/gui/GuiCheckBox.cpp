#include "gui/GuiCheckBox.h"

#include "app/Sound.h"
#include "gui/GuiUtil.h"

CGuiCheckBox::CGuiCheckBox(int _id, const hgeSprite* sprite) : CGuiControl(_id) {
    float w = 0, h = 0;
    if (sprite) {
        float tx, ty;
        sprite->GetTextureRect(&tx, &ty, &w, &h);
        w = sprite->GetWidth();
        h = sprite->GetHeight();
        m_pNormal = GuiCutFrame(*sprite, tx, ty, w, h);
        m_pChecked = GuiCutFrame(*sprite, tx, ty + h + 1, w, h);
    }
    rect.Set(0, 0, w, h);
}

CGuiCheckBox::~CGuiCheckBox() {
    delete m_pNormal;
    delete m_pChecked;
}

void CGuiCheckBox::Render() {
    if (m_pNormal) {
        m_pNormal->SetColor(color);
        m_pNormal->Render(rect.x1, rect.y1);
    }
    if (bChecked && m_pChecked) {
        m_pChecked->SetColor(color);
        m_pChecked->Render(rect.x1, rect.y1);
    }
}

void CGuiCheckBox::PlayPressSound(bool bDown) {
    if (bFireOnPress) {
        // A box that fires on the press flips there, and only there (with
        // firing on release as well it would flip back on the release).
        if (bDown) bChecked = !bChecked;
    } else if (bFireOnRelease) {
        if (!bDown) {
            bChecked = !bChecked;
            return;
        }
    }
    if (bDown && m_pPressSound) m_pPressSound->Play();
}
