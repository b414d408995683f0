/*
 * Keeps one carried seed together with the record it came from, and moves counts between records
 * so that a seed is either in the hand or in a slot. Taking and holding fill the hand; dropping,
 * returning and releasing empty it, and a refused drop leaves it as it was.
 */
#include "gameplay/panel/SeedHand.h"

#include "gameplay/field/Field.h"

bool CSeedHand::TakeFrom(CSlotRecord* record) {
    if (Holds() || IsEmpty(record)) return false;
    Hold(record, record->plantIndex);
    // The plant index stays even when the count reaches 0, so the slot still names its plant.
    record->count -= 1;
    return true;
}

bool CSeedHand::TakeRipe(CField& field, int hole) {
    CFieldHole* h = field.GetHole(hole);
    if (Holds() || !h) return false;
    const int seed = field.CollectSeed(hole);
    if (seed < 0) return false;
    Hold(h->Seeds().Record(0), seed);
    return true;
}

void CSeedHand::Hold(CSlotRecord* record, int plantIndex) {
    m_pRecord = record;
    m_nSeed = plantIndex;
    m_nCount = 1;
}

void CSeedHand::HoldLoose(int plantIndex) { Hold(nullptr, plantIndex); }

void CSeedHand::Return() {
    if (m_pRecord && m_nSeed >= 0) {
        // A record that names another plant but has no seeds left does not count as occupied and
        // is overwritten.
        const bool otherPlant = m_pRecord->plantIndex != m_nSeed && m_pRecord->plantIndex >= 0 && m_pRecord->count > 0;
        if (!otherPlant) {
            if (m_pRecord->count <= 0) m_pRecord->count = 0;
            m_pRecord->plantIndex = m_nSeed;
            m_pRecord->count += m_nCount;
        }
    }
    Release();
}

void CSeedHand::Release() {
    m_pRecord = nullptr;
    m_nSeed = -1;
    m_nCount = 0;
}

bool CSeedHand::DropOn(CSlotRecord* target, const std::vector<CSlotRecord*>& chain, CSlotRecord** moved) {
    if (moved) *moved = nullptr;
    if (!target || !Holds()) return false;
    const int p = m_nSeed;
    if (IsEmpty(target)) {
        int count = 0;
        // Gathers the plant's other seeds into the target: if another slot holds 5 of plant p, it
        // is cleared and the target becomes {p, 6}. With no such slot the target gets 1.
        for (CSlotRecord* r : chain) {
            if (r == target || IsEmpty(r) || r->plantIndex != p) continue;
            count = r->count;
            *r = CSlotRecord{};
            if (moved) *moved = r;
            break;
        }
        *target = CSlotRecord{p, count + 1};
    } else if (target->plantIndex == p) {
        target->count += 1;
    } else {
        return false;
    }
    Release();
    return true;
}

CSeedHand::Click CSeedHand::ClickSlot(CSlotRecord* target, const std::vector<CSlotRecord*>& chain, bool canTake,
                                      CSlotRecord** moved) {
    if (moved) *moved = nullptr;
    if (Holds()) return DropOn(target, chain, moved) ? Click::kDropped : Click::kNothing;
    return canTake && TakeFrom(target) ? Click::kTaken : Click::kNothing;
}
