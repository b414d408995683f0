/*
 * Counts what happens to the plants during a level by comparing the field before and after each
 * player turn and each simulation step. The before calls take a snapshot that the matching after
 * call reads, so they must come in pairs around the change. Storms, magic and the goal come from
 * field events instead, and the totals are printed at the end.
 */
#include "LevelCensus.h"

#include <cstdio>

#include "gameplay/field/BonusManager.h"
#include "gameplay/field/Field.h"
#include "gameplay/field/LevelTimer.h"
#include "gameplay/hazards/FieldEvents.h"
#include "gameplay/hazards/TimeList.h"
#include "gameplay/scenery/SceneObjects.h"
#include "gameplay/scenery/SceneRainbow.h"
#include "plants/Plant.h"

namespace {

// Gives 0 both for a missing bonus and for a manager of another type.
float BonusTimer(CField& field, int kind) {
    auto* m = dynamic_cast<CBonusManager*>(&field.Bonuses());
    return m && m->Get(kind) ? m->Get(kind)->timer : 0;
}

} // namespace

void CLevelCensus::OnFieldEvent(int code) {
    if (code == CField::kEvStorm) storms++;
    if (code == CField::kEvMagic) magic++;
    if (code == CField::kEvGoalReached) ideal = true;
}

void CLevelCensus::BeforePlayer(CField& field) {
    for (int k = 1; k < CBonusBlock::kKinds; k++) m_fTimers[k] = BonusTimer(field, k);
}

void CLevelCensus::AfterPlayer(CField& field) {
    // A bonus counts as taken when its timer changed to something other than 0; a timer that
    // merely dropped to 0 was cleared.
    for (int k = 1; k < CBonusBlock::kKinds; k++)
        if (BonusTimer(field, k) != m_fTimers[k] && BonusTimer(field, k) != 0) {
            bonuses++;
            break; // taking one clears the others
        }
}

void CLevelCensus::BeforeStep(CField& field) {
    m_nDroughtIndex = field.Events().DroughtList().nextIndex;
    const bool storm = field.IsStormActive();
    for (int n = 1; n <= CField::kHoles; n++) {
        CFieldHole* h = field.GetHole(n);
        HoleBefore& b = m_Holes[n - 1];
        // Reset first, so that an empty hole or a dying plant does not keep the last step's
        // values.
        b = HoleBefore();
        if (!h || !h->GetPlant() || h->GetPlant()->GetDyingSpeed() > 0) continue;
        b.health = h->GetPlant()->GetHealth();
        b.storm = storm && !h->IsSheltered();
        b.insects = h->HasInsects();
        b.thirst = h->IsThirsty();
    }
}

void CLevelCensus::AfterStep(CField& field) {
    int planted = 0, thirsty = 0;
    bool insects = false;
    for (int n = 1; n <= CField::kHoles; n++) {
        CFieldHole* h = field.GetHole(n);
        const HoleBefore& b = m_Holes[n - 1];
        if (b.health > 0 && (!h || !h->GetPlant() || h->GetPlant()->GetHealth() <= 0)) {
            // One death gets one cause, the first that matches: an unsheltered plant with insects
            // in a storm is a storm death.
            if (b.storm)
                stormDeaths++;
            else if (b.insects)
                insectDeaths++;
            else if (b.thirst)
                thirstDeaths++;
            else
                otherDeaths++;
        }
        if (!h || !h->visible || !h->GetPlant() || h->GetPlant()->GetDyingSpeed() > 0) continue;
        planted++;
        thirsty += h->IsThirsty();
        insects = insects || h->HasInsects();
    }
    // A drought fired and every plant is thirsty at once.
    if (field.Events().DroughtList().nextIndex != m_nDroughtIndex && planted > 0 && thirsty == planted) droughts++;
    // Only the change from no insects to some counts, so insects spreading to more plants remain
    // one epidemic.
    if (insects && !m_bInsects) {
        epidemics++;
        if (firstInsects < 0) firstInsects = field.Clock().Elapsed();
    }
    m_bInsects = insects;
    if (field.Rainbow() && field.Rainbow()->GetState() == CSceneRainbow::kShown && field.Rainbow()->Growth() > 0)
        rainbow = true;
}

// The first insects print as a share of the limit, 30 hours of 120 as 0.25, or -1 when none came
// or the limit is not above 0.
void CLevelCensus::Print(const CFieldBackup& levelTemplate, float limit, float plusDays, int sprayed) const {
    const CDNAProcessorParams& p = levelTemplate.valueParams;
    std::printf("  start");
    for (int i = 0; i < 10; i++)
        if (p.basePlants[i] >= 0) std::printf("%c%d", i ? ',' : ' ', p.basePlants[i]);
    std::printf("  ideal %d  step %d", p.idealValue, p.increment);
    std::printf(
        "  storms %d  droughts %d  epidemics %d  first-insects %.2f  sprayed %d  bonuses %d  plus-days %.1f  "
        "magic %d  rainbow %d  ideal-plant %d  storm-deaths %d  insect-deaths %d  thirst-deaths %d  other-deaths %d",
        storms, droughts, epidemics, firstInsects >= 0 && limit > 0 ? firstInsects / limit : -1.0f, sprayed, bonuses,
        plusDays, magic, rainbow ? 1 : 0, ideal ? 1 : 0, stormDeaths, insectDeaths, thirstDeaths, otherDeaths);
}
