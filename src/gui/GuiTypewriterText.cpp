/*
 * Reveals a text inside its own buffer: a terminator stands at the reveal index, and the character
 * it overwrote is held until the next step puts it back.
 */
#include "gui/GuiTypewriterText.h"

#include <cstring>

CGuiTypewriterText::CGuiTypewriterText(int _id) : CGuiText(_id) { bEnabled = false; }

void CGuiTypewriterText::Cut(int index) {
    m_nIndex = index;
    m_cHeld = m_szText[index];
    m_szText[index] = 0;
    m_bCut = true;
}

void CGuiTypewriterText::PutBack() {
    if (m_bCut) m_szText[m_nIndex] = m_cHeld;
    m_bCut = false;
}

void CGuiTypewriterText::OnTextChanged() {
    // The new text replaces whatever was held: nothing of the old reveal may
    // be put back into it.
    m_bCut = false;
    m_fTimer = 0;
    bEnabled = false;
    m_nLength = int(strlen(m_szText));
    if (m_nLength > 0) Cut(0);
    else m_nIndex = 0;
}

void CGuiTypewriterText::Restart() {
    // The held character must return first, or strlen would measure only the part revealed so far.
    PutBack();
    bEnabled = true;
    m_nLength = int(strlen(m_szText));
    m_fTimer = m_nLength > 0 ? fInterval : 0.0f;
    m_nIndex = 0;
    if (m_nLength > 0) Cut(0);
}

void CGuiTypewriterText::Update(float dt) {
    if (!bEnabled || m_fTimer == 0) return;
    m_fTimer -= dt;
    if (m_fTimer >= 0) return;
    PutBack();
    m_nIndex++;
    if (m_nIndex >= m_nLength) {
        m_fTimer = 0;
        return;
    }
    Cut(m_nIndex);
    // Zero marks a stopped timer, so an interval of 0 becomes a tiny positive one.
    m_fTimer = fInterval > 0 ? fInterval : 1e-6f;
}
