/*
 * Keeps plant pictures in a grid on one render target and hands them out as sprites over its
 * texture. Add reserves the next free cell, builds a sprite for it and calls Draw, which grows a
 * temporary plant and paints it there. An entry's position in m_Entries is also its cell number,
 * and Restore relies on this to repaint everything after making a new target.
 */
#include "plants/PlantThumbnails.h"

#include <algorithm>

#include "app/Globals.h"
#include "hgesprite.h"
#include "plants/DNATable.h"
#include "plants/Plant.h"

CPlantThumbnail::CPlantThumbnail() = default;
CPlantThumbnail::~CPlantThumbnail() = default;

CPlantThumbnails::CPlantThumbnails(float cellWidth, float cellHeight)
    : m_nCellW(static_cast<int>(cellWidth)), m_nCellH(static_cast<int>(cellHeight))
{
    // Whole cells only: 56 pixels give 512 / 56 = 9 columns, and 9 x 9 = 81 pictures. A cell size
    // of 0 makes the limit 0, so Add returns before it divides by m_nColumns.
    m_nColumns = m_nCellW > 0 ? kTargetSize / m_nCellW : 0;
    m_nRows = m_nCellH > 0 ? kTargetSize / m_nCellH : 0;
    m_nLimit = m_nColumns * m_nRows;
    // The game manager may be made before the engine runs (tests): then the
    // cache has no target until Restore.
    if (hge) {
        m_hTarget = hge->Target_Create(kTargetSize, kTargetSize, false);
        m_hTexture = hge->Target_GetTexture(m_hTarget);
    }
}

CPlantThumbnails::~CPlantThumbnails()
{
    m_Entries.clear();
    if (m_hTarget && hge) hge->Target_Free(m_hTarget);
}

void CPlantThumbnails::SetOwner(int key)
{
    // This destroys the sprites, so pointers obtained from Find must not be used after a change of
    // key. The next Add starts again at cell 0.
    if (key != m_nOwner) m_Entries.clear();
    m_nOwner = key;
}

hgeSprite* CPlantThumbnails::Find(int index, int width, int height) const
{
    for (const auto& e : m_Entries)
        if (e->index == index && (width == 0 || e->width == width) && (height == 0 || e->height == height))
            return e->sprite.get();
    return nullptr;
}

// The background is kept as a bare pointer and drawn again by Restore, so it must outlive the
// entry.
void CPlantThumbnails::Add(int index, hgeSprite* background, int width, int height)
{
    if (index < 0 || GetCount() >= m_nLimit) return;
    if (background && width == 0 && height == 0) {
        width = static_cast<int>(background->GetWidth());
        height = static_cast<int>(background->GetHeight());
    }
    if (Find(index, width, height)) return;
    auto e = std::make_unique<CPlantThumbnail>();
    e->width = (width != 0 && width < m_nCellW) ? width : m_nCellW;
    e->height = (height != 0 && height < m_nCellH) ? height : m_nCellH;
    e->index = index;
    e->background = background;
    // The count before the push is the new entry's cell. With 9 columns of 56 pixels, cell 10 is
    // column 1, row 1, at (56, 56).
    const int cell = GetCount();
    const float x = static_cast<float>(m_nCellW * (cell % m_nColumns));
    const float y = static_cast<float>(m_nCellH * (cell / m_nColumns));
    e->sprite = std::make_unique<hgeSprite>(m_hTexture, x, y, static_cast<float>(e->width), static_cast<float>(e->height));
    e->sprite->SetHotSpot(static_cast<float>(e->width) / 2.0f, static_cast<float>(e->height) / 2.0f);
    e->sprite->SetColor(0xFFFFFFFF);
    Draw(*e, cell);
    m_Entries.push_back(std::move(e));
}

void CPlantThumbnails::Restore()
{
    if (!hge) return;
    if (m_hTarget) hge->Target_Free(m_hTarget);
    m_hTarget = hge->Target_Create(kTargetSize, kTargetSize, false);
    m_hTexture = hge->Target_GetTexture(m_hTarget);
    for (size_t i = 0; i < m_Entries.size(); ++i) Draw(*m_Entries[i], static_cast<int>(i));
}

void CPlantThumbnails::Draw(CPlantThumbnail& entry, int cell)
{
    float x, y, w, h;
    // The sprite's texture rectangle doubles as the drawing area on the target, so the position
    // need not be worked out again from the cell number.
    entry.sprite->GetTextureRect(&x, &y, &w, &h);
    (void)cell;
    // Done before the early return so that the sprite does not keep the handle of a target that
    // Restore has freed.
    entry.sprite->SetTexture(m_hTexture);
    // Without a target there is nothing to draw into: a target of 0 would be
    // the frame itself.
    if (!hge || !m_hTarget || !m_hTexture) return;

    CPlant plant;
    plant.SetDNAIndex(entry.index);
    // Seeding with the record's hash makes a repaint after Restore show the same plant.
    if (const CDNARecord* r = plant.GetRecord()) plant.Generate(static_cast<int>(r->hash), false);
    plant.SetTint(DWORD(0), 1.0f, false);
    plant.RefreshColors();

    const float a = std::max(0.0f, w - 2.0f * m_fMarginX);
    const float b = std::max(0.0f, h - 2.0f * m_fMarginY);
    // The width gets 30 units of padding on each side and the height 30 in total. In a 56 x 56
    // area, P = 200 and Q = 100 give a scale of 56 / 200 = 0.28.
    const float P = (plant.GetMaxX() - plant.GetMinX()) + 60.0f;
    const float Q = plant.GetHeight() + 30.0f;
    // The cell's clipping keeps what reaches past it out of its neighbours.
    const float k = Scale(a, b, P, Q);

    if (!hge->Gfx_BeginScene(m_hTarget)) return;
    hge->Gfx_SetClipping(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h));
    if (entry.background) {
        entry.background->Render(x, y);
    } else {
        // Without a background an opaque black quad covers the whole cell, margins included.
        hgeQuad q{};
        const float x2 = x + w, y2 = y + h;
        const float xs[4] = {x, x2, x2, x}, ys[4] = {y, y, y2, y2};
        for (int i = 0; i < 4; ++i) {
            q.v[i].x = xs[i];
            q.v[i].y = ys[i];
            q.v[i].z = 0.5f;
            q.v[i].col = 0xFF000000;
        }
        q.tex = 0;
        q.blend = BLEND_DEFAULT;
        hge->Gfx_RenderQuad(&q);
    }
    // The x offset puts the middle of the padded width at the centre of the inner area. For a
    // plant from -40 to 100, P is 200 and the middle is 30, so the origin moves left by 30 x k.
    // The y value puts the origin on the lower margin.
    if (plant.GetRoot())
        plant.Render(x + m_fMarginX + a / 2.0f + (30.0f - plant.GetMinX() - P / 2.0f) * k, y + b + m_fMarginY, k);
    // Called without arguments, this restores clipping to the full target, so the cell's limits do
    // not affect later drawing.
    hge->Gfx_SetClipping();
    hge->Gfx_EndScene();
}
