/*
 * Keeps rows in a linked chain and shows a slice of them that starts at m_nTop. MouseMove works
 * out the row under the mouse and stores it in m_nRowOver, which a later MouseLButton relies on
 * because it gets no position. Clicks and hovering both change the selection through Select, the
 * one place that reports a change. Finding a row by index walks the chain from its head.
 */
#include "gui/GuiListBox.h"

#include <cmath>

#include "app/Sound.h"
#include "gui/GuiListener.h"

CGuiListBox::CGuiListBox(int _id) {
    id = _id;
    bStatic = false;
    bVisible = true;
    bEnabled = true;
    rect.Set(0, 0, 0, 0);
}

CGuiListBox::~CGuiListBox() { Clear(); }

void CGuiListBox::Clear() {
    CGuiListItem* item = m_pFirst;
    while (item) {
        CGuiListItem* next = item->next;
        delete item;
        item = next;
    }
    m_pFirst = nullptr;
    m_nCount = 0;
    m_nTop = 0;
    // The selection is 0 although the list is empty: a refill that selects
    // its first row reports no change.
    m_nSelected = 0;
    m_nRowOver = -1;
}

int CGuiListBox::AddItem(CGuiListItem* item) {
    if (!item) return -1;
    item->next = nullptr;
    if (!m_pFirst) {
        m_pFirst = item;
    } else {
        CGuiListItem* last = m_pFirst;
        while (last->next) last = last->next;
        last->next = item;
    }
    // The count before the increment is the new item's index.
    return m_nCount++;
}

CGuiListItem* CGuiListBox::GetItem(int index) const {
    if (index < 0 || index >= m_nCount) return nullptr;
    CGuiListItem* item = m_pFirst;
    for (int i = 0; item && i < index; ++i) item = item->next;
    return item;
}

void CGuiListBox::SetRows(int n) {
    m_nRows = n;
    rect.Set(rect.x1, rect.y1, rect.x2, rect.y1 + float(n) * m_fItemHeight);
}

void CGuiListBox::Select(int index) {
    // An index past the end leaves the current selection alone, whereas one below -1 clears it.
    if (index >= m_nCount) return;
    if (index < -1) index = -1;
    int previous = m_nSelected;
    m_nSelected = index;
    // The hook runs on every accepted call, even for the same index. It runs before the
    // comparison, so a selection it alters is the one compared.
    OnSelectionChanged(previous);
    if (m_nSelected != previous && pListener) pListener->OnEvent(id, GUI_EVENT_RELEASE);
}

bool CGuiListBox::MouseMove(float x, float y) {
    if (m_nCount == 0) return false;
    m_fMouseX = x;
    m_fMouseY = y;
    // Whole-pixel rows: with height 20, top 3 and y 45 the row is 45 / 20 + 3 = 5. The floor of 1
    // keeps the division valid.
    int h = int(m_fItemHeight);
    if (h < 1) h = 1;
    // Above the box (the mouse held and dragged out of it) is no row at all.
    int row = y < 0 ? -1 : int(y) / h + m_nTop;
    if (row >= m_nCount) row = -1;
    m_nRowOver = row;
    // In hover mode a position off the rows passes -1 and so clears the selection.
    if (nHoverMode == 1) Select(row);
    return true;
}

void CGuiListBox::MouseOver(bool bOver) {
    if (!bOver && nHoverMode == 1) Select(-1);
}

bool CGuiListBox::MouseLButton(bool bDown) {
    if (!bDown) return false;
    if (m_nRowOver >= 0) {
        if (nHoverMode == 0) Select(m_nRowOver);
        if (pPressSound) pPressSound->Play();
    }
    // A press below the last row selects nothing and plays no sound, but is still reported.
    if (pListener) pListener->OnEvent(id, GUI_EVENT_PRESS);
    return true;
}

bool CGuiListBox::MouseWheel(int notches) {
    m_nTop -= notches;
    if (m_nTop > m_nCount - m_nRows) m_nTop = m_nCount - m_nRows;
    // This test must come second: 3 items in 5 rows give a top of -2 above, which is brought back
    // to 0 here.
    if (m_nTop < 0) m_nTop = 0;
    return true;
}

int CGuiListBox::VisibleRows() const {
    // Only whole rows count: a box 95 high with rows of 20 shows 4.
    int fit = int(std::floor((rect.y2 - rect.y1) / m_fItemHeight));
    return m_nRows < fit ? m_nRows : fit;
}

bool CGuiListBox::SelectionVisible() const {
    // After Clear the selection is 0 with no items, and the test against the count is what makes
    // the answer false.
    return m_nSelected >= m_nTop && m_nSelected < m_nCount && m_nSelected < m_nTop + VisibleRows();
}

void CGuiListBox::Render() {
    OnRenderBack();
    if (m_pFirst) {
        CGuiListItem* item = m_pFirst;
        for (int i = 0; item && i < m_nTop; ++i) item = item->next;
        int n = VisibleRows();
        for (int i = 0; item && i < n; ++i, item = item->next)
            item->Render(rect.x1, rect.y1 + float(i) * m_fItemHeight, m_nTop + i == m_nSelected);
    }
    OnRenderFront();
}
