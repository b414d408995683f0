/*
 * Tints a private copy of a sprite from HSV colours that stay with the caller. SetSources keeps
 * only the pointers, and Render runs Apply before each draw, so a colour changed in place shows on
 * the next draw. The colours must therefore outlive their use here.
 */
#include "gui/ColorAnimSprite.h"

#include <algorithm>
#include <cmath>

namespace {

// Hue wrapped into 0..1, the other three clamped.
hgeColorHSV Normalised(hgeColorHSV c) {
    // Subtracting the floor also wraps negative hues: -0.25 becomes 0.75.
    c.h -= std::floor(c.h);
    c.s = std::clamp(c.s, 0.0f, 1.0f);
    c.v = std::clamp(c.v, 0.0f, 1.0f);
    c.a = std::clamp(c.a, 0.0f, 1.0f);
    return c;
}

// Sums and differences act on alpha too, so 1 - 1 would leave a corner invisible without the
// forced full alpha.
DWORD Opaque(const hgeColorHSV& c) { return Normalised(c).GetHWColor() | 0xFF000000; }

} // namespace

CColorAnimSprite::CColorAnimSprite(const hgeSprite* sprite) {
    m_pSprite = sprite ? new hgeSprite(*sprite) : new hgeSprite(0, 0, 0, 0, 0);
    // Transparent until Apply finds the colours its mode needs.
    m_pSprite->SetColor(0);
}

CColorAnimSprite::~CColorAnimSprite() { delete m_pSprite; }

void CColorAnimSprite::SetSources(const hgeColorHSV* base, const hgeColorHSV* second, const hgeColorHSV* third) {
    m_pBase = base;
    m_pSecond = second;
    m_pThird = third;
    Apply();
}

void CColorAnimSprite::Apply() {
    if (nMode == 0) {
        if (m_pBase) m_pSprite->SetColor(Normalised(*m_pBase).GetHWColor());
    } else if (nMode == 1) {
        if (m_pBase && m_pSecond) {
            DWORD a = Opaque(*m_pBase - *m_pSecond), b = Opaque(*m_pBase + *m_pSecond);
            // Corners run clockwise from the top left: 0 and 3 are the left edge.
            m_pSprite->SetColor(a, 0);
            m_pSprite->SetColor(a, 3);
            m_pSprite->SetColor(b, 1);
            m_pSprite->SetColor(b, 2);
        }
    } else if (nMode == 2) {
        if (m_pBase && m_pThird) {
            float k = pMultiplier ? float(*pMultiplier) : 2.0f;
            DWORD c = Opaque(*m_pBase + *m_pThird * k), base = Opaque(*m_pBase);
            m_pSprite->SetColor(c, 0);
            m_pSprite->SetColor(c, 1);
            m_pSprite->SetColor(base, 2);
            m_pSprite->SetColor(base, 3);
        }
    }
}

void CColorAnimSprite::Render(float x, float y) {
    Apply();
    m_pSprite->Render(x, y);
}
