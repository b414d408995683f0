// The colour swatch of a tab: pressed while its radio group selects its index.
#pragma once

#include "gui/GuiAnimButton.h"

class CGuiAnimTabButton : public CGuiAnimButton {
public:
    using CGuiAnimButton::CGuiAnimButton;
    void Update(float dt) override;

    const IRadioSelection* pGroup = nullptr;
    int nIndex = -1;
};
