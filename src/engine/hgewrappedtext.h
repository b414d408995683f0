// hgeWrappedText: the lines of one text broken to fit a box, kept by
// whoever draws that text frame after frame (a label, a button, a scene
// text), so the text is broken again only when it changes: another text,
// box width, font, or font scale, proportion or tracking. Owned by the
// drawing object; it keeps no pointer beyond comparing the font.
#pragma once

#include <string>
#include <vector>

class hgeFont;

class hgeWrappedText {
public:
    // The lines of text for a box w wide, with the font's measures as set now.
    const std::vector<std::string>& Lines(const hgeFont& font, const char* text, float w);
    // How often the lines were broken (for the tests).
    int Wraps() const { return m_nWraps; }

private:
    std::string m_Text;
    float m_fWidth = 0, m_fScale = 0, m_fTracking = 0;
    const hgeFont* m_pFont = nullptr;
    std::vector<std::string> m_Lines;
    int m_nWraps = 0;
};
