/*
 * Passes each frame to the base window, then to the radio group, so the group draws on top; Update
 * answers false whatever the base returns.
 */
#include "gui/GuiTabPanel.h"

bool CGuiTabPanel::Update(float dt) {
    CWindow::Update(dt);
    m_Group.Update(dt);
    return false;
}

void CGuiTabPanel::Render() {
    CWindow::Render();
    m_Group.Render();
}
