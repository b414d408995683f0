// Three stacked colour stripes with an optional background, a frame and a glow.
#pragma once

#include "gui/GuiAnimButton.h"

// The base class's swatch serves as the first stripe, and its fade and mouse handling cover the
// whole stack.
class CGuiAnimStackButton : public CGuiAnimButton {
public:
    // The stripe and background sprites are copied; frame and glow are kept as pointers and must
    // outlive the button.
    CGuiAnimStackButton(int id, const hgeSprite* s1, const hgeSprite* s2, const hgeSprite* s3, hgeSprite* frame,
                        hgeSprite* glow, const hgeSprite* background, float spacing);
    ~CGuiAnimStackButton() override;

    void Render() override;
    void Reset() override;

    CColorAnimSprite* GetColorSprite2() const { return m_pColor2; }
    CColorAnimSprite* GetColorSprite3() const { return m_pColor3; }
    float GetStripeOffset(int i) const { return (i >= 0 && i < 3) ? m_fOffsets[i] : 0.0f; }

    DWORD dwBackgroundColor = 0xFFFFFFFF;

protected:
    // Owned; null when the constructor got no sprite for that stripe.
    CColorAnimSprite* m_pColor2 = nullptr;
    CColorAnimSprite* m_pColor3 = nullptr;
    float m_fSpacing = 0;
    // Top of each stripe, measured from rect.y1.
    float m_fOffsets[3] = {};
    hgeSprite* m_pBackground = nullptr;
};
