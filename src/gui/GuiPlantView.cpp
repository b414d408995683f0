/*
 * Keeps one CPlant for the view's whole life and regenerates it from a copied record whenever
 * SetPlant gets one. SetPlant then derives the scale and horizontal offset from the plant's
 * extents, and Render and the aura both use them. The fit reads the control's rectangle, so the
 * rectangle has to be set before SetPlant, or FitPlant called again after it changes.
 */
#include "gui/GuiPlantView.h"

#include <algorithm>
#include <cmath>

#include "hgesprite.h"
#include "records/DNARecord.h"
#include "plants/Plant.h"
#include "plants/PlantSettings.h"

namespace {
// Shared by all views; a view that already has an aura keeps it when the maker changes.
CGuiPlantView::AuraMaker g_AuraMaker = nullptr;
}

void CGuiPlantView::SetAuraMaker(AuraMaker maker)
{
    g_AuraMaker = maker;
}

CGuiPlantView::CGuiPlantView(int _id, hgeSprite* ground, hgeSprite* emptyView, hgeSprite* pot)
    : CGuiControl(_id), m_pPlant(std::make_unique<CPlant>(&m_Pot)), m_pEmpty(emptyView), m_pPotSprite(pot)
{
    bEnabled = false;
    m_pPlant->SetShadowSprite(ground);
}

// Members are destroyed in reverse order of declaration, so the aura goes before the plant and pot
// whose pointers its maker was given.
CGuiPlantView::~CGuiPlantView() = default;

void CGuiPlantView::SetPlant(const CDNARecord* record, bool withMagic)
{
    if (!record) {
        bEnabled = false;
        m_bShowsPlant = false;
        SetMagic(false, true);
        return;
    }
    m_bShowsPlant = true;
    bEnabled = true;
    m_pRecord = std::make_unique<CDNARecord>(*record);
    m_pPlant->SetGrowTimes(g_PlantSettings.quick);
    m_pPlant->SetDNARecord(m_pRecord.get());
    m_pPlant->Generate(static_cast<int>(record->hash), true);
    // A tint set for the previous plant must not carry over to the new one.
    m_Tint[0] = m_Tint[1] = m_Tint[2] = m_Tint[3] = 0.0f;
    ApplyTint();
    // Must come before SetMagic, which places the aura with the scale and offset computed here.
    FitPlant();
    SetMagic(withMagic && record->magicZone != 0, false);
}

void CGuiPlantView::SetMagic(bool on, bool atOnce)
{
    if (!on) {
        if (m_pAura) m_pAura->Stop(atOnce);
        return;
    }
    if (!m_pAura && g_AuraMaker) m_pAura.reset(g_AuraMaker(&m_Pot, m_pPlant.get()));
    if (!m_pAura) return;
    m_pAura->Place(rect.x1 + m_fOffsetX, rect.y2, m_fScale);
    m_pAura->Start();
    // Runs the aura 8 seconds ahead (200 steps of 0.04), so it is already developed when first
    // drawn.
    for (int i = 0; i < 200; ++i) m_pAura->Update(0.04f);
}

void CGuiPlantView::ResetGrowth()
{
    m_pPlant->ResetGrowth(0.0f);
}

void CGuiPlantView::SetColors(float r, float g, float b, float a)
{
    m_Tint[0] = r;
    m_Tint[1] = g;
    m_Tint[2] = b;
    m_Tint[3] = a;
    ApplyTint();
}

void CGuiPlantView::ApplyTint()
{
    m_pPlant->SetTint(m_Tint, static_cast<float>(GETA(color)) / 255.0f, false);
    m_pPlant->RefreshColors();
}

void CGuiPlantView::SetColor(DWORD col)
{
    color = col;
    m_Pot.color = col;
    ApplyTint();
}

void CGuiPlantView::FitPlant()
{
    const float w = rect.x2 - rect.x1, h = rect.y2 - rect.y1;
    const float left = m_pPlant->GetMinX(), right = m_pPlant->GetMaxX();
    // Never enlarges. In a 200 x 300 control, a plant 370 high reaching from -50 to 90 gives 300 /
    // 400 = 0.75 and 200 / 200 = 1, so 0.75 wins.
    const float s = std::min({1.0f, h / (m_pPlant->GetHeight() + 30.0f), w / (right - left + 60.0f)});
    SetScale(s);
}

void CGuiPlantView::SetScale(float s)
{
    m_fScale = s;
    const float w = rect.x2 - rect.x1;
    const float left = m_pPlant->GetMinX(), right = m_pPlant->GetMaxX();
    // Centres the plant with a margin of 30 on each side before scaling. With the same numbers the
    // offset is 25 + 80 * 0.75 = 85, which leaves 47.5 free on both sides.
    m_fOffsetX = std::trunc((w - (right - left + 60.0f) * s) / 2.0f + (30.0f - left) * s);
}

void CGuiPlantView::Render()
{
    if (!m_bShowsPlant) {
        if (m_pEmpty) {
            m_pEmpty->SetColor(color);
            const float cx = std::floor((rect.x1 + rect.x2) / 2.0f), cy = std::floor((rect.y1 + rect.y2) / 2.0f);
            float hx, hy;
            m_pEmpty->GetHotSpot(&hx, &hy);
            // Render subtracts the hot spot, so adding it here makes the centring independent of
            // it.
            m_pEmpty->Render(cx - std::floor(m_pEmpty->GetWidth() / 2.0f) + hx,
                             cy - std::floor(m_pEmpty->GetHeight() / 2.0f) + hy);
        }
        return;
    }
    const float x = rect.x1 + m_fOffsetX, y = rect.y2;
    m_Pot.x = x;
    m_Pot.y = y;
    if (m_pAura) {
        m_pAura->Place(x, y, m_fScale);
        m_pAura->RenderBack();
    }
    if (m_pPotSprite) {
        m_pPotSprite->SetColor(color);
        m_pPotSprite->Render(x, y);
    }
    m_pPlant->Render(x, y, m_fScale);
    if (m_pAura) m_pAura->RenderFront();
}

void CGuiPlantView::Update(float dt)
{
    if (m_pAura) m_pAura->Update(dt);
    m_pPlant->Grow(dt * m_fGrowSpeed);
}
