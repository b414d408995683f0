// The base plants of one zone as the save image keeps them: ten entries of a
// library index and one mark byte per cluster group (trunk and limbs, leaves,
// flowers). The field points its crossing processors at the set of its zone.
#pragma once

#include <cstddef>
#include <cstdint>

#include "app/GameConstants.h"

struct CBasePlantEntry {
    int32_t plantIndex; // library index; -1 none
    uint8_t marks[3];   // one per cluster group; 0 in a fresh image
    uint8_t reserved;
};

struct CBaseSet {
    static constexpr int kEntries = kBasePlantsPerZone;
    CBasePlantEntry entries[kEntries];
};

static_assert(sizeof(CBasePlantEntry) == 8);
static_assert(offsetof(CBasePlantEntry, marks) == 4);
static_assert(sizeof(CBaseSet) == 80);
