// CGuiSpriteCellButton: one framed picture button of the tree designer whose
// picture follows an index of the designer (the current choice) through a
// sprite list or an item list, with a glow that fades in while it is the
// selected tab of its radio group. Owned by its window's container; the
// sprites, lists, index and colour sources are the designer's.
#pragma once

#include <vector>

#include "gui/GuiControl.h"
#include "gui/GuiSpriteGrid.h"

struct SSpriteListEntry {
    int value = 0;
    hgeSprite* sprite = nullptr;
};

class CGuiSpriteCellButton : public CGuiControl {
public:
    // spriteList holds listCount entries; itemList, when set, is used instead.
    CGuiSpriteCellButton(int id, hgeSprite* frame, hgeSprite* frameOverlay, hgeSprite* glow, float marginX,
                         float marginY, const SSpriteListEntry* spriteList, int listCount, const int* index,
                         const std::vector<SSpriteListEntry>* itemList);

    void Render() override;
    void Update(float dt) override;
    void Reset() override;

    // The picture the index selects now (null when the lists have none).
    hgeSprite* ChosenPicture() const;
    const CGuiSpriteCell& GetCell() const { return m_Cell; }
    float GetGlowFade() const { return m_fGlow; }

    hgeSprite* pMarker = nullptr;
    float fMarkerOffset = 0;
    const hgeColorHSV* pColour = nullptr;
    const hgeColorHSV* pTopColour = nullptr;
    const IRadioSelection* pGroup = nullptr;
    int nIndex = -1;

private:
    CGuiSpriteCell m_Cell;
    hgeSprite* m_pOverlay;
    hgeSprite* m_pGlow;
    float m_fGlow = 0;
    const SSpriteListEntry* m_pList;
    int m_nListCount;
    const int* m_pIndex;
    const std::vector<SSpriteListEntry>* m_pItems;
};
