/*
 * Draws a framed cell whose picture is picked by an index that the owner keeps, with an overlay
 * and a glow on top. Render reads the index, the colours and the group's selection anew on each
 * draw, so the owner changes the variables and need not notify the button. Update then fades the
 * glow by the pressed state that Render stored.
 */
#include "gui/GuiSpriteCellButton.h"

#include "gui/GuiUtil.h"

CGuiSpriteCellButton::CGuiSpriteCellButton(int _id, hgeSprite* frame, hgeSprite* frameOverlay, hgeSprite* glow,
                                           float marginX, float marginY, const SSpriteListEntry* spriteList,
                                           int listCount, const int* index,
                                           const std::vector<SSpriteListEntry>* itemList)
    : CGuiControl(_id), m_pOverlay(frameOverlay), m_pGlow(glow), m_pList(spriteList),
      m_nListCount(spriteList ? listCount : 0), m_pIndex(index), m_pItems(itemList) {
    m_Cell.marginX = marginX;
    m_Cell.marginY = marginY;
    m_Cell.SetFrame(frame);
    rect.Set(0, 0, frame ? frame->GetWidth() : 0.0f, frame ? frame->GetHeight() : 0.0f);
}

hgeSprite* CGuiSpriteCellButton::ChosenPicture() const {
    int v = m_pIndex ? *m_pIndex : 0;
    // The index comes from plant records, so it is kept inside the list.
    if (m_pItems) {
        // An item list takes precedence over the fixed array, even when it is empty.
        if (m_pItems->empty()) return nullptr;
        size_t i = v > 0 ? size_t(v) : 0;
        if (i >= m_pItems->size()) i = m_pItems->size() - 1;
        return (*m_pItems)[i].sprite;
    }
    if (!m_pList || m_nListCount <= 0) return nullptr;
    if (v < 0) v = 0;
    // In a list of 5, index 9 shows entry 4 and index -3 shows entry 0.
    if (v >= m_nListCount) v = m_nListCount - 1;
    return m_pList[v].sprite;
}

void CGuiSpriteCellButton::Render() {
    hgeSprite* pic = ChosenPicture();
    // The cell is given a picture only when the choice has changed.
    if (pic != m_Cell.picture) m_Cell.SetPicture(pic);
    if (pColour) m_Cell.colour = pColour->GetHWColor();
    if (pTopColour) m_Cell.topColour = pTopColour->GetHWColor();
    bPressed = pGroup && pGroup->GetSelectedIndex() == nIndex;
    if (pMarker) pMarker->Render(rect.x1 + m_Cell.frameCx, rect.y1 + (m_Cell.frame ? m_Cell.frame->GetHeight() : 0) + fMarkerOffset);
    m_Cell.Render(rect.x1, rect.y1);
    if (m_pOverlay) m_pOverlay->Render(rect.x1, rect.y1);
    if (m_pGlow && m_fGlow > 0) {
        // The glow sprite came from the caller, so its colour is put back after the draw; its own
        // alpha is replaced by the control's alpha times the glow.
        DWORD c = m_pGlow->GetColor();
        m_pGlow->SetColor(GuiWithAlpha(c, DWORD(float(GuiAlpha(color)) * m_fGlow)));
        m_pGlow->Render(rect.x1, rect.y1);
        m_pGlow->SetColor(c);
    }
}

void CGuiSpriteCellButton::Update(float dt) {
    if (!bEnabled) return;
    // A full fade takes 0.1 seconds: a step of 0.016 adds 0.16, so the seventh reaches 1. A
    // disabled button keeps its current glow.
    m_fGlow += (bPressed ? 10.0f : -10.0f) * dt;
    if (m_fGlow < 0) m_fGlow = 0;
    if (m_fGlow > 1) m_fGlow = 1;
}

void CGuiSpriteCellButton::Reset() {
    CGuiControl::Reset();
    m_fGlow = 0;
}
