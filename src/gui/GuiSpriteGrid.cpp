/*
 * Lays out picture cells row by row and turns the mouse position into a picked cell. The owner
 * fills the cells through SetCell, which also stores the colour sources; Refresh copies the
 * colours into the cells and takes the selection from the bound integer, so a changed colour shows
 * only after a Refresh. MouseMove records the cell under the mouse, and a press hands it to
 * Select, which writes the bound integer and informs the listener. Cells start as copies of one
 * template that carries the shared frame and margins.
 */
#include "gui/GuiSpriteGrid.h"

#include <algorithm>

#include <cmath>

#include "app/Sound.h"
#include "gui/GuiListener.h"

// Keeps the old scale while a sprite is missing or the picture has no size, which also avoids a
// division by zero. A frame 64 wide with margin 4 and a picture 112 wide give sx = 56 / 112 = 0.5.
void CGuiSpriteCell::Fit() {
    if (!picture || !frame || picture->GetWidth() <= 0 || picture->GetHeight() <= 0) return;
    float sx = (frame->GetWidth() - 2 * marginX) / picture->GetWidth();
    float sy = (frame->GetHeight() - 2 * marginY) / picture->GetHeight();
    // A picture is shrunk to fit, never enlarged; each picture anew.
    scale = std::min({1.0f, sx, sy});
}

void CGuiSpriteCell::SetPicture(hgeSprite* s) {
    picture = s;
    pictureCx = s ? s->GetWidth() / 2 : 0.0f;
    pictureCy = s ? s->GetHeight() / 2 : 0.0f;
    Fit();
}

void CGuiSpriteCell::SetFrame(hgeSprite* s) {
    frame = s;
    frameCx = s ? s->GetWidth() / 2 : 0.0f;
    frameCy = s ? s->GetHeight() / 2 : 0.0f;
    Fit();
}

void CGuiSpriteCell::Render(float x, float y) {
    if (frame) frame->Render(x, y);
    if (!picture) return;
    float hx, hy;
    // The picture is not owned and may be drawn elsewhere, so its hot spot and four corner colours
    // are saved here and put back after drawing.
    picture->GetHotSpot(&hx, &hy);
    DWORD saved[4];
    for (int i = 0; i < 4; ++i) saved[i] = picture->GetColor(i);
    // With the hot spot at the picture's centre, RenderEx scales around that point, which is
    // placed on the frame's centre.
    picture->SetHotSpot(pictureCx, pictureCy);
    picture->SetColor(colour);
    if (topColour != 0) {
        picture->SetColor(topColour, 0);
        picture->SetColor(topColour, 1);
    }
    picture->RenderEx(x + frameCx, y + frameCy, 0, scale, scale);
    picture->SetHotSpot(hx, hy);
    for (int i = 0; i < 4; ++i) picture->SetColor(saved[i], i);
}

CGuiSpriteGrid::CGuiSpriteGrid(int _id, int rows, int columns, float cellW, float cellH, const hgeSprite* back,
                               hgeSprite* overlay, hgeSprite* selection, float marginX, float marginY, float spacing)
    : m_nColumns(columns > 0 ? columns : 1), m_nRows(rows > 0 ? rows : 1), m_pOverlay(overlay),
      m_pSelection(selection), m_fCellH(cellH), m_fCellW(cellW), m_fSpacingX(spacing), m_fSpacingY(spacing) {
    id = _id;
    bStatic = false;
    bVisible = true;
    bEnabled = true;
    // The cell arrays have a fixed size, so 5 rows of 8 columns give 30 cells, not 40.
    m_nCapacity = m_nRows * m_nColumns;
    if (m_nCapacity > kMaxCells) m_nCapacity = kMaxCells;
    // An untextured sprite with zero alpha: it supplies the cell size for centring and scaling and
    // shows nothing itself.
    m_pFrame = new hgeSprite(0, 0, 0, cellW, cellH);
    m_pFrame->SetColor(0x00FFFFFF);
    m_Template.marginX = marginX;
    m_Template.marginY = marginY;
    m_Template.SetFrame(m_pFrame);
    // The whole array is set, not only the capacity, because GetCell and GetCellValue accept an
    // index up to kMaxCells - 1.
    for (int i = 0; i < kMaxCells; ++i) {
        m_Cells[i] = m_Template;
        m_Values[i] = -1;
    }
    if (back) {
        // A private copy, so the tint set in Render does not reach the caller's sprite.
        m_pBack = new hgeSprite(*back);
    } else {
        // Spacing counts only between cells here: 3 columns of 40 with spacing 5 make 130. The
        // control's rectangle below adds one after each cell, 135, to match the steps MouseMove
        // divides by.
        float w = float(m_nColumns - 1) * spacing + float(m_nColumns) * cellW;
        float h = float(m_nRows - 1) * spacing + float(m_nRows) * cellH;
        m_pBack = new hgeSprite(0, 0, 0, w, h);
        m_bBackEmpty = true;
    }
    rect.Set(0, 0, float(m_nColumns) * (cellW + spacing), float(m_nRows) * (cellH + spacing));
}

CGuiSpriteGrid::~CGuiSpriteGrid() {
    delete m_pBack;
    delete m_pFrame;
}

void CGuiSpriteGrid::SetCell(hgeSprite* picture, int value, int index, const hgeColorHSV* colour,
                             const hgeColorHSV* top) {
    // -2 stands for no cell. Only appending with -1 raises m_nCount, the limit Select checks.
    int cell = -2;
    if (index >= 0 && index < m_nCapacity) cell = index;
    else if (index == -1 && m_nCount < m_nCapacity) cell = m_nCount++;
    if (cell >= 0) {
        m_Cells[cell].SetPicture(picture);
        m_Values[cell] = value;
    }
    m_pColour = colour;
    m_pTopColour = top;
}

// Copying the template drops the pictures but keeps frame and margins. The selection and the bound
// integer are left as they are.
void CGuiSpriteGrid::ClearCells() {
    for (int i = 0; i < m_nCapacity; ++i) {
        m_Cells[i] = m_Template;
        m_Values[i] = -1;
    }
    m_nCount = 0;
}

void CGuiSpriteGrid::Refresh() {
    for (int i = 0; i < m_nCapacity; ++i) {
        if (!m_Cells[i].picture) continue;
        if (m_pColour) m_Cells[i].colour = m_pColour->GetHWColor();
        if (m_pTopColour) m_Cells[i].topColour = m_pTopColour->GetHWColor();
    }
    // Taken over without a range check, sound or event, unlike Select.
    m_nSelected = pBoundIndex ? *pBoundIndex : -1;
}

bool CGuiSpriteGrid::MouseMove(float x, float y) {
    float stepX = m_fCellW + m_fSpacingX, stepY = m_fCellH + m_fSpacingY;
    // Outside the grid (the mouse held and dragged away), or cells of no
    // size, there is no cell under the mouse.
    if (stepX <= 0 || stepY <= 0 || x < 0 || y < 0) {
        m_nOver = -1;
        return false;
    }
    // The position is relative to the grid's corner. With steps of 45 and 4 columns, (100, 50) is
    // column 2, row 1, so cell 6. The gap after a cell counts as part of it, and an unfilled cell
    // can be recorded too.
    int col = int(std::floor(x / stepX)), row = int(std::floor(y / stepY));
    m_nOver = (col < m_nColumns && row < m_nRows) ? row * m_nColumns + col : -1;
    return false;
}

bool CGuiSpriteGrid::MouseLButton(bool bDown) {
    if (bDown) {
        // Select runs first, so the listener hears of a changed cell before the press. The press
        // is reported even when no cell is under the mouse.
        Select(m_nOver);
        if (pListener) pListener->OnEvent(id, GUI_EVENT_PRESS);
    }
    return bDown;
}

void CGuiSpriteGrid::Select(int index) {
    if (index >= m_nCount || index < 0) index = -1;
    // Choosing the same cell again ends here, with no sound and no cell event. A change to -1
    // still reaches the listener, but leaves the bound integer alone.
    if (index == m_nSelected) return;
    m_nSelected = index;
    if (pBoundIndex && index >= 0) *pBoundIndex = index;
    if (pSelectSound && index >= 0) pSelectSound->Play();
    if (pListener) pListener->OnEvent(id, GUI_EVENT_CELL);
}

void CGuiSpriteGrid::Render() {
    if (m_pBack && !m_bBackEmpty) {
        m_pBack->SetColor(dwBackColor);
        m_pBack->Render(rect.x1, rect.y1);
    }
    float x = rect.x1, y = rect.y1;
    int selectedCell = GetMarkedCell();
    float selX = 0, selY = 0;
    bool selShown = false;
    for (int i = 0; i < m_nCapacity; ++i) {
        m_Cells[i].Render(x, y);
        if (i == selectedCell) {
            selX = x;
            selY = y;
            selShown = true;
        }
        // The row ends after its last column: with 4 columns, i = 3 gives 4 % 4 = 0, and x returns
        // to the left edge.
        if ((i + 1) % m_nColumns == 0) {
            x = rect.x1;
            y += m_fCellH + m_fSpacingY;
        } else {
            x += m_fCellW + m_fSpacingX;
        }
    }
    // Drawn after all cells so that no neighbour covers it. A marked index outside the capacity
    // was never met in the loop, so nothing is drawn for it.
    if (m_pSelection && selShown) m_pSelection->Render(selX, selY);
    if (m_pOverlay) m_pOverlay->Render(rect.x1, rect.y1);
}
