// CSeedHand: the seed a player carries to plant it, and the seed bar's rules
// for it. One seed is carried at a time: taken from a slot record (a seed-bar
// slot, or a hole's ripe seeds through the field's collecting) or held loose
// (the encyclopedia's pick). A click on a slot drops the carried seed there
// (an empty slot takes the other seeds of that plant with it) or, with
// nothing carried, takes one; a seed put away goes back to its record unless
// the record now holds another plant.
// The tool cursor keeps the hand of a person's clicks (the seed widgets work
// through it); the level bot keeps one for its own clicks, so that both move
// seeds by one set of rules.
#pragma once

#include <vector>

#include "records/SlotList.h"

class CField;

class CSeedHand {
public:
    // Null, no plant or no seed left.
    static bool IsEmpty(const CSlotRecord* record) { return !record || record->plantIndex < 0 || record->count < 1; }

    bool Holds() const { return m_nSeed >= 0; }
    int Seed() const { return m_nSeed; }              // plant index, -1 for none
    int Count() const { return m_nCount; }            // what goes back to the record
    CSlotRecord* Record() const { return m_pRecord; } // where the seed came from; null for a loose one

    // One seed out of the record (its count drops by one); false when a
    // seed is carried already or the record is empty.
    bool TakeFrom(CSlotRecord* record);
    // The ripe seed of a hole, collected by the field; it goes back to the
    // hole's seed list. False when a seed is carried or none is ripe.
    bool TakeRipe(CField& field, int hole);
    // A seed of this plant already taken out of the record, which it goes back to.
    void Hold(CSlotRecord* record, int plantIndex);
    // A seed held without a record.
    void HoldLoose(int plantIndex);
    // Back into its record, unless the record now holds another plant (the
    // seed is then lost); the hand is empty afterwards.
    void Return();
    // Lets go without putting the seed anywhere (it was planted or trashed).
    void Release();

    // The carried seed dropped on target, one of the records of chain (the
    // seed bar's slots in order, or a marker's own record). An empty target
    // takes the seeds of the first other record of the chain that holds the
    // same plant (that record is emptied and returned through moved) and the
    // carried one; a target holding the same plant takes the carried one;
    // another plant refuses it and the seed stays in hand. True when dropped.
    bool DropOn(CSlotRecord* target, const std::vector<CSlotRecord*>& chain, CSlotRecord** moved = nullptr);
    // A click on a slot: the carried seed is dropped there; with none
    // carried one seed is taken when the slot gives seeds (canTake).
    enum class Click { kNothing, kTaken, kDropped };
    Click ClickSlot(CSlotRecord* target, const std::vector<CSlotRecord*>& chain, bool canTake = true,
                    CSlotRecord** moved = nullptr);

private:
    int m_nSeed = -1;
    int m_nCount = 0;
    CSlotRecord* m_pRecord = nullptr;
};
