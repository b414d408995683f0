/*
 * Passes growth and drawing on to one owned plant, and does nothing while it holds none.
 */
#include "gui/GuiPlantPreview.h"

#include "plants/Plant.h"

CGuiPlantPreview::CGuiPlantPreview(int _id)
{
    id = _id;
    bVisible = true;
    bEnabled = true;
}

// Defined here because unique_ptr needs the complete CPlant type to delete it.
CGuiPlantPreview::~CGuiPlantPreview() = default;

void CGuiPlantPreview::SetPlant(CPlant* plant)
{
    m_pPlant.reset(plant);
}

void CGuiPlantPreview::SetGroundSprite(hgeSprite* sprite)
{
    if (m_pPlant) m_pPlant->SetShadowSprite(sprite);
}

void CGuiPlantPreview::Update(float dt)
{
    if (m_pPlant) m_pPlant->Grow(growSpeed * dt);
}

void CGuiPlantPreview::Render()
{
    if (m_pPlant) m_pPlant->Render(rect.x1, rect.y1, scale);
}
