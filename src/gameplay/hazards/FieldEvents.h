// CFieldEvents: the level's hazard scheduler. It owns the storm with its
// time list, the insect epidemic with its random trigger and the drought
// with its time list, all timed in game seconds. Only the storm's list and
// state are written back to the level record: the epidemic, its trigger and
// the drought list start from the template's values at every visit. The
// field owns it; it and its hazards reach the field as an IHazardField.
#pragma once

#include <memory>

#include "gameplay/hazards/HazardField.h"
#include "gameplay/hazards/RandomTrigger.h"
#include "gameplay/hazards/TimeList.h"
class CStormEvent;
class CInsectEpidemicEvent;
class CDroughtEvent;
struct CFieldBackup;

class CFieldEvents {
public:
    explicit CFieldEvents(IHazardField* field);
    ~CFieldEvents();

    void Backup(CFieldBackup* record) const;
    // viewMode: the lists are not started and the trigger stays as stored.
    void Restore(const CFieldBackup& record, bool viewMode);
    // Every frame, whatever the mode: the storm's strength to the sky and the
    // wind, the storm with the real step, the epidemic with the game step.
    void UpdateFrame(float g, float dt);
    // Outside view mode and free gardening, while no countdown runs.
    void UpdateHazards(float g);
    // At completion: the storm, the drought and the epidemic stop.
    void Stop();
    void SetEnabled(bool on);
    // The speed-up: timers stop and the holes' effects are disabled.
    void Pause();
    void Resume();
    void SetEpidemicSuppressed(bool on) { m_EpidemicTrigger.suspended = on; }
    void SetThirstSuppressed(bool on);

    bool IsEnabled() const { return m_bEnabled; }
    CStormEvent* Storm() { return m_pStorm.get(); }
    CInsectEpidemicEvent* Epidemic() { return m_pEpidemic.get(); }
    CDroughtEvent* Drought() { return m_pDrought.get(); }
    CTimeList& StormList() { return m_StormList; }
    CTimeList& DroughtList() { return m_DroughtList; }
    CRandomTrigger& EpidemicTrigger() { return m_EpidemicTrigger; }

private:
    template <class F>
    void ForEachHole(F f);

    bool m_bEnabled = true;
    IHazardField* m_pField;
    CTimeList m_StormList;
    std::unique_ptr<CStormEvent> m_pStorm;
    CRandomTrigger m_EpidemicTrigger;
    std::unique_ptr<CInsectEpidemicEvent> m_pEpidemic;
    CTimeList m_DroughtList;
    std::unique_ptr<CDroughtEvent> m_pDrought;
};
