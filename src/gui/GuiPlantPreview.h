// CGuiPlantPreview: a control that draws a plant its owner made and grows
// (the tree designer's preview), at the control's top-left corner with a
// scale. It owns the plant it is given.
#pragma once

#include <memory>

#include "hgegui.h"

class CPlant;
class hgeSprite;

class CGuiPlantPreview : public hgeGUIObject {
public:
    explicit CGuiPlantPreview(int id);
    ~CGuiPlantPreview() override;

    // Takes the plant (null: none); the previous one is deleted.
    void SetPlant(CPlant* plant);
    CPlant* GetPlant() const { return m_pPlant.get(); }
    // The plant's ground sprite; nothing without a plant.
    void SetGroundSprite(hgeSprite* sprite);

    void Update(float dt) override;
    void Render() override;

    float growSpeed = 1.0f;
    float scale = 1.0f;

private:
    std::unique_ptr<CPlant> m_pPlant;
};
