#include "gameplay/StormEvent.h"

#include <cmath>

#include "Random.h"
#include "gameplay/Field.h"

CStormEvent::CStormEvent(CField* field) : m_pField(field) {
    depth = 1.01f;
}

void CStormEvent::Reset() {
    const float lo = m_State.durationMin, hi = m_State.durationMax;
    m_State = CStormState();
    m_State.durationMin = lo;
    m_State.durationMax = hi;
    active = false;
}

void CStormEvent::Start() {
    const float lo = m_State.durationMin, hi = m_State.durationMax;
    active = true;
    m_State.running = 1;
    m_State.elapsed = 0;
    m_State.duration = random ? random->Float(lo < hi ? lo : hi, lo < hi ? hi : lo) : lo;
    if (m_pField) m_pField->SetStorm(true);
    Notify();
}

void CStormEvent::Stop() {
    if (!active) return;
    active = false;
    m_State.running = 0;
    if (m_pField) m_pField->SetStorm(false);
}

void CStormEvent::Update(float dt) {
    // The strength ramps up in the first second of the storm and down in the
    // last one, then fades to 0 after it.
    const float step = dt * speedFactor;
    if (active) {
        m_State.elapsed += step;
        const float left = m_State.duration - m_State.elapsed;
        float s = m_State.elapsed < 1.0f ? m_State.elapsed : 1.0f;
        if (left < 1.0f) s = left > 0 ? (left < s ? left : s) : 0;
        m_State.strength = s;
        if (m_State.elapsed >= m_State.duration) Stop();
    } else if (m_State.strength > 0) {
        m_State.strength -= dt;
        if (m_State.strength < 0) m_State.strength = 0;
    }
}

void CStormEvent::Backup(CStormState* out) const {
    if (out) *out = m_State;
}

void CStormEvent::Restore(const CStormState& in) {
    m_State = in;
    float* f = &m_State.strength;
    for (int i = 0; i < 8; i++)
        if (!std::isfinite(f[i])) f[i] = 0;
    if (m_State.strength < 0) m_State.strength = 0;
    if (m_State.strength > 1) m_State.strength = 1;
    m_State.running = in.running ? 1 : 0;
    active = m_State.running != 0;
    // A storm that was running when the level was left runs on: the holes
    // are told again.
    if (active && m_pField) m_pField->SetStorm(true);
}
