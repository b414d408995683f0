#include "gameplay/hazards/TimeList.h"

#include <algorithm>
#include <cmath>

#include "gameplay/effects/Effect.h"
#include "records/FieldBackup.h"

float CTimeList::IntervalAt(uint32_t i) const {
    if (i >= times.size()) return 0.0f;
    return i == 0 ? times[0] : times[i] - times[i - 1];
}

void CTimeList::Start() {
    if (nextIndex == 0 && !times.empty()) {
        nextInterval = times[0];
        nextIndex = 1;
    }
    active = true;
}

void CTimeList::Update(float g) {
    if (!active || nextInterval == 0.0f) return;
    if (target && target->IsActive()) return;
    elapsed += g;
    if (nextInterval <= elapsed) Fire();
}

void CTimeList::Fire() {
    elapsed = 0.0f;
    if (!suspended && target && nextInterval != 0.0f) {
        target->Start();
        target->PlaySound();
    }
    // After the last time the index goes one past the list, so that a
    // finished list stays finished across a backup and restore.
    if (nextIndex >= times.size()) {
        nextInterval = 0.0f;
        nextIndex = static_cast<uint32_t>(times.size()) + 1;
    } else {
        nextInterval = IntervalAt(nextIndex);
        nextIndex++;
    }
}

void CTimeList::Backup(CTimeListRecord* record) const {
    if (!record) return;
    for (int i = 0; i < CTimeListRecord::kTimes; i++)
        record->times[i] = i < static_cast<int>(times.size()) ? times[i] : 0.0f;
    record->next = nextIndex;
    record->active = active ? 1 : 0;
    record->sinceLast = elapsed;
}

void CTimeList::Restore(const CTimeListRecord& record) {
    times.clear();
    for (int i = 0; i < CTimeListRecord::kTimes; i++) {
        const float t = record.times[i];
        if (!(std::isfinite(t) && t > 0.0f)) break; // also ends a list whose first time is 0
        times.push_back(t);
    }
    std::sort(times.begin(), times.end());
    nextIndex = record.next;
    active = record.active != 0;
    elapsed = std::isfinite(record.sinceLast) && record.sinceLast >= 0.0f ? record.sinceLast : 0.0f;
    suspended = false;
    if (nextIndex == 0) {
        nextInterval = 0.0f; // Start takes the first time
    } else if (nextIndex > times.size()) {
        nextIndex = static_cast<uint32_t>(times.size()) + 1;
        nextInterval = 0.0f;
    } else {
        // The index names the next time to fire; the interval leads up to it
        // from the one before.
        nextInterval = IntervalAt(nextIndex - 1);
    }
}
