#include "scene/TextEffectWave.h"

#include <cmath>

namespace {
constexpr float kTwoPi = 6.28318530718f;
}

void CTextEffectWave::InitLetter(CTextLetter& letter, int index)
{
    letter.clock = -delay * float(index);
    // The end time is on the letter's own clock, so the letters fade out one
    // after another as they came in: letter i goes delay x i after the first.
    letter.endTime = displayTime;
    letter.color = hgeColorRGB(startColor);
    // No fade-in time: the letter takes the end colour as soon as it shows
    // (no step, rather than a division by zero).
    letter.colorStep = showTime > 0.0f ? (hgeColorRGB(endColor) - hgeColorRGB(startColor)) / showTime
                                       : hgeColorRGB(0.0f, 0.0f, 0.0f, 0.0f);
}

void CTextEffectWave::UpdateLetter(CTextLetter& letter, int index, float dt)
{
    (void)index;
    // No wave period: the letter stands still on its base line.
    if (period > 0.0f) {
        const float u = letter.clock / period;
        letter.y = letter.baseY + amplitude * std::sin(kTwoPi * u) * std::exp(-decay * u);
    } else {
        letter.y = letter.baseY;
    }

    if (letter.clock >= letter.endTime) {
        // No fade-out time: the letter goes at once.
        letter.color.a = hideTime > 0.0f ? letter.color.a - dt / hideTime : 0.0f;
    } else if (letter.clock >= showTime) {
        letter.color = hgeColorRGB(endColor);
    } else {
        letter.color += letter.colorStep * dt;
    }
    letter.color.Clamp();

    if (letter.color.a <= 0.0f && letter.clock > letter.endTime) letter.active = false;
}
