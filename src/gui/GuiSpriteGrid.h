// CGuiSpriteGrid: a grid of up to 30 picture cells from which the player
// picks one (the tree designer's leaf shapes, flowers and patterns). Each
// cell (CGuiSpriteCell) draws a frame and a picture fitted into it, tinted
// from the owner's colour sources. The selection goes into an integer of the
// owner; the listener hears (id, 0) on every press and (id, 4) when the
// selected cell changes. Owned by its window's container; it owns its back
// and frame sprites, the pictures, overlay, selection sprite and sound are
// resources.
#pragma once

#include "hgecolor.h"
#include "hgegui.h"
#include "hgesprite.h"

class IGuiListener;
class CSound;

// One framed picture; a plain record shared by the grid and the cell button.
struct CGuiSpriteCell {
    hgeSprite* picture = nullptr; // not owned
    hgeSprite* frame = nullptr;   // not owned; its size is the cell's size
    DWORD colour = 0xFFFFFFFF;    // all four corners of the picture
    DWORD topColour = 0;          // when not 0, the picture's two top corners
    float marginX = 0, marginY = 0;
    float frameCx = 0, frameCy = 0;
    float pictureCx = 0, pictureCy = 0;
    float scale = 1.0f;

    void SetPicture(hgeSprite* s);
    void SetFrame(hgeSprite* s);
    void Render(float x, float y);

private:
    void Fit();
};

class CGuiSpriteGrid : public hgeGUIObject {
public:
    static constexpr int kMaxCells = 30;

    CGuiSpriteGrid(int id, int rows, int columns, float cellW, float cellH, const hgeSprite* back,
                   hgeSprite* overlay, hgeSprite* selection, float marginX, float marginY, float spacing);
    ~CGuiSpriteGrid() override;
    CGuiSpriteGrid(const CGuiSpriteGrid&) = delete;
    CGuiSpriteGrid& operator=(const CGuiSpriteGrid&) = delete;

    void Render() override;
    // Refresh.
    void Reset() override { Refresh(); }
    bool MouseMove(float x, float y) override;
    bool MouseLButton(bool bDown) override;

    // index 0 .. capacity - 1 fills that cell; -1 the next free one (unless
    // full); any other index no cell. The colour sources are stored always.
    void SetCell(hgeSprite* picture, int value, int index, const hgeColorHSV* colour, const hgeColorHSV* top);
    void ClearCells();
    // The cells' colours from the sources; the selection from the bound integer.
    void Refresh();
    // An index outside the filled cells becomes -1.
    void Select(int index);

    int GetCapacity() const { return m_nCapacity; }
    int GetCount() const { return m_nCount; }
    int GetSelected() const { return m_nSelected; }
    // The cell the selection sprite is drawn on: the bound integer's (the
    // owner's current choice, which a click on an empty cell leaves as it
    // was), or the selected index without one; -1 for none.
    int GetMarkedCell() const { return pBoundIndex ? *pBoundIndex : m_nSelected; }
    int GetCellUnderMouse() const { return m_nOver; }
    int GetCellValue(int i) const { return (i >= 0 && i < kMaxCells) ? m_Values[i] : -1; }
    const CGuiSpriteCell& GetCell(int i) const { return m_Cells[(i >= 0 && i < kMaxCells) ? i : 0]; }

    int* pBoundIndex = nullptr;
    IGuiListener* pListener = nullptr;
    CSound* pSelectSound = nullptr;
    DWORD dwBackColor = 0xFFFFFFFF;

private:
    CGuiSpriteCell m_Cells[kMaxCells];
    int m_Values[kMaxCells];
    int m_nOver = -1;
    CGuiSpriteCell m_Template;
    int m_nColumns, m_nRows, m_nCapacity, m_nCount = 0;
    hgeSprite* m_pOverlay;
    hgeSprite* m_pSelection;
    hgeSprite* m_pBack;
    hgeSprite* m_pFrame;
    bool m_bBackEmpty = false; // made without a back sprite: nothing to draw
    float m_fCellH, m_fCellW, m_fSpacingX, m_fSpacingY;
    int m_nSelected = -1;
    const hgeColorHSV* m_pColour = nullptr;
    const hgeColorHSV* m_pTopColour = nullptr;
};
