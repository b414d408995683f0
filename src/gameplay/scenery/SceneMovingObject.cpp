/*
 * Moves a sprite in a straight line and wraps each axis on its own. The constructor fixes the wrap
 * lines once from the sprite's size, so a later change of sprite or scale would not move them.
 */
#include "gameplay/scenery/SceneMovingObject.h"

#include "app/GameConstants.h"
#include "app/Settings.h"
#include "gameplay/scenery/SceneDecorationKit.h"
#include "hgesprite.h"

CSceneMovingObject::CSceneMovingObject(const char* section, CFieldSky*)
    : m_pSprite(scenekit::SectionSprite(section)) {
    vx = g_Settings.GetFloat(section, "vx", 0.0f);
    vy = g_Settings.GetFloat(section, "vy", 0.0f);
    const float dw = g_Settings.GetFloat(section, "dw", 0.0f);
    const float dh = g_Settings.GetFloat(section, "dh", 0.0f);
    float w = 0, h = 0, hx = 0, hy = 0;
    if (m_pSprite) {
        w = m_pSprite->GetWidth();
        h = m_pSprite->GetHeight();
        m_pSprite->GetHotSpot(&hx, &hy);
    }
    // The lines are for the hot spot, not the edge: a width of 100, hot spot at 50 and dw of 10
    // give left = -60, where the sprite's right edge stands at -10.
    left = -dw - (w - hx);
    right = float(kScreenWidth) + dw + hx;
    top = -dh - (h - hy);
    bottom = float(kScreenHeight) + dh + hy;
}

void CSceneMovingObject::Update(float dt) {
    if (!m_pSprite) return;
    x += vx * dt;
    y += vy * dt;
    if (vx > 0 && x > right) x = left;
    else if (vx < 0 && x < left) x = right;
    if (vy > 0 && y > bottom) y = top;
    else if (vy < 0 && y < top) y = bottom;
}

void CSceneMovingObject::Render() {
    if (!m_pSprite) return;
    m_pSprite->SetColor(color);
    m_pSprite->Render(x, y);
}
