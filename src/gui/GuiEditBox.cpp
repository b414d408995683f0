/*
 * Edits one line of text in place, with m_nCaret as the byte index where the next character goes.
 * Focus opens and closes an editing session, KeyClick changes the text and the caret together, and
 * Update and Render handle the blinking caret. Each accepted character is first tried in a copy,
 * so a refused one leaves the text and caret as they were.
 */
#include "gui/GuiEditBox.h"

#include <cstring>

#include "gui/GuiListener.h"
#include "gui/GuiUtil.h"

namespace {
enum { KEY_BACKSPACE = 8, KEY_ENTER = 13, KEY_ESCAPE = 27, KEY_DELETE = 46 };
}

CGuiEditBox::CGuiEditBox(int _id, hgeFont* font, float w, float h) : CGuiText(_id) {
    bStatic = false;
    bVisible = true;
    bEnabled = true;
    rect.Set(0, 0, w, h);
    SetFont(font);
}

void CGuiEditBox::Notify(int code) {
    if (pListener) pListener->OnEvent(id, code);
}

bool CGuiEditBox::MouseLButton(bool bDown) {
    if (bDown && bEnabled && gui) gui->SetFocus(id);
    return false;
}

void CGuiEditBox::Focus(bool bFocused) {
    bool was = m_bEditing;
    // Cleared only when a session begins, so IsChanged still answers for the last session after
    // the focus has gone.
    if (bFocused && !was) m_bChanged = false;
    m_bEditing = bFocused;
    if (m_bEditing) {
        // The caret starts visible with a full blink period ahead of it, also when the focus is
        // given again.
        m_bCaretVisible = true;
        m_fBlink = 0;
    }
    // Reports only a real change of state, so repeated focus calls send no extra events.
    if (was != m_bEditing) Notify(GUI_EVENT_RELEASE);
}

void CGuiEditBox::Update(float dt) {
    if (!m_bEditing || !bEnabled) return;
    m_fBlink += dt;
    if (m_fBlink >= fBlinkPeriod) {
        m_bCaretVisible = !m_bCaretVisible;
        m_fBlink = 0;
    }
}

bool CGuiEditBox::KeyClick(int key, int chr) {
    int len = int(strlen(m_szText));
    // The buffer copies below use the caret as a length, so it must not lie beyond the text.
    if (m_nCaret > len) m_nCaret = len;
    switch (key) {
    case KEY_ENTER:
        if (gui) gui->SetFocus(0); // ends editing, which reports (id, 1)
        else Focus(false);
        return false;
    case KEY_ESCAPE:
        return false;
    case KEY_BACKSPACE:
    case KEY_DELETE:
        if (key == KEY_BACKSPACE && m_nCaret > 0) {
            // The count takes in the terminating zero. In "abcd" with the caret at 2, three bytes
            // move down one place, giving "acd" and caret 1.
            memmove(m_szText + m_nCaret - 1, m_szText + m_nCaret, size_t(len - m_nCaret + 1));
            m_nCaret--;
            m_bChanged = true;
        } else if (key == KEY_DELETE && m_nCaret < len) {
            // Here the caret stays: "abcd" with the caret at 2 moves "d" and the zero down, giving
            // "abd".
            memmove(m_szText + m_nCaret, m_szText + m_nCaret + 1, size_t(len - m_nCaret));
            m_bChanged = true;
        }
        if (m_bChanged) Notify(GUI_EVENT_PRESS);
        return false;
    default:
        break;
    }
    // Only printable characters go in: control characters and the caret
    // glyph (0x80) would draw as marks that are not letters.
    unsigned c = unsigned(chr) & 0xFF;
    // The mask brings a negative chr into byte range, so -64 is tested and stored as 192.
    if (chr == 0 || c < 32 || c == 0x7F || c == 0x80) return false;
    // Past this test the length is at most 254, so the terminator written below lands at index 255
    // at the furthest.
    if (len >= kMaxLength) return false;
    char next[kTextSize];
    memcpy(next, m_szText, size_t(m_nCaret));
    next[m_nCaret] = char(c);
    memcpy(next + m_nCaret + 1, m_szText + m_nCaret, size_t(len - m_nCaret));
    next[len + 1] = 0;
    // The width is measured with the new character in its place, and a text exactly as wide as the
    // box is refused too.
    if (GetTextWidth(next) >= rect.x2 - rect.x1) return false;
    memcpy(m_szText, next, sizeof(m_szText));
    m_nCaret++;
    m_bChanged = true;
    Notify(GUI_EVENT_PRESS);
    return false;
}

void CGuiEditBox::OnTextChanged() { m_nCaret = int(strlen(m_szText)); }

void CGuiEditBox::SetCaret(int p) {
    int len = int(strlen(m_szText));
    m_nCaret = (p >= 0 && p <= len) ? p : len;
}

float CGuiEditBox::GetCaretX() const {
    char before[kTextSize];
    int n = m_nCaret;
    int len = int(strlen(m_szText));
    if (n > len) n = len;
    memcpy(before, m_szText, size_t(n));
    before[n] = 0;
    float w = GetTextWidth(before);
    float x = rect.x1 + m_fTextDx;
    // With the caret at the end of a text 40 pixels wide, it is drawn at x when right-aligned, at
    // x + 20 when centred and at x + 40 when left-aligned.
    if (m_nAlign & ALIGN_RIGHT) return x;
    if (m_nAlign & ALIGN_CENTER) return x + w / 2;
    return x + w;
}

void CGuiEditBox::Render() {
    CGuiText::Render();
    if (!bEnabled || !m_bEditing || !m_bCaretVisible || !m_pFont) return;
    FontState state(m_pFont, fSpacing, fScale, fTracking);
    // The caret has its own colour but takes its alpha from the control.
    m_pFont->SetColor(GuiWithAlpha(dwCaretColor, GuiAlpha(color)));
    m_pFont->Render(GetCaretX(), rect.y1, 0, m_szCaret);
}
