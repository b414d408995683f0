// CInsectsEffect: the pests on a plant. The hole starts it (an epidemic, a
// restored level) and stops it (spraying, a storm, removal); it reports to
// its listener with sender 11 when insects appear. Its state is the hole's
// 1,288-byte insects record. This body keeps the record as it came (with
// the count of insects held to the record's twenty slots); flying, climbing
// and draining come with the effect's own settings
// ("Gameplay.Effect.Insects").
#pragma once

#include "gameplay/Effect.h"
#include "records/FieldBackup.h"

class CFieldHole;

// The level's insect parameters, copied from the level record on restore.
struct CInsectLevelParams {
    float moveSpeed = 5.0f;
    float spawnRadius = 10.0f;
    float spawnPeriod = 0.5f;
    int count = 2; // 0..20
};

class CInsectsEffect : public CEffect {
public:
    explicit CInsectsEffect(CFieldHole* hole) : m_pHole(hole) {}
    void Start() override { Activate(); }
    void Stop() override { Deactivate(); }
    // Clears the insects' state (a storm blows them away).
    virtual void Clear() { m_Record = CInsectsBackup(); active = false; }
    virtual void Backup(CInsectsBackup* out) const;
    virtual void Restore(const CInsectsBackup& in);
    // The insect under a point of the hole's space.
    virtual bool HitInsect(float px, float py) { (void)px; (void)py; return false; }
    void SetZone(int z) { zone = z; }

    int zone = 1;
    static CInsectLevelParams s_Level;

protected:
    CFieldHole* m_pHole;
    CInsectsBackup m_Record;
};
