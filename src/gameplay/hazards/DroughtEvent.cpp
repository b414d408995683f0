#include "gameplay/hazards/DroughtEvent.h"

#include "gameplay/field/Field.h"
#include "gameplay/field/FieldHole.h"

namespace {

template <class F>
void ForPlantedHoles(CField* field, F f) {
    if (!field) return;
    for (int n = 1; n <= CField::kHoles; n++)
        if (CFieldHole* h = field->GetHole(n); h && h->visible && h->GetPlant()) f(h);
}

} // namespace

bool CDroughtEvent::AnyPlant() const {
    bool any = false;
    ForPlantedHoles(m_pField, [&](CFieldHole*) { any = true; });
    return any;
}

void CDroughtEvent::Start() {
    if (!m_pField || m_pField->IsStormActive() || !AnyPlant()) return;
    m_Sound.Play();
    m_Delay = kDelay;
}

void CDroughtEvent::Update(float dt) {
    if (m_Delay == 0.0f) return;
    m_Delay -= dt;
    if (m_Delay >= 0.0f) return;
    m_Delay = 0.0f;
    ForPlantedHoles(m_pField, [](CFieldHole* h) { h->SetThirsty(true); });
}

void CDroughtEvent::Stop() {
    m_Delay = 0.0f;
    Deactivate();
    ForPlantedHoles(m_pField, [](CFieldHole* h) { h->SetThirsty(false); });
}
