// CGuiTextButton: a button that is only a text (control type 14): drawn in
// the text colour, or the over colour while the mouse is over it, at its
// place or into its rectangle with wrapping. Its sprite is never drawn (the
// factory takes its size from it). Otherwise a CGuiControl: it fires on
// press by default and reports (id, 0), (id, 2), (id, 3). Owned by its
// window's container.
#pragma once

#include "gui/GuiControl.h"
#include "hgefont.h"
#include "hgewrappedtext.h"

class CGuiTextButton : public CGuiControl {
public:
    static constexpr size_t kTextSize = 64; // at most 63 characters
    enum { ALIGN_LEFT = 0, ALIGN_RIGHT = 1, ALIGN_CENTER = 2 };

    // Rectangle (x, y, x + w, y + h); with no width and no sprite the width
    // follows the text. The font and sprite are not owned.
    CGuiTextButton(int id, float x, float y, float w, float h, float textDx, float textDy, hgeFont* font,
                   const hgeSprite* sprite);

    void Render() override;

    // Copies at most 63 characters; left alignment puts the text at the left
    // edge, centred at the middle, right alignment at the right edge.
    void SetText(const char* text, int align);
    const char* GetText() const { return m_szText; }
    int GetAlign() const { return m_nAlign; }
    hgeFont* GetFont() const { return m_pFont; }
    const hgeSprite* GetSprite() const { return m_pSprite; }

    // The colour the text is drawn in now (alpha included).
    DWORD CurrentTextColor() const;

    float fSpacing = 1.0f;
    float fTextDx = 0, fTextDy = 0;
    DWORD dwTextColor = 0xFF000000;
    DWORD dwOverTextColor = 0xFF000000;
    bool bBoxed = false;

private:
    hgeFont* m_pFont;
    const hgeSprite* m_pSprite;
    char m_szText[kTextSize] = {};
    hgeWrappedText m_Wrapped; // the lines of a boxed text
    int m_nAlign = ALIGN_LEFT;
    bool m_bWidthFromText = false; // made with no width and no sprite
};
