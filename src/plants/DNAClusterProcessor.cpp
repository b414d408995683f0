/*
 * Crosses plants as three cluster groups, each named by an id that points to one of the zone's
 * base entries. Crosses need two earlier steps: BuildClusterMixTables fills the tables shared by
 * the processors of this class, and SetZone ties the ids to base plants. Init of the base class
 * then calls Prepare, which has MakeTarget pick a target if none is set. MakeTarget itself runs a
 * chain of crosses through Cross, which seeds the generator and hands over to CrossImpl.
 */
#include "plants/DNAClusterProcessor.h"

#include <cstring>

#include "app/Globals.h"
#include "plants/DNATable.h"

uint8_t CDNAClusterProcessor::s_mix[kClusters][kIds][kIds] = {};

CDNAClusterProcessor::CDNAClusterProcessor(CDNATable* library)
    : CDNAProcessor(library),
      m_ClusterGroups(BuildGeneGroupList(0))
{
    (void)m_nReserved;
}

void CDNAClusterProcessor::BuildClusterMixTables(int seed)
{
    // Each table has its own seed: seed 7 gives 7, 107 and 207. The order of the draws is part of
    // the result, since another order would give other tables for the same save.
    for (int t = 0; t < kClusters; ++t) {
        // The seed comes from the save image: the sum wraps round as 32 bits.
        hge->Random_Seed(static_cast<int>(static_cast<uint32_t>(seed) + 100u * static_cast<uint32_t>(t)));
        for (int i = 0; i < kIds; ++i) {
            // Two equal ids give that id back, and the mirrored cells below make the result
            // independent of parent order.
            s_mix[t][i][i] = static_cast<uint8_t>(i);
            for (int j = 0; j < i; ++j) {
                const int v = hge->Random_Int(0, 9);
                s_mix[t][i][j] = s_mix[t][j][i] = static_cast<uint8_t>(v);
            }
        }
    }
}

void CDNAClusterProcessor::SetZone(int zone)
{
    CDNAProcessor::SetZone(zone);
    if (!m_pBaseSet)
        return;
    for (int k = 0; k < CBaseSet::kEntries; ++k) {
        CBasePlantEntry& e = m_pBaseSet->entries[k];
        std::memset(e.marks, 0, sizeof e.marks);
        if (CDNARecord* r = m_pLibrary ? m_pLibrary->Get(e.plantIndex) : nullptr)
            r->clusterIds[0] = r->clusterIds[1] = r->clusterIds[2] = k;
    }
}

int CDNAClusterProcessor::GetStars(const CDNARecord* record)
{
    const CDNARecord* target = m_pLibrary ? m_pLibrary->Get(m_Params.target) : nullptr;
    if (!record || !target)
        return 0;
    int n = 0;
    for (int c = 0; c < kClusters; ++c)
        if (record->clusterIds[c] == target->clusterIds[c])
            ++n;
    return n;
}

void CDNAClusterProcessor::CrossImpl(CDNARecord* first, CDNARecord* second, CDNARecord* child, bool mark)
{
    const CDNARecord* target = m_pLibrary->Get(m_Params.target);
    for (int c = 0; c < kClusters; ++c) {
        // -1 never equals a clamped id, so without a target the mix table decides.
        const int t = target ? target->clusterIds[c] : -1;
        // Cluster ids come from plant files: clamped into the tables.
        const int a = ClampId(first->clusterIds[c]);
        const int b = ClampId(second->clusterIds[c]);
        // The target's id wins when either parent has it: with target id 4, parents 4 and 7 give
        // 4; with target id 2 they give s_mix[c][4][7].
        const int id = a == t ? a : (b == t ? b : s_mix[c][a][b]);

        const CDNARecord* source = GetBaseRecord(id);
        if (!source)
            source = first;
        m_ClusterGroups[static_cast<size_t>(c)]->CopyTo(source->genes, child->genes);
        child->clusterIds[c] = id;

        if (mark) {
            if (m_pPairMarks) {
                (*m_pPairMarks)[c][a][b] = 1;
                (*m_pPairMarks)[c][b][a] = 1;
            }
            if (CBasePlantEntry* e = GetBaseEntry(id))
                e->marks[c] = 1;
        }
    }
}

void CDNAClusterProcessor::MakeTarget()
{
    const int count = static_cast<int>(m_BaseIndices.size());
    if (count < 2 || !m_pLibrary)
        return;
    // Draw both again until they name different plants: only when the list
    // holds two different plants at all, else the draw would never end.
    bool twoPlants = false;
    for (int i = 1; i < count && !twoPlants; ++i)
        twoPlants = m_BaseIndices[static_cast<size_t>(i)] != m_BaseIndices[0];
    if (!twoPlants)
        return;

    int i, j;
    do {
        i = hge->Random_Int(0, count - 1);
        j = hge->Random_Int(0, count - 1);
    } while (m_BaseIndices[static_cast<size_t>(i)] == m_BaseIndices[static_cast<size_t>(j)]);

    CDNARecord* firstRec = m_pLibrary->Get(m_BaseIndices[static_cast<size_t>(i)]);
    CDNARecord* secondRec = m_pLibrary->Get(m_BaseIndices[static_cast<size_t>(j)]);
    if (!firstRec || !secondRec)
        return;

    // Copies, so that the chain of crosses does not write to the records in the library.
    CDNARecord current = *firstRec;
    CDNARecord other = *secondRec;
    const int depth = m_Params.depth < 0 ? 0 : (m_Params.depth > kMaxDepth ? kMaxDepth : m_Params.depth);
    for (int d = 0; d < depth; ++d) {
        CDNARecord child;
        Cross(&current, &other, &child, false);
        current = child;
        // Cross has just seeded the generator if the two hashes differed, so this draw then
        // follows from that pair.
        const CDNARecord* next = m_pLibrary->Get(m_BaseIndices[static_cast<size_t>(hge->Random_Int(0, count - 1))]);
        if (!next)
            break;
        other = *next;
    }

    current.hash = m_pLibrary->Hash(current);
    // A record with the same hash is reused as the target instead of being stored a second time.
    int index = m_pLibrary->FindByHash(current.hash);
    if (index < 0)
        index = m_pLibrary->Append(&current, 1);
    if (index >= 0)
        m_Params.target = index;
}

void CDNAClusterProcessor::Prepare()
{
    if (m_nNoTarget)
        m_Params.target = -1;
    else if (m_Params.target < 0)
        MakeTarget();

    if (!m_pLibrary)
        return;
    // A listed plant with ids 3, 3, 3 marks base entry 3 for the three clusters; ids outside 0..9
    // have no entry and are passed over.
    for (int index : m_BaseIndices) {
        const CDNARecord* r = m_pLibrary->Get(index);
        if (!r)
            continue;
        for (int c = 0; c < kClusters; ++c)
            if (CBasePlantEntry* e = GetBaseEntry(r->clusterIds[c]))
                e->marks[c] = 1;
    }
}
