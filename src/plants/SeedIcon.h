// CSeedIcon: the 32 x 32 picture of a plant's seed for the seed bar, the seed
// information, the level start window and the encyclopedia. It is cut from
// the seed atlas "texSeeds" (13 seeds of 32 x 32 a row, one row per zone) and
// given a small colour shift and squash of its own, all drawn from the
// engine's generator seeded with the plant's gene hash: the same plant always
// gets the same seed.
//
// Whoever makes an icon deletes it; the icon owns its sprite and, when it
// made one, its own 32 x 32 texture.
#pragma once

#include <cstdint>
#include <memory>

#include "hge.h"

class hgeSprite;

class CSeedIcon {
public:
    static constexpr int kSize = 32;
    static constexpr int kColumns = 13;
    static constexpr int kCells = 91;

    CSeedIcon(uint32_t hash, int zone);
    ~CSeedIcon();
    CSeedIcon(const CSeedIcon&) = delete;
    CSeedIcon& operator=(const CSeedIcon&) = delete;

    void Build(uint32_t hash, int zone);
    // Drawn centred on (x, y), scaled by scale times the icon's own squash.
    void Render(float x, float y, float scale = 1.0f);
    hgeSprite* GetSprite() const { return m_pSprite.get(); }

    bool OwnsTexture() const { return m_bOwnsTexture != 0; }
    int GetCell() const { return m_nCell; }
    float GetScaleX() const { return m_fScaleX; }
    float GetScaleY() const { return m_fScaleY; }

private:
    uint8_t m_bOwnsTexture = 0;
    std::unique_ptr<hgeSprite> m_pSprite;
    float m_fScaleX = 1.0f, m_fScaleY = 1.0f;
    int m_nCell = 0;
};
