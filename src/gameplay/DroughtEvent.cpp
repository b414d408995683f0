/*
 * Walks the holes, numbered from 1 to kHoles, and makes each visible planted one thirsty.
 */
#include "gameplay/DroughtEvent.h"

#include "gameplay/Field.h"
#include "gameplay/FieldHole.h"

void CDroughtEvent::Start() {
    if (!m_pField || m_pField->IsStormActive()) return;
    for (int n = 1; n <= CField::kHoles; n++)
        if (CFieldHole* h = m_pField->GetHole(n); h && h->visible && h->GetPlant()) h->SetThirsty(true);
}
