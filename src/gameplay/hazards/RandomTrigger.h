// CRandomTrigger: starts its target after random intervals between the
// shortest and the longest one, in game seconds (a hole's thirst, the insect
// epidemic). Time counts only while the target is not running. The
// intervals are drawn from the engine's generator.
#pragma once

struct CTriggerRecord;
class CEffect;

class CRandomTrigger {
public:
    // The shortest interval a trigger waits: an interval of 0 (a record's
    // default) would fire on every frame.
    static constexpr float kMinInterval = 0.5f;

    void Enable() { enabled = true; }
    void Disable() { enabled = false; }
    void Reset() { elapsed = 0.0f; }
    void Roll();
    void Fire();
    void Update(float g);
    void Backup(CTriggerRecord* record) const;
    // Values that are not finite numbers count as 0; the bounds are put in
    // order and held to kMinInterval.
    void Restore(const CTriggerRecord& record);

    bool enabled = false;
    bool suspended = false;     // firing restarts the timing, the target does not start
    CEffect* target = nullptr;
    float elapsed = 0.0f;
    float shortest = 0.0f;
    float longest = 0.0f;
    float current = 0.0f;       // the interval drawn
};
