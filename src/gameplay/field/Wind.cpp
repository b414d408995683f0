/*
 * Shapes gusts separated by random pauses and lets the current wind trail the target, so it
 * changes smoothly. Settings are read on each update, and storm blends the gust into a steady
 * wind.
 */
#include "gameplay/field/Wind.h"

#include <cmath>

#include "gameplay/field/LevelSettings.h"

CWind::CWind() {
    m_Random.Seed(0);
}

void CWind::Reset() {
    current = 0;
    target = 0;
    gustTime = 0;
}

void CWind::Update(float dt) {
    const CWindSettings& s = g_WindSettings;
    // A long frame counts as 0.04 seconds, so one step closes at most 8% of the gap to the target.
    if (dt > 0.04f) dt = 0.04f;
    gustTime += dt;
    const float p = period < s.PeriodMin ? s.PeriodMin : period;
    const float g = std::exp(5.0f - 5.0f * gustTime / p) / std::exp(5.0f);
    const float gust = amplitude * gustTime * g;
    float m = (s.AmpMin + s.WindAmpMax) * 0.5f;
    if (amplitude < 0) m = -m;
    target = (1.0f - storm) * gust + storm * m;
    current += 2.0f * dt * (target - current);
    if (g < 0.01f && std::fabs(target - current) < 0.1f) {
        // The pause is left negative when a gust starts, which marks that a new one must be drawn
        // once this gust has died down.
        if (pause < 0) {
            // A private generator, seeded once from the clock, in place of
            // reseeding the shared one before each pause.
            pause = m_Random.Float(s.PauseMin, s.PauseMax) * (1.0f - storm);
        }
        pause -= dt;
        if (pause < 0) {
            period = m_Random.Float(s.PeriodMin, s.PeriodMax);
            amplitude = m_Random.Float(s.AmpMin, s.WindAmpMax);
            if (m_Random.Int(0, 1) == 0) amplitude = -amplitude;
            gustTime = 0;
        }
    }
}
