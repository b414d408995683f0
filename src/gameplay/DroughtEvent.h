// CDroughtEvent: the field-wide drought, started by the drought time list:
// every planted hole gets thirsty (never during a storm). This body makes
// the holes thirsty at once and ends; the delay and sound come with the
// drought's own behaviour.
#pragma once

#include "gameplay/Effect.h"

class CField;

class CDroughtEvent : public CEffect {
public:
    explicit CDroughtEvent(CField* field) : m_pField(field) {}
    void Start() override;
    void Stop() override { Deactivate(); }

protected:
    CField* m_pField;
};
