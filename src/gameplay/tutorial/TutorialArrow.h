// CTutorialArrow: the arrow of a hint that points from the speech bubble at
// its target. It bobs along its own direction and its additive highlight
// pulses; both sprites are its own copies drawn additively, over a dark
// backing of the arrow's shape that keeps it to be seen on a bright sky. A
// control of the hint window (id 3), owned by the window's container.
#pragma once

#include "hgegui.h"
#include "hgesprite.h"

class CTutorialArrow : public hgeGUIObject {
public:
    // Reads "Window.Tutorial.Arrow"; a missing sprite leaves the arrow blank.
    CTutorialArrow(int id, const hgeSprite* arrow, const hgeSprite* highlight);

    void Update(float dt) override;
    void Render() override;
    void SetColor(DWORD color) override;

    void SetAngle(float a) { m_fAngle = a; }
    float GetAngle() const { return m_fAngle; }
    // The clock and bob from the start.
    void ResetMotion();
    float GetScale() const { return m_fScale; }
    // The arrow's drawn size (sprite size times scale); 0 without a sprite.
    float GetWidth() const { return m_bArrow ? m_Arrow.GetWidth() * m_fScale : 0.0f; }
    float GetHeight() const { return m_bArrow ? m_Arrow.GetHeight() * m_fScale : 0.0f; }
    DWORD GetArrowColor() const { return m_dwArrowColor; }
    DWORD GetHighlightColor() const { return m_dwHighlightColor; }
    float GetBobX() const { return m_fBobX; }
    float GetBobY() const { return m_fBobY; }

private:
    hgeSprite m_Arrow{0, 0, 0, 0, 0};
    hgeSprite m_Highlight{0, 0, 0, 0, 0};
    hgeSprite m_Backing{0, 0, 0, 0, 0}; // the arrow's shape, blended dark under it
    bool m_bArrow = false, m_bHighlight = false;
    DWORD m_dwBase = 0xFFFFFFFF; // the arrow sprite's own colour
    float m_fHotX = 0, m_fHotY = 0;
    float m_fScale = 1.0f, m_fAngle = 0;
    float m_fShiftFreq = 2.0f, m_fShiftAmp = 10.0f, m_fPulseFreq = 2.0f;
    int m_nAlphaMin = 0, m_nAlphaMax = 255;
    float m_fT = 0, m_fBobX = 0, m_fBobY = 0;
    DWORD m_dwArrowColor = 0xFFFFFFFF, m_dwHighlightColor = 0xFFFFFFFF, m_dwColor = 0xFFFFFFFF;
};
