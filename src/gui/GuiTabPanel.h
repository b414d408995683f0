// CGuiTabPanel: a window with its own event map and a radio group of pages
// (the tree designer's tabs): its update and render drive the window's own
// controls first, then the selected page. It owns its pages through the
// group. Owned by the screen or window that made it.
#pragma once

#include "gui/EventMap.h"
#include "gui/GuiRadioGroup.h"
#include "gui/Window.h"

class CGuiTabPanel : public CWindow {
public:
    CGuiTabPanel() = default;
    ~CGuiTabPanel() override { m_Group.Clear(); }

    bool Update(float dt) override;
    void Render() override;

    // Deletes every page.
    void ClearTabs() { m_Group.Clear(); }

    CGuiRadioGroup& Group() { return m_Group; }
    CEventMap<CGuiTabPanel>& Events() { return m_Events; }

    int nValue = -1; // for the owner's use

protected:
    CEventMap<CGuiTabPanel> m_Events{this};
    CGuiRadioGroup m_Group;
};
