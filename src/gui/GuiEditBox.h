// CGuiEditBox: a one-line text input (control type 4). A click gives it the
// focus and starts editing; Enter (or the focus moving away) ends it. Typed
// characters (code page 1251, as the engine's Input_GetChar gives them) are
// inserted at the caret while the text stays below 255 characters and
// narrower than the box; Backspace removes the character before the caret.
// Setting the text puts the caret at its end, so typing and Backspace work
// at the end. A caret blinks after the text while editing. Its listener
// hears (id, 0) after every edit and (id, 1) when editing begins or ends.
// Owned by its window's container.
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
    float fBlinkPeriod = 0.5f;

private:
    void Notify(int code);

    bool m_bChanged = false;
    bool m_bEditing = false;
    int m_nCaret = 0;
    char m_szCaret[2] = {char(0x80), 0};
    bool m_bCaretVisible = true;
    float m_fBlink = 0;
};
