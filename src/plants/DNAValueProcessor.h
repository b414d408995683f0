// The value processor, the active crossing processor of every level's field:
// a child takes each leaf group from a parent or, now and then, from a base
// plant of the zone, and a new plant's value is the better parent's value
// raised by a step derived from the two hashes. A plant whose value reaches
// the level's ideal value is an ideal plant, the goal of a story level.
#pragma once

#include <cstddef>
#include <cstdint>

#include "plants/DNAProcessor.h"

// The parameter block, saved as 64 bytes inside the level record.
struct CDNAProcessorParams {
    int32_t target = -1;       // library index of the level's target plant; -1 none
    int32_t basePlants[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t mode = 2;          // group list mode; the field always sets 2
    uint8_t reset = 0;         // non-zero: forget all plant values when prepared
    uint8_t resetPad[3] = {};
    int32_t idealValue = 30;   // value of an ideal plant
    int32_t increment = 5;     // modulus of the value step
    int32_t seed = 0;          // the level's run id; not used by crossing
};
static_assert(sizeof(CDNAProcessorParams) == 64);
static_assert(offsetof(CDNAProcessorParams, basePlants) == 4);
static_assert(offsetof(CDNAProcessorParams, mode) == 44);
static_assert(offsetof(CDNAProcessorParams, reset) == 48);
static_assert(offsetof(CDNAProcessorParams, idealValue) == 52);
static_assert(offsetof(CDNAProcessorParams, increment) == 56);
static_assert(offsetof(CDNAProcessorParams, seed) == 60);

class CDNAValueProcessor : public CDNAProcessor {
public:
    explicit CDNAValueProcessor(CDNATable* library);

    bool IsIdeal(CDNARecord* record) override;
    bool IsIdealIndex(int index) override;
    bool NeedsMore(const std::vector<int>& indices) override;
    int GetStars(const CDNARecord* record) override;
    int GetIdealStars() override { return GetIdealValue(); }
    // ResetValues.
    void Prepare() override { ResetValues(); }
    void CrossImpl(CDNARecord* first, CDNARecord* second, CDNARecord* child, bool mark) override;
    void* GetParams() override { return &m_params; }

    CDNAProcessorParams& Params() { return m_params; }
    void SetParams(const CDNAProcessorParams& p) { m_params = p; }
    void SaveState(CDNAProcessorParams* out) const { *out = m_params; }

    int GetIdealValue() const { return m_params.idealValue; }
    // Unless free gardening, and only with the reset flag: target -1 and the
    // value of every library record -1 (unknown in this level).
    void ResetValues();
    // 0 for equal hashes, else (sum of the hashes mod increment) + 1; an
    // increment below 1 counts as 1.
    int GetValueBonus(const CDNARecord* a, const CDNARecord* b) const;
    int GetIncrement() const { return m_params.increment < 1 ? 1 : m_params.increment; }

private:
    CDNAProcessorParams m_params;
};
