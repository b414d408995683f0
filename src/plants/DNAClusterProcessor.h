// The cluster processor: crosses by the three cluster groups (trunk and limbs,
// leaves, flowers). Each plant carries one cluster id (0..9) per group, the
// base plant it took that group from; a child's id comes from its parents'
// ids through one of three library-independent 10 x 10 mix tables, and the
// group is copied from the base plant of that id. The field keeps one and
// saves its parameter block but never makes it the active processor.
#pragma once

#include <cstddef>
#include <cstdint>

#include "plants/DNAProcessor.h"

struct CClusterProcessorParams {
    int32_t target = -1;
    int32_t basePlants[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t mode = 0;
    int32_t depth = 1; // crosses that make the target
};
static_assert(sizeof(CClusterProcessorParams) == 52);

// Marks of crossed id pairs: [cluster][a][b].
using CClusterPairMarks = uint8_t[3][10][10];

class CDNAClusterProcessor : public CDNAProcessor {
public:
    static constexpr int kClusters = 3;
    static constexpr int kIds = 10;
    static constexpr int kMaxDepth = 64; // the depth comes from a level record: clamped

    explicit CDNAClusterProcessor(CDNATable* library);

    int GetStars(const CDNARecord* record) override;
    void SetZone(int zone) override;
    void Prepare() override;
    void CrossImpl(CDNARecord* first, CDNARecord* second, CDNARecord* child, bool mark) override;
    void* GetParams() override { return &m_Params; }

    CClusterProcessorParams& Params() { return m_Params; }
    void SetPairMarks(CClusterPairMarks* marks) { m_pPairMarks = marks; }
    // Crosses base plants depth times and takes the result as the target.
    void MakeTarget();

    // The three mix tables, built from the save image's seed.
    static void BuildClusterMixTables(int seed);
    static int GetMixCell(int table, int a, int b) { return s_mix[table][a][b]; }

private:
    static int ClampId(int id) { return id < 0 ? 0 : (id >= kIds ? kIds - 1 : id); }

    uint32_t m_nNoTarget = 0; // stays 0
    uint32_t m_nReserved = 0;
    CClusterProcessorParams m_Params;
    CClusterPairMarks* m_pPairMarks = nullptr;
    std::vector<std::unique_ptr<CGeneGroup>> m_ClusterGroups; // sets 1, 2, 3

    static uint8_t s_mix[kClusters][kIds][kIds];
};
