/*
 * Carries seeds between levels by copying two slot lists to and from a plain record, or sets them
 * up for a level begun afresh. Restore and FreshLevel clear both lists before filling them, so
 * nothing of the former level stays. Plants are held as library indices, which may lack a record,
 * so a given library is asked about each one. FreshLevel lists the undiscovered start plants, and
 * StampDiscoveries later gives the listed ones their time.
 */
#include "gameplay/panel/SeedInventory.h"

#include <ctime>

#include "app/Globals.h"
#include "plants/DNATable.h"

CSeedInventory::CSeedInventory()
    : m_Bar(CInventoryBackup::kBarSlots), m_Discoveries(CInventoryBackup::kDiscoverySlots) {}

void CSeedInventory::Backup(CInventoryBackup* record) const {
    if (!record) return;
    m_Bar.SaveTo(record->bar, CInventoryBackup::kBarSlots);
    // A slot whose last seed was taken keeps its plant while the seed is in
    // hand; saved, it is an empty slot, as Restore reads it back.
    for (CSlotRecord& r : record->bar)
        if (r.count <= 0) r = CSlotRecord{};
    m_Discoveries.SaveTo(record->discoveries, CInventoryBackup::kDiscoverySlots);
}

void CSeedInventory::Restore(const CInventoryBackup& record, const CDNATable* library) {
    m_Bar.Clear();
    m_Discoveries.Clear();
    int dropped = 0;
    // A negative index marks an empty slot and is not counted as dropped. Without a library, an
    // index of 0 or more is accepted unchecked.
    auto known = [&](int index) {
        if (index < 0) return false;
        if (library && !library->Get(index)) {
            dropped++;
            return false;
        }
        return true;
    };
    // Seeds return to the slot number they were saved from, so a dropped plant leaves a gap and
    // moves no other.
    for (int i = 0; i < CInventoryBackup::kBarSlots; i++) {
        const CSlotRecord& r = record.bar[i];
        if (r.count > 0 && known(r.plantIndex)) m_Bar.SetSlot(i, r.plantIndex, r.count);
    }
    for (int i = 0; i < CInventoryBackup::kDiscoverySlots; i++) {
        const CSlotRecord& r = record.discoveries[i];
        if (r.plantIndex != -1 && known(r.plantIndex)) m_Discoveries.SetSlot(i, r.plantIndex, 1);
    }
    if (dropped && hge) hge->System_Log("Seed inventory -- %d seeds of plants missing from the library dropped", dropped);
}

void CSeedInventory::FreshLevel(const std::vector<int>& plants, int zone, CDNATable* library) {
    m_Bar.Clear();
    m_Discoveries.Clear();
    for (int index : plants) {
        CDNARecord* r = library ? library->Get(index) : nullptr;
        if (library && !r) continue;
        m_Bar.Add(index, 3);
        if (!r) continue;
        // Find keeps a plant that stands twice in the start list from being listed twice.
        if (!r->IsDiscovered() && m_Discoveries.Find(index) < 0) m_Discoveries.Add(index, 1);
        if (r->zone == -1) r->zone = zone;
    }
}

void CSeedInventory::StampDiscoveries(CDNATable* library) {
    if (!library) return;
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    for (int i = 0; i < m_Discoveries.Size(); i++) {
        CDNARecord* r = library->Get(m_Discoveries.GetIndex(i));
        // The check keeps the earlier time of a plant stamped since it was listed.
        if (r && !r->IsDiscovered()) r->discoveryTime = now;
    }
}
