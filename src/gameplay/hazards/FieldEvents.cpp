/*
 * Links the storm, the epidemic and the drought to the schedules that set them off, and hands time
 * to them. UpdateFrame moves the storm and refreshes the epidemic; UpdateHazards advances the
 * schedules together with the drought and the epidemic's step. SetEnabled is the lasting switch,
 * and through m_bEnabled it overrides Pause and Resume. Restore sets every part from a record
 * before it starts any schedule.
 */
#include "gameplay/hazards/FieldEvents.h"

#include "gameplay/hazards/DroughtEvent.h"
#include "gameplay/hazards/InsectEpidemicEvent.h"
#include "gameplay/hazards/StormEvent.h"
#include "records/FieldBackup.h"

CFieldEvents::CFieldEvents(IHazardField* field)
    : m_pField(field), m_pStorm(std::make_unique<CStormEvent>(field)),
      m_pEpidemic(std::make_unique<CInsectEpidemicEvent>(field)), m_pDrought(std::make_unique<CDroughtEvent>(field)) {
    m_pStorm->owner = nullptr;
    // The storm gets the address of a member, and the lists and the trigger get raw pointers to
    // the hazards, so these links last only as long as this object.
    m_pStorm->epidemicTrigger = &m_EpidemicTrigger;
    m_pDrought->storm = m_pStorm.get();
    m_StormList.target = m_pStorm.get();
    m_EpidemicTrigger.target = m_pEpidemic.get();
    m_DroughtList.target = m_pDrought.get();
}

CFieldEvents::~CFieldEvents() = default;

template <class F>
void CFieldEvents::ForEachHole(F f) {
    if (!m_pField) return;
    for (int n = 1; n <= IHazardField::kHoles; n++)
        if (IHazardHole* h = m_pField->HazardHole(n)) f(*h);
}

void CFieldEvents::Backup(CFieldBackup* record) const {
    if (!record) return;
    m_StormList.Backup(&record->stormTimes);
    m_pStorm->SaveState(&record->storm);
    // The epidemic, its trigger and the drought list are not written: they
    // keep the template's values, so every visit starts them afresh.
}

void CFieldEvents::Restore(const CFieldBackup& record, bool viewMode) {
    m_bEnabled = true;
    m_pStorm->Clear();
    m_StormList.Restore(record.stormTimes);
    m_pStorm->RestoreState(record.storm);
    m_EpidemicTrigger.Restore(record.epidemicTrigger);
    m_pEpidemic->Restore(record.epidemic);
    m_DroughtList.Restore(record.droughtTimes);
    if (!viewMode) {
        m_StormList.Start();
        m_DroughtList.Start();
        m_EpidemicTrigger.Enable();
    }
}

void CFieldEvents::UpdateFrame(float g, float dt) {
    // Strength is read before the storm's Update, so the sky and the wind follow the value the
    // storm had before this step.
    const float s = m_pStorm->Strength();
    if (m_pField) {
        m_pField->FollowStorm(s);
        m_pStorm->speedFactor = m_pField->ClockSpeed();
    }
    m_pStorm->Update(dt);
    m_pEpidemic->Update(g);
}

void CFieldEvents::UpdateHazards(float g) {
    m_StormList.Update(g);
    m_DroughtList.Update(g);
    m_pDrought->Update(g);
    if (!m_pEpidemic->IsActive() && !m_pStorm->IsActive()) m_EpidemicTrigger.Update(g);
    m_pEpidemic->Step(g);
}

void CFieldEvents::Stop() {
    m_pStorm->Stop();
    m_pDrought->Stop();
    m_pEpidemic->Stop();
}

void CFieldEvents::SetEnabled(bool on) {
    m_bEnabled = on;
    if (on) {
        m_StormList.Start();
        // A weight of 0 makes the epidemic's Start return before it strikes a hole, so the trigger
        // is not touched here. Insects already out are not removed.
        m_pEpidemic->State().weight = 1.0f;
        m_DroughtList.Start();
    } else {
        m_StormList.Disable();
        m_DroughtList.Disable();
        m_pEpidemic->State().weight = 0.0f;
    }
    ForEachHole([on](IHazardHole& h) { h.EnableThirstTimer(on); });
}

void CFieldEvents::Pause() {
    if (!m_bEnabled) return;
    m_StormList.Disable();
    m_DroughtList.Disable();
    m_EpidemicTrigger.Disable();
    ForEachHole([](IHazardHole& h) {
        h.EnableEffects(false);
        h.EnableThirstTimer(false);
    });
}

void CFieldEvents::Resume() {
    // Without this test the end of a speed-up would restart lists that SetEnabled(false) had
    // stopped.
    if (!m_bEnabled) return;
    m_StormList.Start();
    m_DroughtList.Start();
    m_EpidemicTrigger.Enable();
    ForEachHole([](IHazardHole& h) {
        h.EnableEffects(true);
        h.EnableThirstTimer(true);
    });
}

void CFieldEvents::SetThirstSuppressed(bool on) {
    m_DroughtList.suspended = on;
    ForEachHole([on](IHazardHole& h) { h.SuppressThirst(on); });
}
