// The value processor, the active crossing processor of every level's field:
// a child takes each leaf group from a parent or, now and then, from a base
// plant of the zone, and a new plant's value is the better parent's value
// raised by a step derived from the two hashes. A plant whose value reaches
// the level's ideal value is an ideal plant, the goal of a story level.
#pragma once

#include <cstddef>
#include <cstdint>

#include "plants/DNAProcessor.h"
#include "records/DNAProcessorParams.h"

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
    void* GetParams() override { return &m_Params; }

    CDNAProcessorParams& Params() { return m_Params; }
    void SetParams(const CDNAProcessorParams& p) { m_Params = p; }
    void SaveState(CDNAProcessorParams* out) const { *out = m_Params; }

    int GetIdealValue() const { return m_Params.idealValue; }
    // Unless free gardening, and only with the reset flag: target -1 and the
    // value of every library record -1 (unknown in this level).
    void ResetValues();
    // 0 for equal hashes, else (sum of the hashes mod increment) + 1; an
    // increment below 1 counts as 1.
    int GetValueBonus(const CDNARecord* a, const CDNARecord* b) const;
    int GetIncrement() const { return m_Params.increment < 1 ? 1 : m_Params.increment; }

private:
    CDNAProcessorParams m_Params;
};
