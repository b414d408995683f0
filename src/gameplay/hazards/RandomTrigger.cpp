/*
 * Update adds time towards the drawn interval and calls Fire, which clears the count and draws the
 * next interval through Roll before it starts the target. The timing therefore moves on even when
 * the trigger is suspended or has no target. Backup copies the timing to a record, and Restore
 * repairs the numbers it reads back.
 */
#include "gameplay/hazards/RandomTrigger.h"

#include "app/Globals.h"
#include "app/Utils.h"
#include "gameplay/effects/Effect.h"
#include "records/FieldBackup.h"

void CRandomTrigger::Roll() {
    const float v = hge ? hge->Random_Float(shortest, longest) : shortest;
    current = v < kMinInterval ? kMinInterval : v;
}

void CRandomTrigger::Update(float g) {
    if (!enabled) return;
    if (target && target->IsActive()) return;
    elapsed += g;
    if (current <= elapsed) Fire();
}

void CRandomTrigger::Fire() {
    elapsed = 0.0f;
    Roll();
    if (!suspended && target) {
        target->Start();
        target->PlaySound();
    }
}

void CRandomTrigger::Backup(CTriggerRecord* record) const {
    if (!record) return;
    record->enabled = enabled ? 1 : 0;
    record->elapsed = elapsed;
    record->shortest = shortest;
    record->longest = longest;
    record->current = current;
}

void CRandomTrigger::Restore(const CTriggerRecord& record) {
    elapsed = FiniteOr(record.elapsed, 0);
    if (elapsed < 0.0f) elapsed = 0.0f;
    shortest = FiniteOr(record.shortest, 0);
    longest = FiniteOr(record.longest, 0);
    if (longest < shortest) {
        const float t = shortest;
        shortest = longest;
        longest = t;
    }
    if (shortest < kMinInterval) shortest = kMinInterval;
    if (longest < kMinInterval) longest = kMinInterval;
    suspended = false;
    enabled = record.enabled != 0;
    current = FiniteOr(record.current, 0);
    // A stored 0 counts as no interval drawn, so one is rolled, which needs the bounds already in
    // order. A stored 0.2 becomes 0.5.
    if (current == 0.0f) Roll();
    else if (current < kMinInterval) current = kMinInterval;
}
