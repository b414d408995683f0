// CInsectEpidemicEvent: the insect epidemic, started by its random trigger
// (never while a storm or another epidemic runs): insects strike one or more
// planted holes. Its parameters are the level record's 20 epidemic bytes
// (kept from the template: never written back). This body keeps the
// parameters and ends at once; striking holes comes with the epidemic's own
// behaviour.
#pragma once

#include "gameplay/Effect.h"
#include "records/FieldBackup.h"

class CField;

class CInsectEpidemicEvent : public CEffect {
public:
    explicit CInsectEpidemicEvent(CField* field) : m_pField(field) {}
    void Start() override { Deactivate(); }
    void Stop() override { Deactivate(); }
    // The periodic step, run by the scheduler's hazard update.
    virtual void Step(float g) { (void)g; }
    virtual void Restore(const CEpidemicState& in) { m_State = in; }
    // Every hole's insects die (the NoInsects bonus).
    virtual void KillAllInsects() {}

    CEpidemicState& State() { return m_State; }

protected:
    CField* m_pField;
    CEpidemicState m_State;
};
