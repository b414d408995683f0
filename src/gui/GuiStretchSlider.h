// CGuiStretchSlider: a slider that draws a picture stretching from a fixed
// initial position to the head, to the left (turned by pi) or to the right,
// more opaque the farther the head is from the initial position; an
// optional initial-position sprite marks the start. Owned by its window's
// container; its sprite copies are its own, the marker sprite is not.
#pragma once

#include "gui/GuiSlider.h"

class CGuiStretchSlider : public CGuiSlider {
public:
    CGuiStretchSlider(int id, const hgeSprite* back, const hgeSprite* head, const hgeSprite* stretch,
                      float headSpacing, float stretchInitPos, const hgeSprite* stretchPic);
    ~CGuiStretchSlider() override;

    void Render() override;
    void SetValue(float v) override;
    // Stores the range and the largest distance from the initial position to either end.
    void SetRange(float min, float max) override;

    // The sprite (not copied) gets its hot spot at its centre, rounded down.
    void SetInitPosSprite(hgeSprite* sprite);
    void SetAlphaRange(float low, float high) {
        fAlphaLow = low;
        fAlphaHigh = high;
        StretchUpdate();
    }

    const hgeSprite* GetStretchPic() const { return m_pPic; }
    float GetPicAngle() const { return m_fPicAngle; }
    float GetLargestDistance() const { return m_fLargest; }

    float fAlphaLow = 0.5f, fAlphaHigh = 1.0f;
    DWORD dwPicColor = 0xFFFFFFFF;
    DWORD dwInitPosColor = 0xFFFFFFFF;

protected:
    void StretchUpdate();
    void ComputeLargest();

    float m_fStretchTx = 0, m_fStretchTy = 0, m_fStretchTw = 0, m_fStretchTh = 0;
    float m_fPicTx = 0, m_fPicTy = 0, m_fPicTw = 0, m_fPicTh = 0;
    hgeSprite* m_pPic = nullptr;
    hgeSprite* m_pInitPos = nullptr;
    float m_fPicAngle = 0;
    float m_fLargest = 0;
};
