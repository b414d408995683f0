// Type 15: four frames (normal, over, pressed, locked) cut from the sprite's
// texture, stacked downwards with one pixel between them, and a 0.1 s
// cross-fade of the over frame.
#pragma once

#include "gui/GuiControl.h"
#include "hgesprite.h"

class CGuiButton : public CGuiControl {
public:
    struct Desc {
        float fHitRadius = 1.0f;
        const hgeSprite* pSprite = nullptr;
    };
    enum { FRAME_NORMAL = 0, FRAME_OVER, FRAME_PRESSED, FRAME_LOCKED, FRAME_COUNT };

    CGuiButton(int id, const Desc& desc);
    ~CGuiButton() override;

    void Render() override;
    void Update(float dt) override;
    void OnReset() override;
    void DropMouse() override;

    // Null for a frame that lies outside the texture.
    const hgeSprite* GetFrame(int i) const { return (i >= 0 && i < FRAME_COUNT) ? m_pFrames[i] : nullptr; }
    float GetDrawOffsetX() const { return m_fDx; }
    float GetDrawOffsetY() const { return m_fDy; }
    float GetOverFade() const { return m_fOverFade; }

    float fNormalOpacity = 1.0f; // scales the normal frame's alpha

protected:
    hgeSprite* m_pFrames[FRAME_COUNT] = {};
    float m_fDx = 0, m_fDy = 0;
    float m_fOverFade = 0;
};
