// CSceneText: a scene node that draws a text with a kit font (not owned),
// plain at its position or wrapped into a box (the texts of the intro
// slides). The owner sets the font, box, alignment and line spacing and
// fills the text with SetText. The text is drawn as it stands.
#pragma once

#include "hgefont.h"
#include "hgewrappedtext.h"
#include "scene/SceneNode.h"

class CSceneText : public CSceneNode {
public:
    static constexpr int kMaxText = 255;

    explicit CSceneText(int nodeId = 0) : CSceneNode(nodeId) {}

    // printf-style into the text field; a longer result is cut at 255
    // characters. A null format leaves the text as it was.
    void SetText(const char* format, ...) __attribute__((format(printf, 2, 3)));
    const char* GetText() const { return m_szText; }

    // With a font: boxed into box width x box height (0 counts as 800 and
    // 600), else at (x, y); with the node's colour, hscale and alignment.
    void Render() override;
    // (x, y, box width, box height).
    void GetRect(float* outX, float* outY, float* outW, float* outH) override;

    int align = HGETEXT_LEFT;   // the kit font's alignment flags
    float boxWidth = 0, boxHeight = 0;
    float lineSpacing = 0;      // 0 = keep the font's
    bool boxed = false;
    hgeFont* font = nullptr;    // not owned

private:
    char m_szText[kMaxText + 1] = {};
    hgeWrappedText m_Wrapped; // the lines of a boxed text
};
