#include "gameplay/scenery/SceneTinted.h"

#include <cmath>

#include "gameplay/field/FieldSky.h"
#include "gameplay/scenery/SceneDecorationKit.h"
#include "hgecolor.h"
#include "hgesprite.h"

CSceneTinted::CSceneTinted(const char* section, CFieldSky* sky) : m_pSprite(scenekit::SectionSprite(section)), m_pSky(sky) {}

void CSceneTinted::Update(float dt) {
    (void)dt;
    UpdateColors();
}

void CSceneTinted::UpdateColors() {
    if (!m_pSky) return;
    float left, top, w, h;
    GetRect(&left, &top, &w, &h);
    const float t0 = m_pSky->View().rangeTop, b0 = m_pSky->View().rangeBottom;
    // Where the foot lies in the colour range; beyond the range the mix
    // goes on past its ends (the packed colour saturates each channel). A
    // range of no height puts everything at its far end.
    float f = b0 != t0 ? (top + h - t0) / (b0 - t0) : 0.0f;
    if (!std::isfinite(f)) f = 0.0f;
    const hgeColorRGB& farC = m_pSky->Color(CFieldSky::kFarObject);
    const hgeColorRGB& nearC = m_pSky->Color(CFieldSky::kNearObject);
    m_dwTop = farC.GetHWColor();
    m_dwBottom = (farC * (1.0f - f) + nearC * f).GetHWColor();
}

void CSceneTinted::Render() {
    if (!m_pSprite) return;
    m_pSprite->SetColor(m_dwTop, 0);
    m_pSprite->SetColor(m_dwTop, 1);
    m_pSprite->SetColor(m_dwBottom, 2);
    m_pSprite->SetColor(m_dwBottom, 3);
    m_pSprite->Render(x, y);
    m_pSprite->SetColor(0xFFFFFFFF);
}

void CSceneTinted::GetRect(float* outX, float* outY, float* outW, float* outH) {
    float rx = 0, ry = 0, rw = 0, rh = 0;
    if (m_pSprite) {
        float hx = 0, hy = 0;
        m_pSprite->GetHotSpot(&hx, &hy);
        rx = x - hx;
        ry = y - hy;
        rw = m_pSprite->GetWidth();
        rh = m_pSprite->GetHeight();
    }
    if (outX) *outX = rx;
    if (outY) *outY = ry;
    if (outW) *outW = rw;
    if (outH) *outH = rh;
}
