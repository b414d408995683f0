/*
 * Lays a string out as separately animated glyphs and draws them. The font has to be set first,
 * because SetText measures with it and Start centres on those measurements. Start fills the letter
 * array and lets InitLetter adjust each entry; Update then advances the clocks and derives
 * m_bActive from the letters still alive, and Render draws from the same array.
 */
#include "scene/TextEffect.h"

#include <cmath>
#include <cstring>

void CTextEffect::SetText(const char* text)
{
    std::memset(m_szText, 0, sizeof(m_szText));
    if (text) std::strncpy(m_szText, text, kMaxText);
    m_fTextWidth = m_pFont ? m_pFont->GetStringWidth(m_szText) : 0.0f;
    m_fTextHeight = m_pFont ? m_pFont->GetHeight() : 0.0f;
}

void CTextEffect::Start()
{
    m_bActive = true;
    // Adding 0.5 before the floor rounds to a whole pixel: a width of 101 gives floor(0.5 - 50.5)
    // = -50, a width of 100 gives floor(-49.5) = -50.
    const float left = std::floor(0.5f - m_fTextWidth / 2.0f);
    const float top = std::floor(0.5f - m_fTextHeight / 2.0f);
    const float k = m_pFont ? m_pFont->GetScale() * m_pFont->GetProportion() : 1.0f;
    const float tracking = m_pFont ? m_pFont->GetTracking() : 0.0f;

    const int len = int(std::strlen(m_szText));
    float prevX = left, prevPost = 0.0f, prevWidth = 0.0f;
    for (int i = 0; i < len; ++i) {
        const char chr = m_szText[i];
        CTextLetter& l = m_Letters[i];
        l = CTextLetter();
        l.active = true;
        // A character the font has no glyph for is skipped when drawn and
        // takes no room.
        l.sprite = m_pFont ? m_pFont->GetSprite(chr) : nullptr;
        const float pre = m_pFont ? m_pFont->GetPreWidth(chr) : 0.0f;
        l.x = prevX + (prevPost + prevWidth + pre + tracking) * k;
        l.y = top;
        l.baseX = l.x;
        l.baseY = l.y;
        prevX = l.x;
        prevPost = m_pFont ? m_pFont->GetPostWidth(chr) : 0.0f;
        prevWidth = l.sprite ? l.sprite->GetWidth() : 0.0f;
        InitLetter(l, i);
    }
    for (int i = len; i < kMaxLetters; ++i) {
        m_Letters[i].active = false;
        m_Letters[i].sprite = nullptr;
    }
    OnStart();
}

void CTextEffect::Clear()
{
    // m_bActive is left alone here and drops at the next Update, which finds no active letter.
    for (CTextLetter& l : m_Letters) l.active = false;
}

void CTextEffect::Update(float dt)
{
    bool any = false;
    for (int i = 0; i < kMaxLetters; ++i) {
        CTextLetter& l = m_Letters[i];
        if (!l.active) continue;
        l.clock += dt;
        UpdateLetter(l, i, dt);
        // Tested again because UpdateLetter may just have ended the letter.
        if (l.active) any = true;
    }
    m_bActive = any;
    OnUpdate(dt);
}

void CTextEffect::Render(float x, float y)
{
    if (!m_bActive) return;
    for (const CTextLetter& l : m_Letters) {
        if (!l.active || l.clock < 0.0f || !l.sprite) continue;
        // Equal characters share one font sprite, so the colour has to be set before each draw.
        l.sprite->SetColor(l.color.GetHWColor());
        l.sprite->RenderEx(x + l.x, y + l.y, 0.0f, l.scale);
    }
}
