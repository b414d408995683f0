// CStormEvent: the field-wide storm, started by the storm time list. It sits
// in the field's drawing list at depth 1.01, tells every hole when it starts
// and ends, darkens the sky and steadies the wind with its strength, and
// reports to the field with sender 12. Its state is the level record's 36
// storm bytes. This body runs the storm's time (a duration drawn from the
// level's range, counted in game seconds) with a plain strength ramp; rain,
// lightning and sound come with the storm's own settings
// ("Gameplay.Effect.Storm").
#pragma once

#include "gameplay/Effect.h"
#include "records/FieldBackup.h"

class CField;
class CRandom;

class CStormEvent : public CEffect {
public:
    explicit CStormEvent(CField* field);
    void Start() override;
    void Stop() override;
    // dt is the real frame time; the storm's duration runs on dt x speed.
    void Update(float dt) override;
    // The rain, drawn over everything in the field's space.
    virtual void RenderRain() {}
    void Reset() override;
    virtual void Backup(CStormState* out) const;
    virtual void Restore(const CStormState& in);

    float Strength() const { return m_State.strength; }
    float speedFactor = 1.0f;   // the clock's, set every frame
    CRandom* random = nullptr;  // the field's generator for the duration roll

protected:
    CField* m_pField;
    CStormState m_State;
};
