#include "scene/TextEffect.h"

#include <cmath>
#include <cstring>

void CTextEffect::SetText(const char* text)
{
    std::memset(m_szText, 0, sizeof(m_szText));
    if (text) std::strncpy(m_szText, text, kMaxText);
    textWidth = font ? font->GetStringWidth(m_szText) : 0.0f;
    textHeight = font ? font->GetHeight() : 0.0f;
}

void CTextEffect::Start()
{
    active = true;
    const float left = std::floor(0.5f - textWidth / 2.0f);
    const float top = std::floor(0.5f - textHeight / 2.0f);
    const float k = font ? font->GetScale() * font->GetProportion() : 1.0f;
    const float tracking = font ? font->GetTracking() : 0.0f;

    const int len = int(std::strlen(m_szText));
    float prevX = left, prevPost = 0.0f, prevWidth = 0.0f;
    for (int i = 0; i < len; ++i) {
        const char chr = m_szText[i];
        CTextLetter& l = letters[i];
        l = CTextLetter();
        l.active = true;
        // A character the font has no glyph for is skipped when drawn and
        // takes no room.
        l.sprite = font ? font->GetSprite(chr) : nullptr;
        const float pre = font ? font->GetPreWidth(chr) : 0.0f;
        l.x = prevX + (prevPost + prevWidth + pre + tracking) * k;
        l.y = top;
        l.baseX = l.x;
        l.baseY = l.y;
        prevX = l.x;
        prevPost = font ? font->GetPostWidth(chr) : 0.0f;
        prevWidth = l.sprite ? l.sprite->GetWidth() : 0.0f;
        InitLetter(l, i);
    }
    for (int i = len; i < kMaxLetters; ++i) {
        letters[i].active = false;
        letters[i].sprite = nullptr;
    }
    OnStart();
}

void CTextEffect::Clear()
{
    for (CTextLetter& l : letters) l.active = false;
}

void CTextEffect::Update(float dt)
{
    bool any = false;
    for (int i = 0; i < kMaxLetters; ++i) {
        CTextLetter& l = letters[i];
        if (!l.active) continue;
        l.clock += dt;
        UpdateLetter(l, i, dt);
        if (l.active) any = true;
    }
    active = any;
    OnUpdate(dt);
}

void CTextEffect::Render(float x, float y)
{
    if (!active) return;
    for (const CTextLetter& l : letters) {
        if (!l.active || l.clock < 0.0f || !l.sprite) continue;
        l.sprite->SetColor(l.color.GetHWColor());
        l.sprite->RenderEx(x + l.x, y + l.y, 0.0f, l.scale);
    }
}
