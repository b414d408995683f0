// CTimeList: fires its target (a storm, a drought) at the listed times of a
// level, in game seconds. Time counts only while the target is not running,
// so a long event delays all later times of its list by as much. The field
// events own the lists; the times come from the level record.
#pragma once

#include <cstdint>
#include <vector>

struct CTimeListRecord;
class CEffect;

class CTimeList {
public:
    void Start();
    void Disable() { active = false; }
    void Fire();
    void Update(float g);
    void Backup(CTimeListRecord* record) const;
    // Reads the times up to the first 0 after entry 0 (at most 256), sorted
    // ascending; a time that is not a finite positive number ends the list.
    void Restore(const CTimeListRecord& record);

    // Nothing more to fire.
    bool IsFinished() const { return nextInterval == 0.0f && nextIndex != 0; }

    bool active = false;
    bool suspended = false;       // firing keeps the timing, the target does not start
    CEffect* target = nullptr;
    float elapsed = 0.0f;         // seconds since the last firing
    float nextInterval = 0.0f;    // seconds from the last firing to the next; 0 nothing more
    std::vector<float> times;     // ascending
    uint32_t nextIndex = 0;       // the next time to fire; 0 not started; past the end: finished

private:
    // The interval to the time at the index, 0 past the last time.
    float IntervalAt(uint32_t index) const;
};
