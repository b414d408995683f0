// CPlant: one growing plant, a tree of plant parts (CPlantPart) generated from
// a plant record and a 32-bit seed. The same record and seed always give the
// same tree: every random choice comes from the engine's generator after an
// explicit Random_Seed, in a fixed order. After generation the plant grows
// with its growth clock, shows leaves and flowers when it is old enough,
// sways in the wind at a fixed dynamics step, gains and loses health and, when
// dead, sheds its leaves and flowers.
//
// Made by the field holes, the plant widgets and the thumbnail cache. The
// plant does not own its record (a slot of the plant library) nor its owner
// (the scene node that shows it); it owns its parts.
#pragma once

#include <cstdint>
#include <vector>

#include "hge.h"
#include "hgerect.h"
#include "plants/PlantPart.h"
#include "plants/PlantSettings.h"
#include "records/DNARecord.h"

class CSceneNode;
class hgeSprite;
struct CPlantState;

class CPlant {
public:
    // The most segments a plant may have.
    static constexpr int kMaxSegments = 1000;

    explicit CPlant(CSceneNode* owner = nullptr);
    ~CPlant();
    CPlant(const CPlant&) = delete;
    CPlant& operator=(const CPlant&) = delete;

    // Binds a record: the library index is found by its gene hash.
    void SetDNARecord(CDNARecord* record);
    // Binds the library record at index; an empty slot or a bad index leaves
    // the plant without record (index -1).
    void SetDNAIndex(int index);
    // Builds the tree; seed 0 draws one from the clock. Needs a bound record.
    void Generate(int seed, bool quick);
    int GetMagicZone() const;

    // The trunk or limb segment numbered id; null for 0 or none.
    CPlantPart* FindPart(int id) const;
    // The bounding rectangle of the root segment's quad.
    hgeRect GetBounds() const;
    // True when rect meets any trunk segment's bounding rectangle.
    bool HitTest(const hgeRect& rect) const;
    // The x of the first trunk-line point below y (greater y); 0 when none.
    float LookupCurve(float y) const;

    // Growth, health, wind and dying.
    void ResetGrowth(float age);
    void Update(float dt);
    void Grow(float dt);
    void UpdateDynamics(float dt);
    void AddHealth(float delta);
    void StartDying();
    void Wither(float dt);
    // The growth stage: neither leaves nor flowers yet, the leaves out, the flowers out.
    enum EStage : int { kStageSeedling = 1, kStageLeaves = 2, kStageFlowers = 3 };
    int GetStage() const;
    // tint = red, green, blue, alpha in 0..1, or null.
    void SetTint(const float* tint, float alpha, bool fromCurrent);
    // Tints with an ARGB colour (its alpha the tint's weight).
    void SetTint(DWORD color, float alpha, bool fromCurrent);
    void RefreshColors();
    // Draws the plant with its foot at (x, y).
    void Render(float x, float y, float scale);
    void SaveState(CPlantState* state) const;
    void InitFromState(const CPlantState& state);

    // The grow times copied at generation (a widget may replace them before).
    void SetGrowTimes(const float* times);
    void SetOwner(CSceneNode* owner) { m_pOwner = owner; }
    CSceneNode* GetOwner() const { return m_pOwner; }
    void SetShadowSprite(hgeSprite* spr) { m_pShadow = spr; }
    hgeSprite* GetShadowSprite() const { return m_pShadow; }

    int GetIndex() const { return m_nIndex; }
    CDNARecord* GetRecord() const { return m_pRecord; }
    const char* GetName() const { return m_pName; }
    int GetSeed() const { return m_nSeed; }
    CPlantPart* GetRoot() const { return m_pRoot; }
    // The sample flower and leaf; each hangs on a hidden holder segment.
    CPlantPart* GetSampleFlower() const { return m_pSampleFlower ? m_pSampleFlower->child : nullptr; }
    CPlantPart* GetSampleLeaf() const { return m_pSampleLeaf ? m_pSampleLeaf->child : nullptr; }
    CPlantPart* GetSampleLimb() const { return m_pSampleLimb; }
    const std::vector<CPlantPart*>& GetRenderList() const { return m_RenderList; }
    const std::vector<CPlantPart*>& GetLimbList() const { return m_LimbList; }
    const std::vector<float>& GetTrunkLine() const { return m_TrunkLine; } // x, y pairs
    const float* GetGrowTimes() const { return m_GrowTimes; }

    int GetMaxDepth() const { return m_nMaxDepth; }
    int GetSegmentCount() const { return m_nSegments; }
    int GetLeafCount() const { return m_nLeaves; }
    int GetFlowerCount() const { return m_nFlowers; }
    int GetOpenedFlowers() const { return m_nOpenedFlowers; }
    int GetGrownLeaves() const { return m_nGrownLeaves; }
    float GetStartAge() const { return m_fStartAge; }
    float GetGrowthClock() const { return m_fGrowthClock; }
    float GetAgeFraction() const { return m_fAgeFraction; }
    float GetGrowthFraction() const { return m_fGrowthFraction; }
    float GetScale() const { return m_fScale; }
    float GetHealth() const { return m_fHealth; }
    float GetDyingSpeed() const { return m_fDyingSpeed; }
    float GetTintWeight() const { return m_fTintWeight; }
    float GetHeight() const { return m_fHeight; }
    float GetMinX() const { return m_fMinX; }
    float GetMaxX() const { return m_fMaxX; }
    float GetDynamicsTime() const { return m_fDynamicsTime; }
    bool IsQuick() const { return m_bQuick != 0; }
    bool IsGrowing() const { return m_bGrowing != 0; }
    bool IsDead() const { return m_bDead != 0; }
    bool FlowersNotYet() const { return m_bFlowersNotYet != 0; }
    bool LeavesNotYet() const { return m_bLeavesNotYet != 0; }

    void SetDead(bool dead) { m_bDead = dead ? 1 : 0; }
    void SetNoDynamics(bool off) { m_bNoDynamics = off ? 1 : 0; }
    void SetWind(float wind) { m_fWind = wind; }
    float GetWind() const { return m_fWind; }
    void SetGrowthMultiplier(float m) { m_fGrowthMultiplier = m; }
    float GetGrowthMultiplier() const { return m_fGrowthMultiplier; }
    void SetHealth(float h) { m_fHealth = h; }
    void SetFlowersNotYet(bool b) { m_bFlowersNotYet = b ? 1 : 0; }
    void SetLeavesNotYet(bool b) { m_bLeavesNotYet = b ? 1 : 0; }

    // One-update events, read and cleared by the owner after each update.
    bool TakeGrowthComplete() { bool e = m_bGrowthComplete != 0; m_bGrowthComplete = 0; return e; }
    bool TakeFlowersOpened() { bool e = m_bFlowersOpened != 0; m_bFlowersOpened = 0; return e; }
    bool HasGrowthComplete() const { return m_bGrowthComplete != 0; }
    bool HasFlowersOpened() const { return m_bFlowersOpened != 0; }

private:
    void Clear();
    CPlantPart* BuildBranch(CPlantPart* parent, int depth, bool trunk);
    CPlantPart* MakeSegment(CPlantPart* parent, int depth, bool trunk);
    void AddLeaves(CPlantPart* part, int depth);
    CPlantPart* MakeLeaf(CPlantPart* seg, int depth);
    void AddFlowers(CPlantPart* part, int depth);
    void AddExtraFlowers(CPlantPart* part, int depth);
    CPlantPart* MakeFlower(CPlantPart* seg, int depth, bool jitter);
    void MakePetal(CPlantPart* flower, int depth, float r);
    void RemoveInvisible(CPlantPart* part);
    void BuildTrunkLine();
    void CollectTrunkEnds(CPlantPart* part, std::vector<float>& pts);
    void MarkTips(CPlantPart* part);
    void BuildLists();
    void MakeSamples();
    void GrowWalkAge(CPlantPart* list, int depth, float dt);
    void GrowWalkStep(CPlantPart* list, int depth, float dt);
    void SpringWalk(CPlantPart* part, float step);
    void LeafWalk(CPlantPart* list, int& k, float step);
    void GustWalk(CPlantPart* part, float step);

    int32_t m_nSeed = 0;
    float m_GrowTimes[kGrowTimeCount] = {};
    uint8_t m_bFlowersOpened = 0;
    uint8_t m_bGrowthComplete = 0;
    int32_t m_nIndex = -1;
    CDNARecord* m_pRecord = nullptr;
    CGeneBlock m_Genes; // the record's genes held to the game's ranges (CGeneRanges), made by Generate
    CSceneNode* m_pOwner = nullptr;
    CPlantPart* m_pRoot = nullptr;
    CPlantPart* m_pSampleFlower = nullptr;
    CPlantPart* m_pSampleLeaf = nullptr;
    CPlantPart* m_pSampleLimb = nullptr;
    std::vector<CPlantPart*> m_RenderList;
    std::vector<CPlantPart*> m_LimbList;
    uint8_t m_bGrowing = 0;
    uint8_t m_bQuick = 0;
    uint8_t m_bFlowersNotYet = 1;
    uint8_t m_bLeavesNotYet = 1;
    uint8_t m_bDead = 0;
    uint8_t m_bNoDynamics = 0;
    const char* m_pName = nullptr;
    int32_t m_nMaxDepth = 0;
    int32_t m_nSegments = 0;
    int32_t m_nLeaves = 0;
    int32_t m_nFlowers = 0;
    int32_t m_nOpenedFlowers = 0;
    int32_t m_nGrownLeaves = 0;
    float m_fStartAge = 0;
    float m_fGrowthClock = 0;
    float m_fTintWeight = 1.0f;
    float m_fHealth = 1.0f;
    float m_fDyingSpeed = 0;
    float m_fGrowthMultiplier = 1.0f;
    float m_fScale = 1.0f;
    float m_fAgeFraction = 0;
    float m_fGrowthFraction = 0;
    float m_fPartCount = 0;
    float m_fGrowthSum = 0;
    float m_fHeight = 0;
    float m_fMinX = 0;
    float m_fMaxX = 0;
    float m_fWind = 0;
    float m_fDynamicsTime = 0;
    std::vector<float> m_TrunkLine; // x, y pairs
    hgeSprite* m_pShadow = nullptr;
};
