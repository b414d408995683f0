// CDroughtEvent: the field-wide drought, started by the drought time list.
// Nothing happens during a storm or on a field without plants; otherwise
// "Sound.Drought" plays and, a fifth of a second later, every planted hole
// gets thirsty. The thirst then belongs to the holes. Stop quenches them.
#pragma once

#include "app/Sound.h"
#include "gameplay/effects/Effect.h"
#include "gameplay/hazards/HazardField.h"

class CDroughtEvent : public CEffect {
public:
    static constexpr float kDelay = 0.2f; // seconds from the sound to the thirst

    explicit CDroughtEvent(IHazardField* field) : m_pField(field) { m_Sound.Load("Sound.Drought"); }
    void Start() override;
    void Stop() override;
    void Update(float dt) override;

    // Seconds left before the holes get thirsty; 0 when none is pending.
    float Delay() const { return m_Delay; }

    // The field's storm, during which no drought comes (the scheduler's).
    const CEffect* storm = nullptr;

protected:
    IHazardField* m_pField;
    CSound m_Sound;
    float m_Delay = 0.0f;

private:
    bool AnyPlant() const;
};
