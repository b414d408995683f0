// CGuiPulsePicture: a picture (control type 1) whose alpha and offset follow
// a sine wave: the alpha factor swings between a low and a high value and
// the picture sways by its amplitudes, once a period. The owner sets the
// period, the alpha range and the amplitudes. Owned by its window's container.
#pragma once

#include "gui/GuiPicture.h"

class CGuiPulsePicture : public CGuiPicture {
public:
    CGuiPulsePicture(int id, const hgeSprite* sprite) : CGuiPicture(id, sprite) {}

    void Update(float dt) override;
    void Render() override;
    // Time 0, offsets 0, alpha factor = low.
    void Reset() override;

    void SetPeriod(float period) { fPeriod = period; }
    void SetAlphaRange(float low, float high) {
        fAlphaLow = low;
        fAlphaHigh = high;
    }
    void SetAmplitude(float ax, float ay) {
        fAmplitudeX = ax;
        fAmplitudeY = ay;
    }

    float GetAlphaFactor() const { return m_fAlphaFactor; }
    float GetOffsetX() const { return m_fOffsetX; }
    float GetOffsetY() const { return m_fOffsetY; }

    float fPeriod = 1.0f;
    float fAlphaLow = 1.0f, fAlphaHigh = 1.0f;
    float fAmplitudeX = 0, fAmplitudeY = 0;

private:
    float m_fTime = 0;
    float m_fAlphaFactor = 1.0f;
    float m_fOffsetX = 0, m_fOffsetY = 0;
};
