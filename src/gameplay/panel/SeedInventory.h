// CSeedInventory: the player's seeds in a level: the seed bar of ten slots
// that the control panel shows, and the discovery list of plants bred for
// the first time in this game mode and not yet stamped as discovered. Its
// record (CInventoryBackup) is carried from level to level of a mode. The
// field owns it.
#pragma once

#include <vector>

#include "records/SlotList.h"

class CDNATable;

class CSeedInventory {
public:
    CSeedInventory();

    void Backup(CInventoryBackup* record) const;
    // Indices without a record in the library (a lost or shorter plant file)
    // are dropped, with a log line.
    void Restore(const CInventoryBackup& record, const CDNATable* library);
    // Both lists cleared; 3 seeds of each start plant in the bar; a start
    // plant without a discovery time goes into the discovery list; one
    // without a zone gets the given zone.
    void FreshLevel(const std::vector<int>& plants, int zone, CDNATable* library);
    // The current time becomes the discovery time of every listed plant
    // that has none.
    void StampDiscoveries(CDNATable* library);

    CSlotList& Bar() { return m_Bar; }
    CSlotList& Discoveries() { return m_Discoveries; }
    const CSlotList& Bar() const { return m_Bar; }
    const CSlotList& Discoveries() const { return m_Discoveries; }

private:
    CSlotList m_Bar;
    CSlotList m_Discoveries;
};
