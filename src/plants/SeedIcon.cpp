/*
 * Builds a seed picture by choosing an atlas cell, a squash and a colour shift from random numbers
 * seeded with the gene hash. Build tries to write a recoloured copy into a texture of its own and
 * otherwise points the sprite straight at the atlas. m_bOwnsTexture records which case holds, and
 * so whether the destructor frees the texture.
 */
#include "plants/SeedIcon.h"

#include <algorithm>

#include "app/Globals.h"
#include "hgecolor.h"
#include "hgeresource.h"
#include "hgesprite.h"

CSeedIcon::CSeedIcon(uint32_t hash, int zone)
    : m_pSprite(std::make_unique<hgeSprite>(0, 0.0f, 0.0f, float(kSize), float(kSize)))
{
    m_pSprite->SetHotSpot(kSize / 2.0f, kSize / 2.0f);
    Build(hash, zone);
}

CSeedIcon::~CSeedIcon()
{
    if (m_bOwnsTexture && hge) hge->Texture_Free(m_pSprite->GetTexture());
}

void CSeedIcon::Build(uint32_t hash, int zone)
{
    // This reseeds the engine's shared generator, so random draws made after Build also follow
    // from the hash. Adding or reordering draws below changes the look of existing seeds.
    hge->Random_Seed(static_cast<int>(hash));
    const float s = hge->Random_Float(0.85f, 1.0f);
    m_fScaleX = m_fScaleY = 1.0f;
    if (hge->Random_Float(0.0f, 1.0f) < 0.5f) m_fScaleX = s;
    else m_fScaleY = s;
    // Zone 3 picks from cells 26 to 38, the third row. A zone outside 1 to 7 may get any of the 91
    // cells.
    if (zone >= 1 && zone <= 7) m_nCell = hge->Random_Int(0, kColumns - 1) + kColumns * (zone - 1);
    else m_nCell = hge->Random_Int(0, kCells - 1);
    const int cx = kSize * (m_nCell % kColumns), cy = kSize * (m_nCell / kColumns);

    HTEXTURE atlas = g_pResources ? g_pResources->GetTexture("texSeeds") : 0;
    // A rebuild reuses the icon's own texture instead of creating a second one.
    HTEXTURE target = m_bOwnsTexture ? m_pSprite->GetTexture() : hge->Texture_Create(kSize, kSize);
    DWORD* src = atlas ? hge->Texture_Lock(atlas, true, cx, cy, kSize, kSize) : nullptr;
    DWORD* dst = target ? hge->Texture_Lock(target, false, 0, 0, kSize, kSize) : nullptr;
    if (src && dst) {
        // Drawn once per icon, so all pixels shift by the same amounts.
        const float dh = hge->Random_Float(-0.1f, 0.1f);
        const float ds = hge->Random_Float(-0.1f, 0.1f);
        const float dv = hge->Random_Float(-0.1f, 0.1f);
        // Rows are stepped by the real texture width, which can be larger than the 32 pixels
        // copied.
        const int srcPitch = hge->Texture_GetWidth(atlas);
        const int dstPitch = hge->Texture_GetWidth(target);
        for (int row = 0; row < kSize; ++row) {
            for (int col = 0; col < kSize; ++col) {
                hgeColorHSV c(src[row * srcPitch + col]);
                // Hue is circular and wraps, so 0.95 + 0.1 becomes 0.05, while saturation and
                // value stop at their ends.
                c.h += dh;
                if (c.h > 1.0f) c.h -= 1.0f;
                if (c.h < 0.0f) c.h += 1.0f;
                c.s = std::clamp(c.s + ds, 0.0f, 1.0f);
                c.v = std::clamp(c.v + dv, 0.0f, 1.0f);
                dst[row * dstPitch + col] = c.GetHWColor();
            }
        }
        hge->Texture_Unlock(atlas);
        hge->Texture_Unlock(target);
        m_pSprite->SetTexture(target);
        m_pSprite->SetTextureRect(0.0f, 0.0f, float(kSize), float(kSize));
        m_bOwnsTexture = 1;
        return;
    }
    // Fallback when either lock failed: release the one that succeeded, drop the target and show
    // the atlas cell without a colour shift. The flag must be cleared because the atlas is not the
    // icon's to free.
    if (src) hge->Texture_Unlock(atlas);
    if (dst) hge->Texture_Unlock(target);
    if (target) hge->Texture_Free(target);
    m_bOwnsTexture = 0;
    m_pSprite->SetTexture(atlas);
    m_pSprite->SetTextureRect(float(cx), float(cy), float(kSize), float(kSize));
}

void CSeedIcon::Render(float x, float y, float scale)
{
    m_pSprite->RenderEx(x, y, 0.0f, scale * m_fScaleX, scale * m_fScaleY);
}
