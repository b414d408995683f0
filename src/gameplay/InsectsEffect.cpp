/*
 * Copies a plant's insects record out for saving and back in, deriving the active flag from its
 * present field.
 */
#include "gameplay/InsectsEffect.h"

CInsectLevelParams CInsectsEffect::s_Level;

void CInsectsEffect::Backup(CInsectsBackup* out) const {
    if (!out) return;
    *out = m_Record;
    out->present = active ? 1 : 0;
}

void CInsectsEffect::Restore(const CInsectsBackup& in) {
    m_Record = in;
    m_Record.present = in.present ? 1 : 0;
    m_Record.armed = in.armed ? 1 : 0;
    // Held to 0..kInsects, so -3 becomes 0.
    if (m_Record.counter < 0) m_Record.counter = 0;
    if (m_Record.counter > CInsectsBackup::kInsects) m_Record.counter = CInsectsBackup::kInsects;
    active = m_Record.present != 0;
}
