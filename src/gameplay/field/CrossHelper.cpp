/*
 * Turns a pollinated hole into one that holds a seed: the active processor crosses the two
 * parents' records, the library supplies the child's index, and that index goes into the hole's
 * first seed slot.
 */
#include "gameplay/field/CrossHelper.h"

#include "app/Globals.h"
#include "gameplay/field/Field.h"
#include "gameplay/panel/SeedInventory.h"
#include "plants/DNAProcessor.h"
#include "plants/DNATable.h"
#include "plants/Plant.h"

int CCrossHelper::Cross(CFieldHole* hole) {
    if (!hole || hole->PollenIndex() < 0) return -1;
    // Cleared before the other checks, so that the flag speaks of this cross only;
    // CField::OnPollinationDone reads it right afterwards.
    hole->SetNewDiscovery(false);
    CField& f = *m_pField;
    CDNATable* lib = f.Library();
    CDNAProcessor* proc = f.ActiveProcessor();
    const CPlant* plant = hole->GetPlant();
    if (!lib || !proc || !plant) return -1;
    CDNARecord* a = lib->Get(plant->GetIndex());
    CDNARecord* b = lib->Get(hole->PollenIndex());
    if (!a || !b) return -1;

    CDNARecord child;
    proc->Cross(a, b, &child, false);
    child.hash = lib->Hash(child);
    int index = lib->FindByHash(child.hash);
    if (index < 0) index = lib->Append(&child, 1);
    // Fetched again by index, which covers both a found and an appended record and catches a
    // failed append.
    CDNARecord* stored = lib->Get(index);
    if (!stored) {
        if (hge) hge->System_Log("Field -- the plant library is full; the cross gives no seed");
        return -1;
    }
    // Free gardening breeds without values: the story's stored values stay.
    if (!f.IsFreeGardening()) {
        stored->value = child.value;
        stored->reserved556 = child.reserved556;
    }
    // -1 marks a plant without a zone; the first cross that yields it sets one, and later crosses
    // keep it.
    if (stored->zone == -1) stored->zone = f.Zone();
    CSlotList& found = f.Inventory().Discoveries();
    if (!stored->IsDiscovered() && found.Find(index) < 0) {
        hole->SetNewDiscovery(true);
        found.Add(index, 1);
    }
    hole->Seeds().SetSlot(0, index, 1);
    return index;
}
