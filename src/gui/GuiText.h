// CGuiText: a text label (control type 2). It draws up to 255 characters
// with a resource font (not owned) at its place or, with align flag 16, into
// its rectangle with line wrapping, in the control colour multiplied by the
// tint from window.ini. The text is drawn as it stands, never as a format.
// Owned by its window's container.
//
// Align flags: 1 right, 2 centre, 4 bottom, 8 middle (vertical placement in
// a box), 16 draw into the rectangle with wrapping.
#pragma once

#include "hgefont.h"
#include "hgegui.h"
#include "hgewrappedtext.h"

class CGuiText : public hgeGUIObject {
public:
    static constexpr size_t kTextSize = 256; // at most 255 characters
    enum { ALIGN_RIGHT = 1, ALIGN_CENTER = 2, ALIGN_BOTTOM = 4, ALIGN_MIDDLE = 8, ALIGN_BOX = 16 };

    // Static, visible, enabled, empty rectangle, no font, empty text.
    explicit CGuiText(int id);

    void Render() override;
    void SetColor(DWORD c) override;

    // Moves the rectangle, keeping its size.
    virtual void SetPos(float x, float y);
    // Called after every SetText.
    virtual void OnTextChanged() {}

    // The font's tracking becomes the control's.
    void SetFont(hgeFont* font);
    void SetAlign(int flags);
    // Formats into the 255-character text; a null format changes nothing.
    void SetText(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void SetWidth(float w);
    void SetHeight(float h);
    void SetTint(DWORD tint);
    // The width of a text with the control's font, scale, spacing and tracking.
    float GetTextWidth(const char* text) const;

    hgeFont* GetFont() const { return m_pFont; }
    const char* GetText() const { return m_szText; }
    int GetAlign() const { return m_nAlign; }
    DWORD GetTint() const { return m_dwTint; }
    DWORD GetDrawColor() const { return m_dwDrawColor; }
    float GetTextOffsetX() const { return m_fTextDx; }

    float fTextDy = 0;      // y offset of the text; only owners change it
    float fSpacing = 1.0f;  // the font's line spacing while drawing
    float fTracking = 0;    // letter spacing while drawing
    float fScale = 1.0f;    // the font's scale while drawing
    float fAlphaFactor = 1.0f; // below 1 scales the drawn alpha

protected:
    // Sets the font's spacing, scale and tracking to the control's and puts
    // them back when it goes out of scope.
    struct FontState {
        FontState(hgeFont* font, float spacing, float scale, float tracking);
        ~FontState();
        hgeFont* f;
        float spacing, scale, tracking;
        DWORD color;
    };

    hgeFont* m_pFont = nullptr;
    char m_szText[kTextSize] = {};
    hgeWrappedText m_Wrapped; // the lines of a boxed text
    float m_fTextDx = 0;
    int m_nAlign = 0;
    DWORD m_dwTint = 0xFFFFFFFF;
    DWORD m_dwDrawColor = 0xFFFFFFFF;
};
