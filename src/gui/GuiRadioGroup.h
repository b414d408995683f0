// CGuiRadioGroup: up to 20 page windows of which exactly one is shown and
// active; the tab buttons read its selected index. It owns its pages. A
// plain part embedded in its owner (the tab panel).
#pragma once

#include "gui/GuiControl.h"

class CWindow;

class CGuiRadioGroup : public IRadioSelection {
public:
    static constexpr int kMaxPages = 20;

    CGuiRadioGroup() = default;
    ~CGuiRadioGroup() { Clear(); }
    CGuiRadioGroup(const CGuiRadioGroup&) = delete;
    CGuiRadioGroup& operator=(const CGuiRadioGroup&) = delete;

    // Forgets the pages without deleting them: no selection, none counted.
    void Init();
    // Stores the page (owned from then on); a page beyond the 20th is not
    // taken and the group deletes it at once. The first page is selected.
    void Add(CWindow* page);
    // For 0 <= i < count: every page hidden and inactive at once, then page
    // i shown and active; a changed selection tells page i's owner (-1, 1).
    void Select(int i);
    // Deletes every page; count 0, none selected.
    void Clear();
    void Render();
    bool Update(float dt);

    int GetSelectedIndex() const override { return m_nSelected; }
    int GetCount() const { return m_nCount; }
    CWindow* GetPage(int i) const { return (i >= 0 && i < m_nCount) ? m_Pages[i] : nullptr; }
    CWindow* GetSelectedPage() const { return GetPage(m_nSelected); }

private:
    CWindow* m_Pages[kMaxPages] = {};
    int m_nSelected = -1;
    int m_nCount = 0;
};
