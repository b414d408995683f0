/*
 * Takes the pressed state from the group's selection before each fade step.
 */
#include "gui/GuiAnimTabButton.h"

void CGuiAnimTabButton::Update(float dt) {
    bPressed = pGroup && pGroup->GetSelectedIndex() == nIndex;
    CGuiAnimButton::Update(dt);
}
