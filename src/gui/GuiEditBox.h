// CGuiEditBox: a one-line text input (control type 4). A click gives it the
// focus and starts editing; Enter (or the focus moving away) ends it. Typed
// characters (code page 1251, as the engine's Input_GetChar gives them) are
// appended while the text stays below 255 characters and narrower than the
// box; Backspace removes the last one. A caret blinks after the text while
// editing. A suggested text (SetSuggested) shows marked and is replaced by
// the first character typed, or cleared by Backspace or Delete. Its listener hears (id, 0) after every edit and (id, 1) when
// editing begins or ends. Owned by its window's container.
#pragma once

#include "gui/GuiText.h"

class IGuiListener;

class CGuiEditBox : public CGuiText {
public:
    static constexpr int kMaxLength = 255;

    // Not static, visible, enabled; rectangle (0, 0, w, h).
    CGuiEditBox(int id, hgeFont* font, float w, float h);

    bool MouseLButton(bool bDown) override;
    void Focus(bool bFocused) override;
    void Update(float dt) override;
    bool KeyClick(int key, int chr) override;
    void Render() override;
    void OnTextChanged() override;

    // The present text is a suggestion: the next edit replaces it whole.
    // Setting the text again ends the suggestion.
    void SetSuggested(bool on) { m_bSuggested = on && m_szText[0]; }
    bool IsSuggested() const { return m_bSuggested; }

    // p when 0 <= p <= the text's length, else the length.
    void SetCaret(int p);
    int GetCaret() const { return m_nCaret; }
    bool IsEditing() const { return m_bEditing; }
    bool IsChanged() const { return m_bChanged; }
    bool IsCaretVisible() const { return m_bCaretVisible; }
    // Where the caret is drawn (x), relative to nothing: screen coordinates.
    float GetCaretX() const;

    IGuiListener* pListener = nullptr;
    DWORD dwCaretColor = 0xFFBE6235;
    DWORD dwSuggestColor = 0x5A6FBF8A; // the mark behind a suggested text
    float fBlinkPeriod = 0.5f;

private:
    void Notify(int code);

    bool m_bChanged = false;
    bool m_bSuggested = false;
    bool m_bEditing = false;
    int m_nCaret = 0;
    char m_szCaret[2] = {char(0x80), 0};
    bool m_bCaretVisible = true;
    float m_fBlink = 0;
};
