#include "gameplay/hazards/InsectEpidemicEvent.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/Globals.h"
#include "app/Utils.h"

void CInsectEpidemicEvent::Restore(const CEpidemicState& in) {
    m_State = in;
    // Outside bytes: a cooldown that is no number counts as run out, and a
    // range is kept within the field's holes and in order.
    if (!std::isfinite(m_State.cooldown)) m_State.cooldown = -1.0f;
    if (!std::isfinite(m_State.weight)) m_State.weight = 0.0f;
    m_State.minHoles = std::clamp(m_State.minHoles, 0, IHazardField::kHoles);
    m_State.maxHoles = std::clamp(m_State.maxHoles, m_State.minHoles, IHazardField::kHoles);
    Deactivate();
}

void CInsectEpidemicEvent::Start() {
    m_LastStruck = 0;
    if (m_State.weight == 0.0f || !m_pField) return;
    Activate();
    int n = 1;
    if (m_State.cooldown < 0.0f && hge && hge->Random_Int(1, 100) <= m_State.multiChance)
        n = hge->Random_Int(m_State.minHoles, m_State.maxHoles);
    std::vector<int> candidates;
    for (int i = 1; i <= IHazardField::kHoles; i++)
        if (IHazardHole* h = m_pField->HazardHole(i); h && h->HoldsThrivingPlant()) candidates.push_back(i);
    // Which holes are struck differs from run to run: the engine's generator
    // takes a seed from the clock first.
    if (hge) hge->Random_Seed(0);
    ShuffleInts(candidates);
    n = std::min(n, static_cast<int>(candidates.size()));
    for (int i = 0; i < n; i++) m_pField->HazardHole(candidates[static_cast<size_t>(i)])->SetInsects(true);
    m_LastStruck = n;
    if (n > 0) Notify();
    if (n > 1) m_Sound.Play();
}

void CInsectEpidemicEvent::Update(float dt) {
    if (m_State.cooldown >= 0.0f) m_State.cooldown -= dt;
    bool any = false;
    if (m_pField)
        for (int i = 1; i <= IHazardField::kHoles; i++)
            if (IHazardHole* h = m_pField->HazardHole(i); h && h->HasInsects()) any = true;
    active = any;
}

void CInsectEpidemicEvent::Stop() {
    if (m_pField)
        for (int i = 1; i <= IHazardField::kHoles; i++)
            if (IHazardHole* h = m_pField->HazardHole(i)) h->SetInsects(false);
    Deactivate();
}

void CInsectEpidemicEvent::KillAllInsects() {
    if (!m_pField) return;
    for (int i = 1; i <= IHazardField::kHoles; i++)
        if (IHazardHole* h = m_pField->HazardHole(i); h && h->HasInsects()) h->KillInsects();
}
