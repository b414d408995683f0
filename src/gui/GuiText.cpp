/*
 * Draws one label with a font it does not own, so measuring and drawing both happen inside a
 * FontState that lends the font the label's settings and then restores them. The setters prepare
 * what Render needs: SetAlign turns flags and width into a horizontal offset, and SetColor
 * multiplies colour and tint into the draw colour.
 */
#include "gui/GuiText.h"

#include <cstdarg>

#include "gui/GuiUtil.h"

CGuiText::FontState::FontState(hgeFont* font, float sp, float sc, float tr) : f(font) {
    if (!f) return;
    spacing = f->GetSpacing();
    scale = f->GetScale();
    tracking = f->GetTracking();
    // Saved but not set here: Render sets its colour after this constructor, and the destructor
    // undoes that as well.
    color = f->GetColor();
    f->SetSpacing(sp);
    f->SetScale(sc);
    f->SetTracking(tr);
}

CGuiText::FontState::~FontState() {
    if (!f) return;
    f->SetSpacing(spacing);
    f->SetScale(scale);
    f->SetTracking(tracking);
    f->SetColor(color);
}

CGuiText::CGuiText(int _id) {
    id = _id;
    bStatic = true;
    bVisible = true;
    bEnabled = true;
    rect.Set(0, 0, 0, 0);
}

void CGuiText::SetFont(hgeFont* font) {
    m_pFont = font;
    fTracking = font ? font->GetTracking() : 0.0f;
}

void CGuiText::SetAlign(int flags) {
    m_nAlign = flags;
    // The offset depends on the width, so SetWidth calls this again. A width of 200 gives 200 for
    // right, 100 for centre and 0 for left; right wins if both flags are set.
    float w = rect.x2 - rect.x1;
    if (flags & ALIGN_RIGHT)
        m_fTextDx = w;
    else if (flags & ALIGN_CENTER)
        m_fTextDx = w / 2;
    else
        m_fTextDx = 0;
}

void CGuiText::SetText(const char* format, ...) {
    if (!format) return;
    va_list args;
    va_start(args, format);
    GuiFormatV(m_szText, sizeof(m_szText), format, args);
    va_end(args);
    OnTextChanged();
}

void CGuiText::SetWidth(float w) {
    rect.Set(rect.x1, rect.y1, rect.x1 + w, rect.y2);
    SetAlign(m_nAlign);
}

void CGuiText::SetHeight(float h) {
    rect.Set(rect.x1, rect.y1, rect.x2, rect.y1 + h);
    SetAlign(m_nAlign);
}

// The width stays the same, so the text offset, which is relative to the left edge, remains valid.
void CGuiText::SetPos(float x, float y) {
    float w = rect.x2 - rect.x1, h = rect.y2 - rect.y1;
    rect.Set(x, y, x + w, y + h);
}

void CGuiText::SetColor(DWORD c) {
    color = c;
    m_dwDrawColor = GuiMulColor(color, m_dwTint);
}

void CGuiText::SetTint(DWORD tint) {
    m_dwTint = tint;
    // Going through SetColor renews the draw colour, which would otherwise keep the old tint.
    SetColor(color);
}

float CGuiText::GetTextWidth(const char* text) const {
    if (!m_pFont || !text) return 0;
    // Measured as it is drawn: the tracking counts too, so a text that fits
    // the measure also fits on the screen.
    FontState state(m_pFont, fSpacing, fScale, fTracking);
    return m_pFont->GetStringWidth(text);
}

void CGuiText::Render() {
    if (!m_pFont || !m_szText[0]) return;
    DWORD c = m_dwDrawColor;
    // An alpha of 200 with factor 0.5 is drawn as 100. A negative factor counts as 0, and 1 or
    // more changes nothing.
    if (fAlphaFactor < 1.0f) {
        float a = float(GuiAlpha(c)) * (fAlphaFactor < 0 ? 0 : fAlphaFactor);
        c = GuiWithAlpha(c, DWORD(a));
    }
    FontState state(m_pFont, fSpacing, fScale, fTracking);
    m_pFont->SetColor(c);
    // The mask 0x0F removes the box flag before the font sees the alignment: 18, box and centre,
    // becomes 2. Boxed text does not use the two text offsets.
    if (m_nAlign & ALIGN_BOX)
        m_pFont->RenderLines(rect.x1, rect.y1, rect.x2 - rect.x1, rect.y2 - rect.y1, m_nAlign & 0x0F,
                             m_Wrapped.Lines(*m_pFont, m_szText, rect.x2 - rect.x1));
    else
        m_pFont->Render(rect.x1 + m_fTextDx, rect.y1 + fTextDy, m_nAlign & 0x0F, m_szText);
}
