/*
 * Moves one alpha between 0 and 1 and draws a full-screen quad with it: Start sets the direction,
 * Update steps and clamps, Render skips the quad at 0.
 */
#include "app/Fader.h"

#include "hgesprite.h"

CFader::CFader(int width, int height) {
    float w = width > 0 ? float(width) : 800.0f;
    float h = height > 0 ? float(height) : 600.0f;
    m_pSprite = new hgeSprite(0, 0, 0, w, h);
    m_pSprite->SetBlendMode(m_nBlend);
}

CFader::~CFader() { delete m_pSprite; }

void CFader::Start(bool toBlack, float time) {
    if (time > 0) m_fTime = time;
    // Alpha per second: 0.5 s to black gives 2, so a fade begun at alpha 0.5 ends after 0.25 s.
    m_fSpeed = (toBlack ? 1.0f : -1.0f) / m_fTime;
    m_nState = toBlack ? TO_BLACK : FROM_BLACK;
}

void CFader::Stop() {
    m_nState = IDLE;
    m_fAlpha = 0.0f;
    m_fSpeed = 0.0f;
}

bool CFader::Update(float dt) {
    if (m_nState == IDLE) return false;
    m_fAlpha += m_fSpeed * dt;
    if (m_fAlpha < 0) m_fAlpha = 0;
    if (m_fAlpha > 1) m_fAlpha = 1;
    // The clamp makes this exact comparison work. A fade to black has no such end: it holds at 1
    // until Start or Stop.
    if (m_fAlpha == 0 && m_nState == FROM_BLACK) {
        m_nState = IDLE;
        return true;
    }
    return false;
}

DWORD CFader::QuadColor() const {
    int a = int(float(GETA(m_dwColor)) * m_fAlpha);
    return SETA(m_dwColor, DWORD(a));
}

void CFader::Render() {
    if (m_fAlpha == 0) return;
    m_pSprite->SetColor(QuadColor());
    m_pSprite->Render(0, 0);
}
