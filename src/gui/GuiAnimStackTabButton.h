// The stacked swatch of a tab: pressed while its radio group selects its index.
#pragma once

#include "gui/GuiAnimStackButton.h"

class CGuiAnimStackTabButton : public CGuiAnimStackButton {
public:
    using CGuiAnimStackButton::CGuiAnimStackButton;
    void Render() override;

    const IRadioSelection* pGroup = nullptr;
    int nIndex = -1;
};
