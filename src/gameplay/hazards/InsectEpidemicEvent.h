// CInsectEpidemicEvent: the insect epidemic, started by its random trigger
// (never while a storm or another epidemic runs): insects strike one planted
// hole, or several once the cooldown has run out and the chance says so;
// which ones is drawn by the engine's generator seeded from the clock.
// Its parameters are the level record's 20 epidemic bytes (kept from the
// template: never written back). It stays active while any hole has insects.
#pragma once

#include "app/Sound.h"
#include "gameplay/effects/Effect.h"
#include "gameplay/hazards/HazardField.h"
#include "records/FieldBackup.h"

class CInsectEpidemicEvent : public CEffect {
public:
    explicit CInsectEpidemicEvent(IHazardField* field) : m_pField(field) { m_Sound.Load("Sound.InsectEpidemy"); }
    void Start() override;
    void Stop() override;
    // The cooldown runs down; active while any hole has insects.
    void Update(float dt) override;
    // The periodic step, run by the scheduler's hazard update.
    virtual void Step(float g) { (void)g; }
    // The level's parameters; the epidemic is idle afterwards.
    virtual void Restore(const CEpidemicState& in);
    // Every hole's insects die (the NoInsects bonus).
    virtual void KillAllInsects();

    CEpidemicState& State() { return m_State; }
    // How many holes the last Start struck.
    int LastStruck() const { return m_LastStruck; }

protected:
    IHazardField* m_pField;
    CEpidemicState m_State;
    CSound m_Sound;
    int m_LastStruck = 0;
};
