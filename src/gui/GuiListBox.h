// CGuiListBox: a scrolling list of rows made of items that draw themselves
// (CGuiListItem, owned by the list in a singly linked chain). It shows
// `rows` rows from a top index, keeps one selected index (-1 for none) and
// selects on a click (hover mode 0) or while hovering (mode 1); the wheel
// scrolls it. Its listener hears (id, 0) on every press and (id, 1) when the
// selection changes. Owned by its window's container.
#pragma once

#include <cstdint>

#include "hgegui.h"

class IGuiListener;
class CSound;

class CGuiListItem {
public:
    virtual ~CGuiListItem() = default;
    virtual void Render(float x, float y, bool selected) = 0;

    uint32_t value = 0;           // the owner's value
    CGuiListItem* next = nullptr; // the next item of the list
};

class CGuiListBox : public hgeGUIObject {
public:
    // Not static, visible, enabled; empty rectangle.
    explicit CGuiListBox(int id);
    ~CGuiListBox() override;
    CGuiListBox(const CGuiListBox&) = delete;
    CGuiListBox& operator=(const CGuiListBox&) = delete;

    void Render() override;
    void MouseOver(bool bOver) override;
    bool MouseMove(float x, float y) override;
    bool MouseLButton(bool bDown) override;
    bool MouseWheel(int notches) override;

    // Deletes every item; count, top index and selected index become 0 (no
    // event), so a later Select (-1) reports a change.
    virtual void Clear();
    // The owners' way to select (the text list box also moves its bar at once).
    virtual void SelectItem(int index) { Select(index); }
    virtual void OnSelectionChanged(int previous) { (void)previous; }
    virtual void OnRenderFront() {}
    virtual void OnRenderBack() {}

    // Appends the item (the list owns it from then on); answers its index.
    int AddItem(CGuiListItem* item);
    // Null for an index outside 0 .. count - 1.
    CGuiListItem* GetItem(int index) const;
    // rows = n; the rectangle's height becomes n x item height.
    void SetRows(int n);
    // Ignored for index >= count; -1 or below means no selection.
    void Select(int index);
    // At least 1 (a smaller height could not be divided by).
    void SetItemHeight(float h) { m_fItemHeight = h < 1.0f ? 1.0f : h; }

    int GetCount() const { return m_nCount; }
    int GetSelected() const { return m_nSelected; }
    int GetTop() const { return m_nTop; }
    int GetRows() const { return m_nRows; }
    int GetRowUnderMouse() const { return m_nRowOver; }
    float GetItemHeight() const { return m_fItemHeight; }
    // The rows drawn: rows, or fewer when the rectangle is lower.
    int VisibleRows() const;
    // Whether the selected row is one of the rows shown now.
    bool SelectionVisible() const;

    IGuiListener* pListener = nullptr;
    int nHoverMode = 0; // 0: a click selects; 1: the row under the mouse is selected
    CSound* pOverSound = nullptr;
    CSound* pPressSound = nullptr;

protected:
    CGuiListItem* m_pFirst = nullptr;
    float m_fMouseX = 0, m_fMouseY = 0;
    float m_fItemHeight = 1.0f;
    int m_nRows = 1;
    int m_nCount = 0;
    int m_nTop = 0;
    int m_nSelected = -1;
    int m_nRowOver = -1;
};
