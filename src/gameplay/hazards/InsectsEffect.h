// The pests on a plant. CInsectsEffect is one attack on the plant of a field
// hole: a few insects fly in one after another, land at the foot of the plant
// and climb its part tree, segment by segment, up to a grown limb picked at
// random; every insect that has reached the branches (a part with a sibling)
// drains the plant's health. The insect tool kills them: the insect under the
// tool is highlighted, a press kills it and holds it, the release lets it fall
// spinning and fading. With no living insect left the attack is over.
//
// The hole owns the effect (which owns its insects, each with its sprite),
// starts it (an epidemic), stops it (a bonus, a storm, the plant removed) and
// reports insects appearing as sender 11. An insect holds its path as part
// pointers of the hole's plant together with the part ids; whenever the
// plant is replaced or regenerated the hole calls RebindPlant, which finds
// the parts again by id. The state is the hole's 1,288-byte insects record.
#pragma once

#include <memory>
#include <vector>

#include "app/Sound.h"
#include "gameplay/effects/Effect.h"
#include "records/FieldBackup.h"

class IEffectHole;
class CPlant;
class CPlantPart;
class hgeSprite;
class hgeAnimation;

// The level's insect parameters: the ini's "Effect.Insects.*" values, which
// the field replaces with the level record's own on restore.
struct CInsectLevelParams {
    float moveSpeed = 5.0f;
    float spawnRadius = 10.0f;
    float spawnPeriod = 0.5f;
    int count = 2; // 0..20: the insect record has twenty slots
};

// "Gameplay.Effect.Insects", read once after loading (LoadInsectsSettings
// and LoadInsectDyingSettings).
struct CInsectsSettings {
    float HealthDec = 1.0f;        // health a second for each insect on the plant
    int StageMin = 2;              // lowest growth stage a plant can be attacked at
    float SoundFadeDuration = 0.5f;
    float stageLength[5] = {0.3f, 0.1f, 0.3f, 0.3f, 0.3f}; // timer_show_max, timer_anim1_max .. 4
    float xscale0 = 1.0f, yscale0 = 1.0f; // target of stages 0, 1 and 4
    float xscale2 = 2.0f, yscale2 = 0.5f;
    float xscale3 = 0.5f, yscale3 = 2.0f;
    float DyingTime = 1.0f;
    float DyingFallSpeed = 1.0f;
    float DyingFallAccel = 1.0f;
    float DyingFallMaxOffsetY = 1.0f;
    float DyingRotationSpeedMin = 1.0f;
    float DyingRotationSpeedMax = 1.0f;
    // The ini's "Effect.Insects.*": the insects of an effect made outside a
    // level; a level's record has its own.
    CInsectLevelParams level;
};
extern CInsectsSettings g_InsectsSettings;

void LoadInsectsSettings();
void LoadInsectDyingSettings();

// The picture of one insect: a five-stage squash and stretch (stage 0 the
// appearing, then 1-4 looping), or an animation; the dead picture while dying.
class CInsectSprite : public CEffect {
public:
    CInsectSprite();
    ~CInsectSprite() override;
    // Copies of the kit objects; any may be null.
    void SetGraphics(hgeSprite* live, hgeAnimation* anim, hgeSprite* dead);
    void Start() override;
    void Stop() override;
    void Update(float dt) override;
    void Render() override;
    bool HitTest(float px, float py) override;
    bool IsActive() const override { return visible; }
    void SetAlpha(float a) { alpha = a; }

    bool highlighted = false;
    bool dying = false;
    int stage = 0;
    float stageTimer[5] = {};
    float alpha = 1.0f;

private:
    std::unique_ptr<hgeSprite> m_pLive, m_pDead;
    std::unique_ptr<hgeAnimation> m_pAnim;
    float m_From[5][2] = {};
};

class CInsect : public CEffect {
public:
    // level: the level's insects (its hole's effect); the defaults when null.
    explicit CInsect(IEffectHole* hole, const CInsectLevelParams* level = nullptr);
    ~CInsect() override;
    void Start() override { Activate(); }
    void Stop() override;
    void Update(float dt) override;
    void Render() override;
    bool HitTest(float px, float py) override { return m_pSprite->HitTest(px, py); }
    bool IsActive() const override { return alive; }
    // Sets off to the part with that id (approach: flying in from the start offset).
    virtual void FlyTo(int partId, float speed, bool approach);

    // Killed by the tool: held, dead picture, no path.
    void Kill();
    // Starts the fall.
    void Fall();
    bool IsDying() const { return m_pSprite->dying; }
    bool IsFalling() const { return dyingTimer > 0; }
    // Finds the path again on the hole's plant by the part ids; an insect
    // whose parts are gone falls.
    void Rebind();

    void Save(CInsectRecord* r) const;
    void Load(const CInsectRecord& r);

    CInsectSprite& Sprite() { return *m_pSprite; }
    const CInsectSprite& Sprite() const { return *m_pSprite; }
    CPlantPart* CurrentPart() const { return m_pCurrent; }
    int PathLength() const { return static_cast<int>(m_Path.size()); }
    int Waypoint() const { return m_nIndex; }

    bool alive = false;
    bool moving = false;
    bool approach = false;
    bool onPlant = false;
    float startOffset[2] = {};
    float progress = 0;
    float dir[2] = {0, -1};
    float speed = 0;
    float dyingTimer = 0;
    float spin = 0;
    float fallSpeed = 0;
    float ground = 0;
    int targetId = 0;
    int currentId = 0;

private:
    void TakeNextWaypoint();
    void Fly(float dt);
    void Climb(float dt);
    void UpdateFall(float dt);
    void ClearPath();
    // The plant's drawing scale in field pixels.
    float PlantScale() const;

    IEffectHole* m_pHole;
    const CInsectLevelParams* m_pLevel;
    std::unique_ptr<CInsectSprite> m_pSprite;
    std::vector<CPlantPart*> m_Path; // target first, then each parent up to the root
    int m_nIndex = 0;
    CPlantPart* m_pCurrent = nullptr;
};

class CInsectsEffect : public CEffect {
public:
    static constexpr float kHoverRadius = 30.0f;

    explicit CInsectsEffect(IEffectHole* hole);
    ~CInsectsEffect() override;
    void Start() override;
    void Stop() override;
    void Update(float dt) override;
    void Render() override;
    // The hover pass at a point of the field (the hole's space): the nearest
    // living insect within 30 pixels is highlighted while the tool is held.
    bool HitTest(float px, float py) override;
    // Clears the insects' state (a storm blows them away): nothing left, idle.
    virtual void Clear();
    virtual void Backup(CInsectsBackup* out) const;
    virtual void Restore(const CInsectsBackup& in);
    bool HitInsect(float px, float py) { return HitTest(px, py); }
    void SetZone(int z) { zone = z; }

    // The insect tool: held over the field (clearing it clears the hovered
    // insect), a press kills the hovered insect, the release lets it fall.
    void SetArmed(bool on);
    bool IsArmed() const { return m_bArmed; }
    bool KillHovered();
    void ReleaseHeld();
    // Every living insect is killed and falls; the effect ends by itself.
    void KillAll();
    // Rebuilds count insects (hovered and held cleared).
    void SetCount(int count);
    // The hole's plant was replaced or regenerated: the paths are found again by id.
    void RebindPlant();

    int Count() const { return static_cast<int>(m_Insects.size()); }
    int Pending() const { return m_nPending; }
    int LivingCount() const { return static_cast<int>(m_Living.size()); }
    int OnPlantCount() const;
    CInsect* GetInsect(int i) const { return (i >= 0 && i < Count()) ? m_Insects[static_cast<size_t>(i)].get() : nullptr; }
    CInsect* Hovered() const { return m_pHovered; }
    CInsect* Held() const { return m_pHeld; }

    int zone = 1;
    // The level's insects (the field sets them from the level record at
    // every restore); the ini's until then.
    CInsectLevelParams level;

private:
    bool Release(CInsect* insect);
    void RebuildLists();

    IEffectHole* m_pHole;
    bool m_bArmed = false;
    int m_nPending = 0;
    float m_fSpawnTimer = 0;
    float m_fSpawnPeriod = 0.5f;
    hgeSprite* m_pSprite = nullptr;
    hgeSprite* m_pDead = nullptr;
    hgeAnimation* m_pAnim = nullptr;
    std::vector<std::unique_ptr<CInsect>> m_Insects;
    std::vector<CInsect*> m_Living;
    std::vector<CInsect*> m_Dying;
    CInsect* m_pHovered = nullptr;
    CInsect* m_pHeld = nullptr;
    CSound m_KillSound;
    CSound m_LoopSound;
};
