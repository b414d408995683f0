// The colour of a swatch: a sprite copy whose corners take the caller's HSV
// colours. Mode 0 flat base colour; 1 horizontal gradient base -/+ second;
// 2 vertical gradient base + k x third (top) to base (bottom), k being the
// multiplier's value or 2.
#pragma once

#include "hgecolor.h"
#include "hgesprite.h"

class CColorAnimSprite {
public:
    explicit CColorAnimSprite(const hgeSprite* sprite);
    ~CColorAnimSprite();
    CColorAnimSprite(const CColorAnimSprite&) = delete;
    CColorAnimSprite& operator=(const CColorAnimSprite&) = delete;

    void SetSources(const hgeColorHSV* base, const hgeColorHSV* second, const hgeColorHSV* third);
    void Apply();
    void Render(float x, float y);
    hgeSprite* GetSprite() const { return m_pSprite; }

    int nMode = 0;
    const int* pMultiplier = nullptr; // caller's, may be null

private:
    const hgeColorHSV* m_pBase = nullptr;
    const hgeColorHSV* m_pSecond = nullptr;
    const hgeColorHSV* m_pThird = nullptr;
    hgeSprite* m_pSprite = nullptr;
};
