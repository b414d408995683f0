/*
 * Holds what the crossing processors share: the order and seeding of a cross, the zone's base
 * entries, and the star and target queries. Init builds the groups, collects the base plants and
 * then calls the derived Prepare, which may rely on both. Cross checks and orders the parents,
 * seeds the generator and hands over to the derived CrossImpl. The parameter block is read as
 * 32-bit words: the target, ten base plants, then the mode.
 */
#include "plants/DNAProcessor.h"

#include <cstring>

#include "app/GameConstants.h"
#include "app/Globals.h"
#include "plants/DNATable.h"

CDNAProcessorSettings g_DNAProcessorSettings;

CDNAProcessor::CDNAProcessor(CDNATable* library)
    : m_pLibrary(library)
{
}

CDNAProcessor::~CDNAProcessor() = default;

bool CDNAProcessor::NeedsMore(const std::vector<int>&)
{
    return false;
}

void CDNAProcessor::SetZone(int zone)
{
    if (!m_pBaseSet)
        return;
    // The zone may come from a plant file: an index outside the library is -1.
    for (int k = 0; k < CBaseSet::kEntries; ++k) {
        // Zone 3 with k = 4 gives 10 * 2 + 4 = 24. In 64 bits the product cannot overflow, however
        // extreme the zone.
        const int64_t index = int64_t(CBaseSet::kEntries) * (static_cast<int64_t>(zone) - 1) + k;
        m_pBaseSet->entries[k].plantIndex = (index >= 0 && index < kLibrarySize) ? static_cast<int32_t>(index) : -1;
    }
}

void CDNAProcessor::CrossImpl(CDNARecord*, CDNARecord*, CDNARecord*, bool)
{
}

int CDNAProcessor::CrossSeed(uint32_t firstHash, uint32_t secondHash)
{
    const uint32_t sum = firstHash + secondHash;
    return sum == 0 ? kZeroSumSeed : static_cast<int>(sum);
}

void CDNAProcessor::Cross(CDNARecord* a, CDNARecord* b, CDNARecord* child, bool mark)
{
    if (!a || !b || !child || !m_pLibrary)
        return;
    if (b->hash == 0)
        b->hash = m_pLibrary->Hash(*b);
    if (a->hash == 0)
        a->hash = m_pLibrary->Hash(*a);

    CDNARecord* first = a;
    CDNARecord* second = b;
    // The smaller hash goes first, so both argument orders reach CrossImpl with the same seed and
    // the same operands.
    if (b->hash < a->hash) {
        first = b;
        second = a;
    }
    const uint32_t firstHash = first->hash;
    const uint32_t secondHash = second->hash;
    // Parents of equal hash are not crossed: the child becomes a copy, no marks are made and the
    // generator is not seeded.
    if (firstHash == secondHash) {
        if (child != first)
            std::memcpy(static_cast<void*>(child), first, sizeof(CDNARecord));
        return;
    }

    hge->Random_Seed(CrossSeed(firstHash, secondHash));
    CrossImpl(first, second, child, mark);

    // parentA names the parent with the smaller hash, which may be b. An index set beforehand is
    // kept, and a parent that is not in the library gives -1.
    if (child->parentA < 0)
        child->parentA = m_pLibrary->FindByHash(firstHash);
    if (child->parentB < 0)
        child->parentB = m_pLibrary->FindByHash(secondHash);
}

void CDNAProcessor::CrossByIndex(int ia, int ib, CDNARecord* child, bool mark)
{
    if (!m_pLibrary)
        return;
    Cross(m_pLibrary->Get(ia), m_pLibrary->Get(ib), child, mark);
}

int CDNAProcessor::BetterParentValue(const CDNARecord* a, const CDNARecord* b)
{
    int v = a->value > b->value ? a->value : b->value;
    return v < 0 ? 0 : v;
}

int CDNAProcessor::GetStarsGainOf(CDNARecord* a, CDNARecord* b)
{
    if (!a || !b)
        return 0;
    CDNARecord child;
    Cross(a, b, &child, false);
    // 2 stars with parent values 3 and 1 give -1.
    const int64_t gain = static_cast<int64_t>(GetStars(&child)) - BetterParentValue(a, b);
    return gain < INT32_MIN ? INT32_MIN : (gain > INT32_MAX ? INT32_MAX : static_cast<int>(gain));
}

int CDNAProcessor::GetStarsGain(int ia, int ib)
{
    if (!m_pLibrary)
        return 0;
    return GetStarsGainOf(m_pLibrary->Get(ia), m_pLibrary->Get(ib));
}

int CDNAProcessor::GetStarsByIndex(int index)
{
    return GetStars(m_pLibrary ? m_pLibrary->Get(index) : nullptr);
}

void CDNAProcessor::CollectBaseIndices()
{
    m_BaseIndices.clear();
    const int32_t* words = ParamWords();
    for (int k = 1; k <= 10; ++k)
        if (words[k] >= 0)
            m_BaseIndices.push_back(words[k]);
}

void CDNAProcessor::Init(bool freeGardening)
{
    m_bFree = freeGardening ? 1 : 0;
    BuildGroups(ParamWords()[11]);
    CollectBaseIndices();
    Prepare();
}

void CDNAProcessor::BuildGroups(int mode)
{
    m_Groups = BuildGeneGroupList(mode);
}

CBasePlantEntry* CDNAProcessor::GetBaseEntry(int k)
{
    if (!m_pBaseSet || k < 0 || k >= CBaseSet::kEntries)
        return nullptr;
    return &m_pBaseSet->entries[k];
}

CDNARecord* CDNAProcessor::GetBaseRecord(int k)
{
    const CBasePlantEntry* e = GetBaseEntry(k);
    if (!e || !m_pLibrary)
        return nullptr;
    return m_pLibrary->Get(e->plantIndex);
}

bool CDNAProcessor::IsTarget(int index)
{
    // The first test keeps a failed lookup (-1) from matching an unset target (-1).
    return index >= 0 && index == ParamWords()[0];
}

bool CDNAProcessor::IsTargetRecord(CDNARecord* record)
{
    if (!record || !m_pLibrary)
        return false;
    if (record->hash == 0)
        record->hash = m_pLibrary->Hash(*record);
    return IsTarget(m_pLibrary->FindByHash(record->hash));
}
