// The value processor's parameter block: a level's crossing settings (target
// plant, base plants, ideal value, step), kept as 64 bytes inside the level
// record and handed to the value processor when a level is prepared.
#pragma once

#include <cstddef>
#include <cstdint>

struct CDNAProcessorParams {
    int32_t target = -1; // library index of the level's target plant; -1 none
    int32_t basePlants[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t mode = 2;  // group list mode; the field always sets 2
    uint8_t reset = 0; // non-zero: forget all plant values when prepared
    uint8_t resetPad[3] = {};
    int32_t idealValue = 30; // value of an ideal plant
    int32_t increment = 5;   // modulus of the value step
    int32_t seed = 0;        // the level's run id; not used by crossing
};
static_assert(sizeof(CDNAProcessorParams) == 64);
static_assert(offsetof(CDNAProcessorParams, basePlants) == 4);
static_assert(offsetof(CDNAProcessorParams, mode) == 44);
static_assert(offsetof(CDNAProcessorParams, reset) == 48);
static_assert(offsetof(CDNAProcessorParams, idealValue) == 52);
static_assert(offsetof(CDNAProcessorParams, increment) == 56);
static_assert(offsetof(CDNAProcessorParams, seed) == 60);
