/*
 * Takes the pressed state from the group's selection at each draw.
 */
#include "gui/GuiAnimStackTabButton.h"

void CGuiAnimStackTabButton::Render() {
    bPressed = pGroup && pGroup->GetSelectedIndex() == nIndex;
    CGuiAnimStackButton::Render();
}
