// Type 12: one sprite, scaled, with a hit radius that grows (above 1) or
// shrinks (below 1) the clickable area evenly around the picture.
#pragma once

#include "gui/GuiControl.h"
#include "hgesprite.h"

class CGuiImageButton : public CGuiControl {
public:
    // The sprite is copied (hot spot 0, 0). Without a sprite the button is an
    // empty area of w x h that draws nothing but still takes clicks.
    CGuiImageButton(int id, const hgeSprite* sprite, float scale, float hitRadius, float w = 0, float h = 0);
    void Render() override;

    const hgeSprite* GetSprite() const { return m_pSprite; }
    float GetDrawOffsetX() const { return m_fDx; }
    float GetDrawOffsetY() const { return m_fDy; }
    ~CGuiImageButton() override;

private:
    hgeSprite* m_pSprite = nullptr;
    bool m_bDrawn = false; // false for the empty area made without a sprite
    float m_fDx = 0, m_fDy = 0;
    float m_fScale = 1.0f;
};
