// The tree designer's colour swatch: a CColorAnimSprite with a frame and a
// glow that fades in while the button is pressed. Mouse handling as the tab
// button.
#pragma once

#include "gui/ColorAnimSprite.h"
#include "gui/GuiControl.h"
#include "hgesprite.h"

class CGuiAnimButton : public CGuiControl {
public:
    // frame and glow are resource sprites (not owned, may be null).
    CGuiAnimButton(int id, const hgeSprite* sprite, hgeSprite* frame, hgeSprite* glow);
    ~CGuiAnimButton() override;

    void Render() override;
    void Update(float dt) override;
    void Reset() override;
    void MouseOver(bool bOver) override;
    bool MouseLButton(bool bDown) override;

    CColorAnimSprite* GetColorSprite() const { return m_pColor; }
    float GetFade() const { return m_fFade; }

    hgeSprite* pMarker = nullptr; // not owned; drawn under the swatch when set
    float fMarkerOffset = 0;

protected:
    void UpdateFade(float dt);
    void RenderMarker();
    void RenderGlow();

    CColorAnimSprite* m_pColor = nullptr;
    float m_fCenterX = 0, m_fHeight = 0;
    float m_fFade = 0;
    hgeSprite* m_pFrame = nullptr;
    hgeSprite* m_pGlow = nullptr;
};
