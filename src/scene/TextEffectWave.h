// CTextEffectWave: a text effect whose letters appear one after another,
// drop in on a damped sine wave, fade from the start colour to the end
// colour, hold it and fade out. The new-plant name and the magic texts over
// a plant use it; their owners fill the public timing and colour fields
// from their own ini keys before Start.
#pragma once

#include "scene/TextEffect.h"

class CTextEffectWave : public CTextEffect {
public:
    float delay = 0.02f;         // seconds between letters
    float displayTime = 4.0f;    // seconds on each letter's own clock until its fade-out
    float period = 0.35f;        // seconds of one wave
    float amplitude = 45.0f;     // pixels
    float decay = 1.3f;          // damping per wave period
    DWORD startColor = 0x00FFFFFF;
    DWORD endColor = 0xFFFFFFFF;
    float showTime = 1.0f;       // seconds of the fade-in
    float hideTime = 1.0f;       // seconds of the fade-out

protected:
    void InitLetter(CTextLetter& letter, int index) override;
    void UpdateLetter(CTextLetter& letter, int index, float dt) override;
};
