/*
 * Keeps {plant index, count} pairs in a vector sized once at construction, so adding and removing
 * only rewrite slots. Add picks its slot through Find, FindFree and DropFirst, while DropFirst and
 * Clear blank slots through Empty. Removal shifts later slots forward, so a slot number kept by a
 * caller can name other seeds afterwards.
 */
#include "records/SlotList.h"

CSlotList::CSlotList(int n) : m_Slots(n > 0 ? static_cast<size_t>(n) : 0) {}

int CSlotList::CountOf(int plantIndex) const {
    int i = Find(plantIndex);
    return i < 0 ? 0 : m_Slots[i].count;
}

int CSlotList::GetIndex(int i) const { return (i >= 0 && i < Size()) ? m_Slots[i].plantIndex : -1; }

int CSlotList::GetCount(int i) const { return (i >= 0 && i < Size()) ? m_Slots[i].count : 0; }

void CSlotList::SetSlot(int i, int plantIndex, int count) {
    if (i < 0 || i >= Size() || count <= 0) return;
    m_Slots[i] = CSlotRecord{plantIndex, count};
}

int CSlotList::Total() const {
    int total = 0;
    for (const CSlotRecord& s : m_Slots)
        if (s.plantIndex >= 0) total += s.count;
    return total;
}

void CSlotList::Clear() {
    for (int i = 0; i < Size(); i++) Empty(i);
}

int CSlotList::Find(int plantIndex) const {
    for (int i = 0; i < Size(); i++)
        if (m_Slots[i].plantIndex == plantIndex) return i;
    return -1;
}

int CSlotList::FindFree() const {
    for (int i = 0; i < Size(); i++)
        if (IsFree(i)) return i;
    return -1;
}

int CSlotList::DropFirst() {
    RemoveAt(0);
    return Size() - 1;
}

void CSlotList::RemoveAt(int i) {
    if (i < 0 || i >= Size()) return;
    // Copies front to back, so each slot is read before it is overwritten.
    for (int k = i; k + 1 < Size(); k++) m_Slots[k] = m_Slots[k + 1];
    Empty(Size() - 1);
}

int CSlotList::Add(int plantIndex, int count, bool freeOnly) {
    if (count <= 0 || Size() == 0) return -1;
    int slot = -1;
    if (freeOnly) {
        slot = FindFree();
    } else {
        slot = Find(plantIndex);
        if (slot < 0) slot = FindFree();
        // Full list, new plant: three slots holding plants 4, 7, 9 become 7, 9, 2 when 2 is added,
        // and slot 2 is returned.
        if (slot < 0) slot = DropFirst();
    }
    if (slot < 0) return -1;
    if (IsFree(slot)) m_Slots[slot].count = 0; // a free slot starts from nothing
    m_Slots[slot].plantIndex = plantIndex;
    m_Slots[slot].count += count;
    return slot;
}

void CSlotList::SaveTo(CSlotRecord* records, int n) const {
    if (!records) return;
    // Records past Size() keep what the caller had in them.
    for (int i = 0; i < n && i < Size(); i++) records[i] = m_Slots[i];
}
