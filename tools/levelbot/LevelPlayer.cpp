#include "LevelPlayer.h"

#include <algorithm>

#include "gameplay/field/Field.h"
#include "gameplay/field/FieldHole.h"
#include "gameplay/panel/SeedInventory.h"
#include "plants/DNAProcessor.h"
#include "plants/DNATable.h"
#include "plants/Plant.h"
#include "records/FieldBackup.h"

int CLevelPlayer::Value(int index) const {
    const CDNARecord* r = m_Field.Library() ? m_Field.Library()->Get(index) : nullptr;
    return r && r->value > 0 ? r->value : 0;
}

// Plants of a kind on the field, not counting those being removed.
int CLevelPlayer::OnField(int index) const {
    int n = 0;
    for (int k = 1; k <= CField::kHoles; k++)
        if (CFieldHole* h = m_Field.GetHole(k);
            h && h->GetPlant() && !h->IsBeingRemoved() && h->GetPlant()->GetIndex() == index)
            n++;
    return n;
}

void CLevelPlayer::Step() {
    // A magic level waits for a click once its goal plant has shown: the
    // player clicks, and the field ends the level on the next step.
    if (click) m_Field.Click();
    CSlotList& bar = m_Field.Inventory().Bar();
    Collect(bar);
    Protect();
    if (pollinate) Pollinate();
    PlantAndClear(bar);
}

// Ripe seeds from their markers into the seed bar.
void CLevelPlayer::Collect(CSlotList& bar) {
    for (int n = 1; n <= CField::kHoles; n++) {
        bool taken = false;
        for (int seed = m_Field.CollectSeed(n); seed >= 0; seed = m_Field.CollectSeed(n)) {
            bar.Add(seed, 1);
            taken = true;
        }
        collected += taken;
    }
}

// The watering can on the thirsty, the spray on the insects, the umbrella
// over every plant while a storm blows.
void CLevelPlayer::Protect() {
    const bool storm = m_Field.IsStormActive();
    for (int n = 1; n <= CField::kHoles; n++) {
        CFieldHole* h = m_Field.GetHole(n);
        if (!h || !h->visible || !h->GetPlant() || h->IsBeingRemoved()) continue;
        if (water && h->IsThirsty() && m_Field.Water(n) == CField::Watering::kQuenched) watered++;
        if (spray && h->HasInsects()) Spray(*h);
        if (shelter && storm && !h->IsSheltered() && m_Field.Shelter(n)) sheltered++;
    }
}

// Every plant that can take pollen gets the pollen of the flowering plant of
// another kind that makes the best cross: the stars it gains, then the value
// of the better parent.
void CLevelPlayer::Pollinate() {
    CDNAProcessor* proc = m_Field.ActiveProcessor();
    if (!proc) return;
    for (int b = 1; b <= CField::kHoles; b++) {
        CFieldHole* hb = m_Field.GetHole(b);
        // A plant gives one seed; then it makes room for a better one.
        if (!hb || !hb->visible || !hb->CanReceivePollen() || hb->PollenIndex() >= 0) continue;
        int best = 0, bestValue = -1;
        for (int a = 1; a <= CField::kHoles; a++) {
            CFieldHole* ha = m_Field.GetHole(a);
            if (a == b || !ha || !ha->GetPlant() || ha->GetPlant()->GetStage() != CPlant::kStageFlowers) continue;
            const int ia = ha->GetPlant()->GetIndex(), ib = hb->GetPlant()->GetIndex();
            if (ia == ib) continue;
            const int v = proc->GetStarsGain(ia, ib) + std::max(Value(ia), Value(ib));
            if (v > bestValue) {
                bestValue = v;
                best = a;
            }
        }
        if (!best) continue;
        const int pollen = m_Field.TakePollen(best);
        if (pollen >= 0 && m_Field.Pollinate(b, pollen)) pollinations++;
    }
}

void CLevelPlayer::PlantAndClear(CSlotList& bar) {
    // The best seed of a kind the field holds fewer than three of, so that
    // several kinds stay to be crossed.
    auto bestSlot = [&](bool spread) {
        int slot = -1;
        for (int i = 0; i < bar.Size(); i++) {
            if (bar.GetCount(i) <= 0 || (spread && OnField(bar.GetIndex(i)) >= 3)) continue;
            if (slot < 0 || Value(bar.GetIndex(i)) > Value(bar.GetIndex(slot))) slot = i;
        }
        return slot;
    };
    for (int n = 1; n <= CField::kHoles; n++) {
        if (!m_Field.IsOpenHole(n)) continue;
        int slot = bestSlot(true);
        if (slot < 0) slot = bestSlot(false);
        if (slot < 0) return;
        const int index = bar.GetIndex(slot), count = bar.GetCount(slot);
        if (!m_Field.Plant(index, n, 1000 * n + m_Field.PlantsGrown() + 1)) return;
        if (count > 1) bar.SetSlot(slot, index, count - 1);
        else bar.RemoveAt(slot);
    }
    if (!clear) return;
    // No hole free: the weakest used-up plant makes room for a seed at least
    // as good, keeping a few kinds on the field.
    const int slot = bestSlot(false);
    if (slot < 0 || m_Field.CountEmptyHoles() > 0) return;
    int kinds = 0;
    for (int i : m_Field.GetPlantsInPlay()) kinds += OnField(i) > 0;
    int worst = 0;
    for (int n = 1; n <= CField::kHoles; n++) {
        CFieldHole* h = m_Field.GetHole(n);
        if (!h || !h->visible || !h->GetPlant() || h->IsBeingRemoved() || h->RipeCountdown() != 0) continue;
        if (h->Seeds().Total() > 0 || h->PollenIndex() < 0) continue;
        // A plant still growing is left to grow.
        if (h->GetPlant()->GetAgeFraction() < 1.0f) continue;
        if (OnField(h->GetPlant()->GetIndex()) < 2 && kinds <= 3) continue;
        if (!worst || Value(h->GetPlant()->GetIndex()) < Value(m_Field.GetHole(worst)->GetPlant()->GetIndex())) worst = n;
    }
    if (!worst || Value(m_Field.GetHole(worst)->GetPlant()->GetIndex()) > Value(bar.GetIndex(slot))) return;
    // The cutting tool, as often as it takes to fell the plant.
    for (int cuts = m_Field.CutsToClear(worst); cuts > 0; cuts--) m_Field.Cut(worst);
}

// The spray on every living insect of the hole, one press and release each.
void CLevelPlayer::Spray(const CFieldHole& hole) {
    m_Field.ArmInsectTool(true);
    float x = 0, y = 0;
    for (int k = 0; k < CInsectsBackup::kInsects && hole.FindInsect(&x, &y) && m_Field.Spray(x, y); k++) {
        m_Field.EndSpray();
        sprayed++;
    }
    m_Field.ArmInsectTool(false);
}
