/*
 * Caches one wrapped text and wraps again only when an input to the line breaking has changed.
 */
#include "hgewrappedtext.h"

#include "hgefont.h"

const std::vector<std::string>& hgeWrappedText::Lines(const hgeFont& font, const char* text, float w)
{
    if (!text)
        text = "";
    const float scale = font.GetScale() * font.GetProportion(), tracking = font.GetTracking();
    if (m_nWraps == 0 || m_pFont != &font || m_fWidth != w || m_fScale != scale || m_fTracking != tracking ||
        m_Text != text) {
        m_Lines = font.WrapLines(text, w);
        m_Text = text;
        m_pFont = &font;
        m_fWidth = w;
        m_fScale = scale;
        m_fTracking = tracking;
        ++m_nWraps;
    }
    // The reference lasts as long as this object, but a later call can replace the lines.
    return m_Lines;
}
