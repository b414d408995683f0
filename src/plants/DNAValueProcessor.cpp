#include "plants/DNAValueProcessor.h"

#include <cstring>

#include "app/Globals.h"
#include "plants/DNATable.h"

CDNAValueProcessor::CDNAValueProcessor(CDNATable* library)
    : CDNAProcessor(library)
{
}

bool CDNAValueProcessor::IsIdeal(CDNARecord* record)
{
    if (!record || !m_pLibrary)
        return false;
    if (record->hash == 0)
        record->hash = m_pLibrary->Hash(*record);
    if (m_Params.target >= 0 && m_pLibrary->FindByHash(record->hash) == m_Params.target)
        return true;
    // The factor is worked out exactly and rounded once to a float (so 3 stars
    // with an empty last star give 2/3 as a float, and 0.84 x 75 stays 63). A
    // star count below 1 from the ini counts as 1 rather than dividing by 0.
    const int stars = g_DNAProcessorSettings.ideal_stars_num < 1 ? 1 : g_DNAProcessorSettings.ideal_stars_num;
    const float factor = static_cast<float>(
        1.0 - (1.0 - static_cast<double>(g_DNAProcessorSettings.last_star_fill)) / static_cast<double>(stars));
    return factor * static_cast<float>(m_Params.idealValue) <= static_cast<float>(record->value);
}

bool CDNAValueProcessor::IsIdealIndex(int index)
{
    return IsIdeal(m_pLibrary ? m_pLibrary->Get(index) : nullptr);
}

bool CDNAValueProcessor::NeedsMore(const std::vector<int>& indices)
{
    return indices.size() < 2;
}

int CDNAValueProcessor::GetStars(const CDNARecord* record)
{
    if (!record || record->value < 0)
        return 0;
    return record->value;
}

void CDNAValueProcessor::ResetValues()
{
    if (m_bFree || !m_Params.reset)
        return;
    m_Params.target = -1;
    if (!m_pLibrary)
        return;
    for (int i = 0; i <= m_pLibrary->GetMaxIndex(); ++i)
        if (CDNARecord* r = m_pLibrary->Get(i))
            r->value = -1;
}

int CDNAValueProcessor::GetValueBonus(const CDNARecord* a, const CDNARecord* b) const
{
    if (a->hash == b->hash)
        return 0;
    const uint32_t sum = a->hash + b->hash;
    return static_cast<int>(sum % static_cast<uint32_t>(GetIncrement())) + 1;
}

void CDNAValueProcessor::CrossImpl(CDNARecord* first, CDNARecord* second, CDNARecord* child, bool)
{
    for (const auto& group : m_Groups) {
        const int r = hge->Random_Int(1, 100);
        const CDNARecord* source;
        if (r > g_DNAProcessorSettings.cluster_mix_percent) {
            source = hge->Random_Int(0, 1) ? first : second;
        } else {
            const int k = hge->Random_Int(0, 9);
            source = GetBaseRecord(k);
            // A base entry of -1 or a plant missing from the library: the group
            // comes from a parent instead (the draws stay the same).
            if (!source)
                source = (k & 1) ? second : first;
        }
        group->CopyTo(source->genes, child->genes);
    }

    if (m_bFree)
        return;

    const int found = m_pLibrary->FindByHash(m_pLibrary->Hash(*child));
    if (const CDNARecord* stored = m_pLibrary->Get(found); stored && stored->value >= 0) {
        if (stored != child)
            std::memcpy(static_cast<void*>(child), stored, sizeof(CDNARecord));
        return;
    }
    // Values can come from a plant file: the sum stops at the largest value.
    const int64_t value = static_cast<int64_t>(BetterParentValue(first, second)) + GetValueBonus(first, second);
    child->value = value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value);
}
