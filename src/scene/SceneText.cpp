#include "scene/SceneText.h"

#include <cstdarg>
#include <cstdio>

void CSceneText::SetText(const char* format, ...)
{
    if (!format) return;
    va_list args;
    va_start(args, format);
    std::vsnprintf(m_szText, sizeof(m_szText), format, args);
    va_end(args);
}

void CSceneText::Render()
{
    if (!font) return;
    // The font is a shared resource: what the node sets for its own drawing
    // is put back afterwards, so other users of the font are not changed.
    const DWORD savedColor = font->GetColor();
    const float savedScale = font->GetScale();
    const float savedSpacing = font->GetSpacing();

    if (lineSpacing != 0.0f) font->SetSpacing(lineSpacing);
    font->SetColor(color);
    font->SetScale(hscale);
    if (boxed) {
        const float w = boxWidth != 0.0f ? boxWidth : 800.0f;
        const float h = boxHeight != 0.0f ? boxHeight : 600.0f;
        font->RenderLines(x, y, w, h, align, m_Wrapped.Lines(*font, m_szText, w));
    } else {
        font->Render(x, y, align, m_szText);
    }

    font->SetColor(savedColor);
    font->SetScale(savedScale);
    font->SetSpacing(savedSpacing);
}

void CSceneText::GetRect(float* outX, float* outY, float* outW, float* outH)
{
    if (outX) *outX = x;
    if (outY) *outY = y;
    if (outW) *outW = boxWidth;
    if (outH) *outH = boxHeight;
}
