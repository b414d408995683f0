// The tree designer's slot in the save image.
#pragma once

#include <cstddef>
#include <cstdint>

#include "records/DNARecord.h"

// The save image's slot of the work plant: the record (discovery time 1 when
// a work plant was saved, 0 when none) and the preview plant's seed (-1 none).
#pragma pack(push, 4)
struct CDesignerBackup {
    CDNARecord record;
    int32_t previewSeed;
};
#pragma pack(pop)
static_assert(sizeof(CDesignerBackup) == 564);
static_assert(offsetof(CDesignerBackup, previewSeed) == 560);
