// CGuiTypewriterText: a label (control type 3) that reveals its text one
// character at a time, at most one character an update and one every
// interval (0.01 s). A text set with SetText stays hidden until Restart (or
// the window's Reset on Enter) starts the reveal. Owned by its window's container.
#pragma once

#include "gui/GuiText.h"

class CGuiTypewriterText : public CGuiText {
public:
    // Not enabled: not revealing.
    explicit CGuiTypewriterText(int id);

    void Update(float dt) override;
    void Reset() override { Restart(); }
    // Hides the new text and stops a reveal that was running.
    void OnTextChanged() override;

    // Starts the reveal from the first character.
    void Restart();
    // The reveal has shown the whole text.
    bool IsDone() override { return m_fTimer == 0 && !m_bCut; }

    float fInterval = 0.01f;

    int GetRevealIndex() const { return m_nIndex; }

private:
    void Cut(int index);
    void PutBack();

    char m_cHeld = 0;
    int m_nIndex = 0;
    int m_nLength = 0;
    float m_fTimer = 0;
    bool m_bCut = false; // the held character is missing from the text
};
