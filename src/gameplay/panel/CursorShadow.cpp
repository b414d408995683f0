/*
 * Draws a shadow sprite below the mouse, lower, larger and more opaque the further down the screen
 * the mouse is. Render works it all out afresh on each call from the mouse position and the hole
 * list it was given by pointer.
 */
#include "gameplay/panel/CursorShadow.h"

#include <cmath>

#include "app/Globals.h"
#include "gameplay/field/FieldHole.h"
#include "hgeresource.h"
#include "hgesprite.h"

CCursorShadow::CCursorShadow(const std::vector<std::unique_ptr<CFieldHole>>* holes) : m_pHoles(holes) {
    depth = 6.0f;
    if (g_pResources)
        if (hgeSprite* s = g_pResources->GetSprite("cursorShadow")) m_pSprite = std::make_unique<hgeSprite>(*s);
}

CCursorShadow::~CCursorShadow() = default;

void CCursorShadow::Render() {
    if (!m_pSprite || !hge || !hge->Input_IsMouseOver()) return;
    float mx, my;
    hge->Input_GetMousePos(&mx, &my);
    x = mx;
    y = my;
    if (y <= 260) return;
    // 50 just below y 260, 130 at y 600; a hole 40 away halves it.
    offset = (y - 260) * 80 / 340 + 50;
    if (m_pHoles)
        for (const auto& h : *m_pHoles) {
            if (!h || !h->visible) continue;
            const float d = std::hypot(h->x - x, h->y - y);
            if (d < 80) offset *= d / 80;
        }
    const float t = (offset + y - 260) / 340;
    factor = 2 * t + 0.2f;
    float a = factor * 128;
    if (a > 255) a = 255;
    if (a < 0) a = 0;
    m_pSprite->SetColor(ARGB(static_cast<int>(a), 255, 255, 255));
    m_pSprite->RenderEx(x, y + offset, 0, factor);
    m_pSprite->SetColor(0xFFFFFFFF);
}
