/*
 * Puts a short delay between the drought's sound and its effect: Start arms the countdown, Update
 * runs it down and makes the planted holes thirsty, and Stop cancels it and clears their thirst.
 */
#include "gameplay/hazards/DroughtEvent.h"

namespace {

template <class F>
void ForPlantedHoles(IHazardField* field, F f) {
    if (!field) return;
    for (int n = 1; n <= IHazardField::kHoles; n++)
        if (IHazardHole* h = field->HazardHole(n); h && h->HoldsPlant()) f(*h);
}

} // namespace

bool CDroughtEvent::AnyPlant() const {
    bool any = false;
    ForPlantedHoles(m_pField, [&](IHazardHole&) { any = true; });
    return any;
}

void CDroughtEvent::Start() {
    if (!m_pField || (storm && storm->IsActive()) || !AnyPlant()) return;
    m_Sound.Play();
    m_Delay = kDelay;
}

void CDroughtEvent::Update(float dt) {
    if (m_Delay == 0.0f) return;
    m_Delay -= dt;
    if (m_Delay >= 0.0f) return;
    m_Delay = 0.0f;
    // The holes are looked up afresh, so a plant added during the delay is included.
    ForPlantedHoles(m_pField, [](IHazardHole& h) { h.SetThirsty(true); });
}

void CDroughtEvent::Stop() {
    m_Delay = 0.0f;
    Deactivate();
    ForPlantedHoles(m_pField, [](IHazardHole& h) { h.SetThirsty(false); });
}
