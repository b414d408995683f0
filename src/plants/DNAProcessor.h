// The crossing processor: turns two parent plants into one child record. The
// engine's generator is seeded from the two parents' gene hashes just before
// the cross and every choice is drawn in a fixed order, so the same two plants
// always give the same child, in either order. The processor walks its list
// of gene groups (by mode) and the cross body of the derived class fills each
// group from a parent or from one of the zone's ten base plants.
//
// The field of a level owns one value processor (the active one) and one
// cluster processor; both reach the plant library through the pointer given
// to them and the zone's base-plant set kept in the save image.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "plants/GeneGroups.h"
#include "records/BaseSet.h"
#include "records/DNARecord.h"

class CDNATable;

// Tuning values of "Gameplay.DNAProcessor", read once after the loading screen.
struct CDNAProcessorSettings {
    int cluster_mix_percent = 25; // chance in percent that a group comes from a base plant
    int ideal_stars_num = 5;      // stars of the star display; divisor of the ideal test
    float last_star_fill = 1.0f;  // how full the last star must be in the ideal test
};
extern CDNAProcessorSettings g_DNAProcessorSettings;
void LoadDNAProcessorSettings();

class CDNAProcessor {
public:
    explicit CDNAProcessor(CDNATable* library);
    virtual ~CDNAProcessor();
    CDNAProcessor(const CDNAProcessor&) = delete;
    CDNAProcessor& operator=(const CDNAProcessor&) = delete;

    // ---- Overridable operations, in the order of the game's processor table
    // Is the record (by hash) the target / an ideal plant.
    virtual bool IsIdeal(CDNARecord* record) { return IsTargetRecord(record); }
    virtual bool IsIdealIndex(int index) { return IsTarget(index); }
    // True when the plants left in play cannot reach the goal any more.
    virtual bool NeedsMore(const std::vector<int>& indices);
    virtual int GetStars(const CDNARecord* record) = 0;
    // Stars of an ideal plant.
    virtual int GetIdealStars() { return GetGroupCount(); }
    // Base entry k := library index 10 x zone - 10 + k.
    virtual void SetZone(int zone);
    // Run by Init once the groups and base plants are set.
    virtual void Prepare() {}
    // Fills child from first and second (first has the smaller hash).
    virtual void CrossImpl(CDNARecord* first, CDNARecord* second, CDNARecord* child, bool mark);
    // The parameter block (its first word is the target).
    virtual void* GetParams() = 0;

    // ---- The cross
    // Crosses a and b into child (a record with default genes); does nothing
    // when a parent is missing. Parents without a hash get it stored.
    void Cross(CDNARecord* a, CDNARecord* b, CDNARecord* child, bool mark);
    void CrossByIndex(int ia, int ib, CDNARecord* child, bool mark);
    // Stars a cross would give minus the better parent's value; may be negative.
    int GetStarsGainOf(CDNARecord* a, CDNARecord* b);
    int GetStarsGain(int ia, int ib);
    int GetStarsByIndex(int index);

    // Stores the free-gardening flag, builds the groups of the parameter mode,
    // collects the base-plant indices of the parameter block, then Prepare.
    void Init(bool freeGardening);
    void BuildGroups(int mode);

    void SetBaseSet(CBaseSet* set) { m_pBaseSet = set; }
    CBaseSet* GetBaseSet() const { return m_pBaseSet; }
    // Entry k (0..9) of the base-plant set; null above 9 or without a set.
    CBasePlantEntry* GetBaseEntry(int k);
    // The library record of base entry k; null when the entry is -1 or missing.
    CDNARecord* GetBaseRecord(int k);

    bool IsTargetRecord(CDNARecord* record);
    bool IsTarget(int index);
    int GetGroupCount() const { return static_cast<int>(m_Groups.size()); }
    const std::vector<int>& GetBaseIndices() const { return m_BaseIndices; }
    bool IsFreeGardening() const { return m_bFree != 0; }
    CDNATable* GetLibrary() const { return m_pLibrary; }

    // The larger of the two values, or 0 when that is negative.
    static int BetterParentValue(const CDNARecord* a, const CDNARecord* b);
    // Seed of a cross: the sum of the two hashes; a sum of 0 (which would seed
    // from the clock) takes a fixed seed so the pair still crosses the same way.
    static int CrossSeed(uint32_t firstHash, uint32_t secondHash);
    static constexpr int kZeroSumSeed = 0x5EED;

protected:
    // The entries of words 1..10 of the parameter block that are 0 or more.
    virtual void CollectBaseIndices();
    int32_t* ParamWords() { return static_cast<int32_t*>(GetParams()); }

    CDNATable* m_pLibrary;
    std::vector<int> m_BaseIndices;
    CBaseSet* m_pBaseSet = nullptr;
    uint8_t m_bFree = 0;
    std::vector<std::unique_ptr<CGeneGroup>> m_Groups;
};
