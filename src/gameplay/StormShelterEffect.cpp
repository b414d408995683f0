/*
 * Keeps the hole's sheltered flag in step with the effect's on and off switch, skipping a null
 * hole.
 */
#include "gameplay/StormShelterEffect.h"

#include "gameplay/FieldHole.h"

float CStormShelterEffect::s_fDurationMin = 0.0f;
float CStormShelterEffect::s_fDurationMax = 1.0f;

void CStormShelterEffect::Start() {
    Activate();
    if (m_pHole) m_pHole->sheltered = true;
}

void CStormShelterEffect::Stop() {
    Deactivate();
    if (m_pHole) m_pHole->sheltered = false;
}
