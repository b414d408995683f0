// Slot lists: small fixed-length lists of {plant index, count} pairs, the
// form of the seed bar, of the level's discovery list and of each hole's ripe
// seeds; and CInventoryBackup, the seed inventory's record in the save image
// (one for the story, one for free gardening), carried from level to level.
// Whoever builds a list owns it (the seed inventory, a hole).
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "app/GameConstants.h"

struct CSlotRecord {
    int32_t plantIndex = -1; // -1: empty
    int32_t count = 0;
};

// The seed inventory in the save image: the ten seed-bar slots and the
// discovery list of plants bred for the first time and not yet stamped.
struct CInventoryBackup {
    static constexpr int kBarSlots = 10;
    static constexpr int kDiscoverySlots = kLibrarySize; // one per library index

    // Every slot {-1, 0}.
    void Clear() { *this = CInventoryBackup(); }

    CSlotRecord bar[kBarSlots];
    CSlotRecord discoveries[kDiscoverySlots];
};

static_assert(sizeof(CSlotRecord) == 8);
static_assert(offsetof(CSlotRecord, count) == 4);
static_assert(sizeof(CInventoryBackup) == 65616);
static_assert(offsetof(CInventoryBackup, discoveries) == 80);
static_assert(std::is_trivially_copyable_v<CInventoryBackup> && std::is_standard_layout_v<CInventoryBackup>);

class CSlotList {
public:
    // n slots, each {-1, 0}; the length never changes.
    explicit CSlotList(int n);

    int Size() const { return static_cast<int>(m_Slots.size()); }

    // Count of the first slot holding the index; 0 when none.
    int CountOf(int plantIndex) const;
    // Plant index of slot i; -1 out of range. GetCount: 0 out of range.
    int GetIndex(int i) const;
    int GetCount(int i) const;
    // Slot i itself, for the seed widgets that show and change it; null out of range.
    CSlotRecord* Record(int i) { return (i >= 0 && i < Size()) ? &m_Slots[size_t(i)] : nullptr; }
    // Sets slot i; only when i is in range and count > 0.
    void SetSlot(int i, int plantIndex, int count);
    // Sum of the counts of the slots whose index is not negative.
    int Total() const;
    // Every slot {-1, 0}.
    void Clear();
    // First slot holding the index; -1 when none.
    int Find(int plantIndex) const;
    // First free slot (index -1 or count 0); -1 when none.
    int FindFree() const;
    // Slot i takes slot i + 1, the last slot is emptied; returns the last
    // slot's number.
    int DropFirst();
    // The slots after i move one place towards the front, the last is emptied.
    void RemoveAt(int i);
    // Adds count (> 0) seeds. Not free only: the slot already holding the
    // index, else the first free slot, else room made at the end with
    // DropFirst (the oldest seeds are lost). Free only: the first free slot.
    // Returns the slot, or -1 when none (or count <= 0).
    int Add(int plantIndex, int count, bool freeOnly = false);

    // Slot by slot into n records (the shorter of the two lengths).
    void SaveTo(CSlotRecord* records, int n) const;

private:
    bool IsFree(int i) const { return m_Slots[i].plantIndex == -1 || m_Slots[i].count == 0; }
    void Empty(int i) { m_Slots[i] = CSlotRecord{m_nEmptyIndex, m_nEmptyCount}; }

    std::vector<CSlotRecord> m_Slots;
    int32_t m_nEmptyIndex = -1;
    int32_t m_nEmptyCount = 0;
};
