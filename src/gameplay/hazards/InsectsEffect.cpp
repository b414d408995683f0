/*
 * Runs the insects of one hole: they come in from beside it, climb to a randomly drawn limb, drain
 * the plant's health and fall when killed. CInsectsEffect owns the CInsect slots, releases them
 * one by one and sorts those still alive into living and dying lists for drawing and damage. A
 * CInsect follows raw pointers to plant parts, so RebindPlant must run after the parts are
 * replaced and before the next Update. CInsectSprite keeps the picture and its scale. The shared
 * settings must be loaded before an effect is built, as its constructor copies the level
 * parameters.
 */
#include "gameplay/hazards/InsectsEffect.h"

#include <algorithm>
#include <cmath>

#include "app/Globals.h"
#include "app/Settings.h"
#include "app/Utils.h"
#include "gameplay/effects/EffectHole.h"
#include "gameplay/effects/EffectSupport.h"
#include "hgeanim.h"
#include "hgeresource.h"
#include "hgesprite.h"
#include "plants/Plant.h"
#include "plants/PlantPart.h"

CInsectsSettings g_InsectsSettings;

namespace {

const float kPi = 3.14159265358979f;
const char* kSection = "Gameplay.Effect.Insects";

// The target scale of each stage.
void StageTarget(int stage, float* sx, float* sy) {
    // Stages 0, 1 and 4 share the base scale. With 2 by 0.5 for stage 2 and 0.5 by 2 for stage 3,
    // the loop goes from rest to wide, to tall and back to rest.
    const CInsectsSettings& s = g_InsectsSettings;
    if (stage == 2) {
        *sx = s.xscale2;
        *sy = s.yscale2;
    } else if (stage == 3) {
        *sx = s.xscale3;
        *sy = s.yscale3;
    } else {
        *sx = s.xscale0;
        *sy = s.yscale0;
    }
}

} // namespace

void LoadInsectsSettings() {
    CInsectsSettings& s = g_InsectsSettings;
    CSettings& g = g_Settings;
    const char* n = kSection;
    s.HealthDec = g.GetFloat(n, "HealthDec", 1.0f);
    s.StageMin = g.GetInt(n, "StageMin", 2);
    s.SoundFadeDuration = g.GetFloat(n, "SoundFadeDuration", 0.5f);
    // Entry 0 times the single growth on appearing, entries 1 to 4 the loop after it;
    // CInsectSprite::Update indexes the array by stage.
    s.stageLength[0] = g.GetFloat(n, "timer_show_max", 0.3f);
    s.stageLength[1] = g.GetFloat(n, "timer_anim1_max", 0.1f);
    s.stageLength[2] = g.GetFloat(n, "timer_anim2_max", 0.3f);
    s.stageLength[3] = g.GetFloat(n, "timer_anim3_max", 0.3f);
    s.stageLength[4] = g.GetFloat(n, "timer_anim4_max", 0.3f);
    s.xscale0 = g.GetFloat(n, "xscale0", 1.0f);
    s.yscale0 = g.GetFloat(n, "yscale0", 1.0f);
    s.xscale2 = g.GetFloat(n, "xscale2", 2.0f);
    s.yscale2 = g.GetFloat(n, "yscale2", 0.5f);
    s.xscale3 = g.GetFloat(n, "xscale3", 0.5f);
    s.yscale3 = g.GetFloat(n, "yscale3", 2.0f);
    CInsectLevelParams& l = s.level;
    l.moveSpeed = g.GetFloat(n, "Effect.Insects.MoveSpeed", 5.0f);
    l.spawnRadius = g.GetFloat(n, "Effect.Insects.SpawnRadius", 10.0f);
    // Held to the number of slots in a backup, so that each insect has a record to be saved in.
    l.count = std::clamp(g.GetInt(n, "Effect.Insects.SpawnCount", 2), 0, CInsectsBackup::kInsects);
    l.spawnPeriod = g.GetFloat(n, "Effect.Insects.SpawnPeriod", 0.5f);
}

void LoadInsectDyingSettings() {
    CInsectsSettings& s = g_InsectsSettings;
    CSettings& g = g_Settings;
    const char* n = kSection;
    // Unlike the level parameters these are not copied: a fall reads them from the shared settings
    // while it runs, so a reload also changes insects already falling.
    s.DyingTime = g.GetFloat(n, "DyingTime", 1.0f);
    s.DyingFallSpeed = g.GetFloat(n, "DyingFallSpeed", 1.0f);
    s.DyingFallAccel = g.GetFloat(n, "DyingFallAccel", 1.0f);
    s.DyingFallMaxOffsetY = g.GetFloat(n, "DyingFallMaxOffsetY", 1.0f);
    s.DyingRotationSpeedMin = g.GetFloat(n, "DyingRotationSpeedMin", 1.0f);
    s.DyingRotationSpeedMax = g.GetFloat(n, "DyingRotationSpeedMax", 1.0f);
}

// ---------------------------------------------------------------- sprite

CInsectSprite::CInsectSprite() { visible = false; }

CInsectSprite::~CInsectSprite() = default;

void CInsectSprite::SetGraphics(hgeSprite* live, hgeAnimation* anim, hgeSprite* dead) {
    // Each insect takes its own copies, because Render changes the blend mode and the colour, and
    // every animation keeps its own frame. A null source leaves that picture empty, and Render
    // then draws nothing for it.
    m_pLive.reset(live ? new hgeSprite(*live) : nullptr);
    m_pAnim.reset(anim ? new hgeAnimation(*anim) : nullptr);
    m_pDead.reset(dead ? new hgeSprite(*dead) : nullptr);
}

void CInsectSprite::Start() {
    visible = true;
    alpha = 1.0f;
    dying = false;
    highlighted = false;
    for (int i = 0; i < 5; i++) {
        stageTimer[i] = 0;
        m_From[i][0] = m_From[i][1] = 0;
    }
    stage = 0;
    stageTimer[0] = std::max(0.0f, g_InsectsSettings.stageLength[0]);
    // Together with the zeroed m_From this lets stage 0 grow the insect from nothing.
    hscale = vscale = 0;
    if (m_pAnim) {
        m_pAnim->Play();
        m_pAnim->SetFrame(RollInt(0, m_pAnim->GetFrames()));
    }
}

void CInsectSprite::Stop() {
    visible = false;
    if (m_pAnim) m_pAnim->Stop();
}

void CInsectSprite::Update(float dt) {
    if (!visible || dying) return;
    // With an animation only stage 0 changes the scale; after that the frames play and the scale
    // stays as it was left.
    if (m_pAnim && stage > 0) {
        m_pAnim->Update(dt);
        return;
    }
    const float* len = g_InsectsSettings.stageLength;
    // Stages of no length pass at once; a loop of nothing but such stages
    // stops at its target instead of going round for ever.
    int passes = 0;
    // Spreads one step over all the stages it covers. With lengths of 0.3 and 0.1, a step of 0.35
    // from a fresh stage 0 finishes the growth and leaves 0.05 for stage 1. Stage 4 goes back to
    // 1, so the growth is not repeated. After the ninth change the rest of the step is dropped.
    while (stageTimer[stage] < dt) {
        StageTarget(stage, &hscale, &vscale);
        dt -= stageTimer[stage];
        stageTimer[stage] = 0;
        stage = stage >= 4 ? 1 : stage + 1;
        stageTimer[stage] = std::max(0.0f, len[stage]);
        m_From[stage][0] = hscale;
        m_From[stage][1] = vscale;
        if (++passes > 8) {
            dt = 0;
            break;
        }
    }
    const float l = len[stage];
    float p = l > 0 ? 1.0f - stageTimer[stage] / l : 1.0f;
    // Overshoots on purpose of the formula: p = 0.5 already gives 1, 0.75 gives 1.125 and 1 gives
    // 1 again, so the insect swells a little past its base scale and settles.
    if (stage == 0) p = 3 * p - 2 * p * p;
    stageTimer[stage] -= dt;
    float tx, ty;
    StageTarget(stage, &tx, &ty);
    hscale = m_From[stage][0] + (tx - m_From[stage][0]) * p;
    vscale = m_From[stage][1] + (ty - m_From[stage][1]) * p;
}

void CInsectSprite::Render() {
    if (!visible) return;
    hgeSprite* spr = dying ? m_pDead.get() : (m_pAnim ? m_pAnim.get() : m_pLive.get());
    if (!spr) return;
    const float sx = dying ? 1.0f : hscale, sy = dying ? 1.0f : vscale;
    // A vertical scale of 0 would mean "as the horizontal one".
    const float vy = sy == 0 ? 1e-4f : sy;
    const float a = std::clamp(alpha, 0.0f, 1.0f);
    const DWORD col = (static_cast<DWORD>(a * 255.0f) << 24) | 0x00FFFFFF;
    const int blend = spr->GetBlendMode();
    spr->SetBlendMode(BLEND_DEFAULT);
    spr->SetColor(col);
    spr->RenderEx(x, y, rotation, sx, vy);
    if (highlighted) {
        // A second, additive pass brightens the picture. Its alpha is 0x99, or 153 of 255,
        // whatever the insect's own alpha is.
        spr->SetBlendMode(BLEND_COLORMUL | BLEND_ALPHAADD | BLEND_NOZWRITE);
        spr->SetColor(0x99FFFFFF);
        spr->RenderEx(x, y, rotation, sx, vy);
    }
    spr->SetBlendMode(blend);
    spr->SetColor(0xFFFFFFFF);
}

bool CInsectSprite::HitTest(float px, float py) {
    return visible && !dying && std::fabs(px - x) <= 25.0f && std::fabs(py - y) <= 25.0f;
}

// ---------------------------------------------------------------- insect

CInsect::CInsect(IEffectHole* hole, const CInsectLevelParams* level)
    : m_pHole(hole), m_pLevel(level ? level : &g_InsectsSettings.level), m_pSprite(std::make_unique<CInsectSprite>()) {}

CInsect::~CInsect() = default;

void CInsect::Stop() {
    ClearPath();
    alive = moving = false;
}

float CInsect::PlantScale() const { return m_pHole ? m_pHole->PlantScreenScale() : 0.0f; }

void CInsect::ClearPath() {
    m_Path.clear();
    m_nIndex = 0;
    m_pCurrent = nullptr;
    targetId = 0;
    currentId = 0;
}

void CInsect::FlyTo(int partId, float spd, bool approaching) {
    // A timer of 0 means "not falling" and is what lets Update fly or climb; any other value sends
    // it to UpdateFall.
    dyingTimer = 0;
    alive = moving = true;
    onPlant = false;
    ground = m_pHole ? m_pHole->Place().y : y;
    approach = approaching;
    ClearPath();
    CPlant* plant = m_pHole ? m_pHole->GetPlant() : nullptr;
    // The path is built from the target up to the root, so the root is the last entry and the
    // target is entry 0. An unknown part or a missing plant leaves it empty.
    for (CPlantPart* p = plant ? plant->FindPart(partId) : nullptr; p; p = p->parent) m_Path.push_back(p);
    targetId = m_Path.empty() ? 0 : partId;
    m_nIndex = static_cast<int>(m_Path.size());
    progress = 0;
    if (approach) {
        const float l = std::hypot(startOffset[0], startOffset[1]);
        if (l > 0) {
            dir[0] = startOffset[0] / l;
            dir[1] = startOffset[1] / l;
        } else {
            dir[0] = 0;
            dir[1] = -1;
        }
        currentId = m_Path.empty() ? 0 : 1;
    } else {
        TakeNextWaypoint();
    }
    speed = spd;
    m_pSprite->Start();
    // A step of zero length places the insect and its sprite before the first drawing.
    Update(0);
}

void CInsect::TakeNextWaypoint() {
    if (m_nIndex <= 0) return;
    // The index starts at the path's size and counts down. With three parts it goes from 3 to 2
    // (the root), then 1, then 0 (the target).
    m_nIndex--;
    m_pCurrent = m_Path[static_cast<size_t>(m_nIndex)];
    currentId = m_pCurrent->segment;
    progress = 0;
}

void CInsect::Update(float dt) {
    if (!alive) return;
    m_pSprite->Update(dt);
    // An insect that was killed but has not begun to fall still has a timer of 0. Kill stopped its
    // movement and cleared its path, so it stays where it is.
    if (dyingTimer == 0) {
        if (approach) Fly(dt);
        else if (m_pCurrent) Climb(dt);
    } else {
        UpdateFall(dt);
    }
    m_pSprite->x = x;
    m_pSprite->y = y;
    m_pSprite->rotation = rotation;
}

void CInsect::Fly(float dt) {
    const float hx = m_pHole ? m_pHole->Place().x : 0, hy = m_pHole ? m_pHole->Place().y : 0;
    // startOffset is the way still to go at the start: the insect sets out at the hole's place
    // minus the offset and arrives when progress exceeds the offset's length. The climb then
    // begins with the next Update, at the root.
    if (std::hypot(startOffset[0], startOffset[1]) < progress) {
        TakeNextWaypoint();
        approach = false;
        return;
    }
    if (moving) progress += speed * dt;
    x = hx - startOffset[0] + dir[0] * progress;
    y = hy - startOffset[1] + dir[1] * progress;
    rotation = std::atan2(dir[1], dir[0]) + kPi / 2;
}

void CInsect::Climb(float dt) {
    const float s = PlantScale();
    CPlantPart* part = m_pCurrent;
    // Progress is in screen units, so the part's length is scaled. At scale 0.5 a full-grown part
    // of length 40 takes 20 units to pass; on the target the insect stops at half of that, 10.
    float limit = s * part->length * part->lengthFactor;
    if (m_nIndex == 0) limit *= 0.5f;
    if (progress > limit) {
        if (m_nIndex > 0) {
            TakeNextWaypoint();
            part = m_pCurrent;
            // The insect counts as on the plant from the first part it climbs onto that has a
            // neighbour in next or prev. Until then OnPlantCount leaves it out and it does no
            // damage.
            if (!onPlant && (part->next || part->prev)) onPlant = true;
        } else {
            // Only the progress stops. The position is still worked out below each frame, so a
            // resting insect follows its swaying part.
            moving = false;
        }
    }
    const float vx = part->curEnd[0] - part->start[0], vy = part->curEnd[1] - part->start[1];
    const float l = std::hypot(vx, vy);
    // A part of no length keeps the previous direction, which avoids a division by zero.
    if (l > 0) {
        dir[0] = vx / l;
        dir[1] = vy / l;
    }
    if (moving) progress += speed * dt;
    const float hx = m_pHole ? m_pHole->Place().x : 0, hy = m_pHole ? m_pHole->Place().y : 0;
    x = hx + s * part->start[0] + dir[0] * progress;
    y = hy + s * part->start[1] + dir[1] * progress;
    rotation = part->angle;
}

// Marks the insect dead but leaves it alive and its timer at 0, so it hangs in place, as when the
// tool holds it. Fall must follow, or it never goes away.
void CInsect::Kill() {
    moving = false;
    m_pSprite->dying = true;
    m_pSprite->highlighted = false;
    ClearPath();
}

void CInsect::Fall() {
    const CInsectsSettings& s = g_InsectsSettings;
    if (!alive) return;
    m_pSprite->dying = true;
    ClearPath();
    moving = false;
    approach = false;
    spin = RollFloat(s.DyingRotationSpeedMin, s.DyingRotationSpeedMax);
    if (RollInt(0, 100) > 50) spin = -spin;
    fallSpeed = s.DyingFallSpeed;
    dyingTimer = s.DyingTime;
    // A fall of no length ends at once (a timer of 0 would mean "not falling").
    if (!(dyingTimer > 0)) {
        dyingTimer = 1e-6f;
        UpdateFall(1.0f);
    }
}

void CInsect::UpdateFall(float dt) {
    const CInsectsSettings& s = g_InsectsSettings;
    dyingTimer -= dt;
    fallSpeed += s.DyingFallAccel * dt;
    // The height is tested before the move, so the last step may carry the insect a little past
    // the limit. After that it lies still and only fades.
    if (y <= ground + s.DyingFallMaxOffsetY) {
        y += fallSpeed * dt;
        rotation += spin * dt;
    }
    // Opacity is the share of the time left: with a DyingTime of 1, it is 0.75 after a quarter of
    // a second.
    m_pSprite->SetAlpha(s.DyingTime > 0 ? std::clamp(dyingTimer / s.DyingTime, 0.0f, 1.0f) : 0.0f);
    if (dyingTimer <= 0) {
        // Back to "not falling". With alive cleared as well, the slot can be used by Release
        // again.
        dyingTimer = 0;
        m_pSprite->Stop();
        alive = moving = false;
        progress = 0;
        ClearPath();
    }
}

// Looks the path up again by part ids, because the stored pointers belong to the old parts.
// Progress is kept, so the insect goes on from where it was. If the target is gone, or the current
// part is no longer on the way to it, the insect falls. Dying insects have no path and are passed
// over.
void CInsect::Rebind() {
    if (!alive || m_pSprite->dying) return;
    const int target = targetId, current = currentId;
    m_Path.clear();
    m_pCurrent = nullptr;
    CPlant* plant = m_pHole ? m_pHole->GetPlant() : nullptr;
    for (CPlantPart* p = plant ? plant->FindPart(target) : nullptr; p; p = p->parent) m_Path.push_back(p);
    if (m_Path.empty()) {
        // Its plant, or the limb it was going to, is gone.
        Fall();
        return;
    }
    if (approach) {
        // Still on its way to the hole: the index goes back to the path's size, so that the first
        // waypoint taken is the new root.
        m_nIndex = static_cast<int>(m_Path.size());
        const float l = std::hypot(startOffset[0], startOffset[1]);
        if (l > 0) {
            dir[0] = startOffset[0] / l;
            dir[1] = startOffset[1] / l;
        }
        return;
    }
    for (size_t i = 0; i < m_Path.size(); i++)
        if (m_Path[i]->segment == current) {
            m_nIndex = static_cast<int>(i);
            m_pCurrent = m_Path[i];
            return;
        }
    Fall();
}

void CInsect::Render() {
    if (!alive) return;
    m_pSprite->x = x;
    m_pSprite->y = y;
    m_pSprite->rotation = rotation;
    m_pSprite->Render();
}

void CInsect::Save(CInsectRecord* r) const {
    *r = CInsectRecord();
    // A gone insect leaves an empty slot.
    if (!alive) return;
    const CInsectSprite& s = *m_pSprite;
    r->visible = s.visible ? 1 : 0;
    r->dying = s.dying ? 1 : 0;
    r->stage = s.stage;
    r->stageTimer = s.stageTimer[std::clamp(s.stage, 0, 4)];
    r->x = x;
    r->y = y;
    r->alive = alive ? 1 : 0;
    r->moving = moving ? 1 : 0;
    r->approach = approach ? 1 : 0;
    r->onPlant = onPlant ? 1 : 0;
    r->targetPart = alive && !s.dying ? targetId : 0;
    r->currentPart = alive && !s.dying ? currentId : 0;
    if (m_pCurrent && !approach && !s.dying) {
        // A climbing insect is kept at its place on the plant at rest (the
        // parts' lengths and rest angles from the root up): the wind's sway
        // is no part of the level, and the next frame places the insect on
        // the swaying part again.
        std::vector<const CPlantPart*> chain;
        for (const CPlantPart* p = m_pCurrent; p; p = p->parent) chain.push_back(p);
        float px = 0, py = 0;
        // Sums the parts below the current one, from the root upwards. The loop ends before entry
        // 0, the current part, because only the insect's progress along that one counts. An angle
        // of 0 points straight up, hence sine for x and minus cosine for y.
        for (size_t i = chain.size(); i-- > 1;) {
            const CPlantPart* p = chain[i];
            const float l = p->length * p->lengthFactor;
            px += l * std::sin(p->restAngle);
            py -= l * std::cos(p->restAngle);
        }
        const float k = PlantScale();
        const float hx = m_pHole ? m_pHole->Place().x : 0, hy = m_pHole ? m_pHole->Place().y : 0;
        r->x = hx + k * px + std::sin(m_pCurrent->restAngle) * progress;
        r->y = hy + k * py - std::cos(m_pCurrent->restAngle) * progress;
    }
    // Load reads these eight values back by position, so the order must stay the same in both.
    const float v[8] = {progress, speed, startOffset[0], startOffset[1], dyingTimer, spin, fallSpeed, ground};
    std::copy(v, v + 8, r->values);
}

void CInsect::Load(const CInsectRecord& r) {
    const CInsectsSettings& st = g_InsectsSettings;
    const float hx = m_pHole ? m_pHole->Place().x : 0, hy = m_pHole ? m_pHole->Place().y : 0;
    // The record is outside input: flags as bytes, numbers that are no
    // numbers replaced, times and the stage kept in their range.
    alive = r.alive != 0;
    moving = r.moving != 0;
    approach = r.approach != 0;
    onPlant = r.onPlant != 0;
    targetId = r.targetPart;
    currentId = r.currentPart;
    x = FiniteOr(r.x, hx);
    y = FiniteOr(r.y, hy);
    rotation = 0;
    progress = std::max(0.0f, FiniteOr(r.values[0], 0));
    speed = std::max(0.0f, FiniteOr(r.values[1], m_pLevel->moveSpeed));
    startOffset[0] = FiniteOr(r.values[2], 0);
    startOffset[1] = FiniteOr(r.values[3], 0);
    dyingTimer = std::clamp(FiniteOr(r.values[4], 0), 0.0f, std::max(0.0f, st.DyingTime));
    spin = FiniteOr(r.values[5], 0);
    fallSpeed = FiniteOr(r.values[6], st.DyingFallSpeed);
    ground = FiniteOr(r.values[7], hy);

    CInsectSprite& s = *m_pSprite;
    // Start resets the whole sprite, so it has to come before the recorded fields are written.
    s.Start();
    s.visible = r.visible != 0;
    s.dying = r.dying != 0;
    s.stage = std::clamp(r.stage, 0, 4);
    const float len = std::max(0.0f, st.stageLength[s.stage]);
    s.stageTimer[s.stage] = std::clamp(FiniteOr(r.stageTimer, 0), 0.0f, len);
    s.x = x;
    s.y = y;
    // With an animation, Update no longer sets the scale past stage 0; without this line the
    // insect would keep the zero scale from Start and not be seen.
    if (s.stage > 0) StageTarget(s.stage, &s.hscale, &s.vscale);

    m_Path.clear();
    m_pCurrent = nullptr;
    m_nIndex = 0;
    if (!alive) {
        s.Stop();
        moving = false;
        dyingTimer = 0;
        targetId = currentId = 0;
        return;
    }
    if (s.dying) {
        // Dead: it falls (an insect saved while the tool held it would
        // otherwise hang as a dead picture for ever).
        targetId = currentId = 0;
        if (dyingTimer <= 0) {
            alive = true;
            Fall();
        }
        return;
    }
    // A living insect with time left on this timer would be taken for a falling one by Update.
    dyingTimer = 0;
    // The record holds part ids, not pointers; this turns them into a path, or lets the insect
    // fall if they no longer fit the plant.
    Rebind();
}

// ---------------------------------------------------------------- effect

CInsectsEffect::CInsectsEffect(IEffectHole* hole) : m_pHole(hole) {
    if (g_pResources) {
        m_pAnim = g_pResources->GetAnimation("animGameplay.Effect.Insect.1");
        m_pSprite = g_pResources->GetSprite("sprGameplay.Effect.Insect.1");
        m_pDead = g_pResources->GetSprite("sprGameplay.Effect.Insect.1.Dead");
    }
    m_KillSound.Load("Sound.InsectKill");
    m_LoopSound.Load("Sound.InsectLoop");
    level = g_InsectsSettings.level;
    SetCount(level.count);
}

CInsectsEffect::~CInsectsEffect() {
    m_KillSound.Stop();
    m_LoopSound.Stop();
}

void CInsectsEffect::SetCount(int count) {
    // These raw pointers refer to insects destroyed just below, so they are dropped first.
    m_pHovered = nullptr;
    m_pHeld = nullptr;
    m_Living.clear();
    m_Dying.clear();
    m_Insects.clear();
    count = std::clamp(count, 0, CInsectsBackup::kInsects);
    for (int i = 0; i < count; i++) {
        // Insects keep a pointer to this effect's own level parameters, not a copy.
        auto insect = std::make_unique<CInsect>(m_pHole, &level);
        insect->Sprite().SetGraphics(m_pSprite, m_pAnim, m_pDead);
        m_Insects.push_back(std::move(insect));
    }
    m_Living.reserve(static_cast<size_t>(count));
    m_Dying.reserve(static_cast<size_t>(count));
    m_nPending = std::min(m_nPending, count);
}

void CInsectsEffect::Start() {
    const CPlant* plant = m_pHole ? m_pHole->GetPlant() : nullptr;
    if (active || !plant || plant->GetStage() < g_InsectsSettings.StageMin) return;
    bool anyAlive = false;
    for (const auto& i : m_Insects) anyAlive = anyAlive || i->alive;
    // A level with another insect count (nothing falling any more).
    if (!anyAlive && Count() != level.count) SetCount(level.count);
    x = m_pHole->Place().x;
    y = m_pHole->Place().y;
    Activate();
    m_pHeld = nullptr;
    // A timer of 0 lets the first insect out at the next Update; the others follow one spawn
    // period apart.
    m_fSpawnTimer = 0;
    m_fSpawnPeriod = level.spawnPeriod;
    m_nPending = Count();
    m_LoopSound.FadeIn(g_InsectsSettings.SoundFadeDuration);
}

// Ends the effect but lets the insects fall visibly. One held by the tool is already dying, so it
// is skipped and still waits for ReleaseHeld. The kill sound plays only if an insect was living,
// the fade only if the effect was active.
void CInsectsEffect::Stop() {
    const bool was = active;
    Deactivate();
    m_bArmed = false;
    m_pHovered = nullptr;
    m_nPending = 0;
    bool killed = false;
    for (const auto& i : m_Insects)
        if (i->alive && !i->IsDying()) {
            i->Kill();
            i->Fall();
            killed = true;
        }
    RebuildLists();
    if (killed) m_KillSound.Play();
    if (was) m_LoopSound.FadeOut(g_InsectsSettings.SoundFadeDuration);
}

// Unlike Stop, this removes everything at once: SetCount replaces the insects with the same number
// of fresh ones, and the loop sound is cut off without a fade.
void CInsectsEffect::Clear() {
    Deactivate();
    m_bArmed = false;
    m_nPending = 0;
    m_fSpawnTimer = 0;
    m_LoopSound.Stop();
    SetCount(Count());
}

// The effect stays active here; the next Update finds no living insect and calls Stop, which fades
// the loop sound.
void CInsectsEffect::KillAll() {
    bool killed = false;
    for (const auto& i : m_Insects)
        if (i->alive && !i->IsDying()) {
            i->Kill();
            i->Fall();
            killed = true;
        }
    m_pHovered = nullptr;
    m_nPending = 0;
    RebuildLists();
    if (killed) m_KillSound.Play();
}

void CInsectsEffect::SetArmed(bool on) {
    m_bArmed = on;
    if (!on) m_pHovered = nullptr;
}

bool CInsectsEffect::KillHovered() {
    if (!m_pHovered) return false;
    CInsect* i = m_pHovered;
    // Taken off the living list at once; the next RebuildLists puts it among the dying, where
    // Render highlights it for as long as it is held.
    m_Living.erase(std::remove(m_Living.begin(), m_Living.end(), i), m_Living.end());
    m_pHeld = i;
    i->Kill();
    m_pHovered = nullptr;
    m_KillSound.Play();
    return true;
}

void CInsectsEffect::ReleaseHeld() {
    if (!m_pHeld) return;
    m_pHeld->Fall();
    m_pHeld = nullptr;
}

void CInsectsEffect::RebindPlant() {
    for (const auto& i : m_Insects) {
        const bool was = i->alive && !i->IsDying();
        i->Rebind();
        if (was && i->IsDying() && i.get() == m_pHovered) m_pHovered = nullptr;
    }
    RebuildLists();
}

// Sends one idle slot towards a random limb. It fails without a plant or limbs, for an insect
// still alive, or when no suitable limb is drawn.
bool CInsectsEffect::Release(CInsect* insect) {
    CPlant* plant = m_pHole ? m_pHole->GetPlant() : nullptr;
    if (!plant || !insect || insect->alive) return false;
    const std::vector<CPlantPart*>& limbs = plant->GetLimbList();
    if (limbs.empty()) return false;
    CPlantPart* limb = nullptr;
    // Only limbs with a lengthFactor of at least 1 will do. Ten draws bound the search, so it can
    // fail even though such a limb exists.
    for (int t = 0; t < 10 && !limb; t++) {
        CPlantPart* p = limbs[static_cast<size_t>(RollInt(0, static_cast<int>(limbs.size()) - 1))];
        if (p && p->lengthFactor >= 1.0f) limb = p;
    }
    if (!limb) return false;
    // The start lies on the lower half of an ellipse around the hole, half as high as it is wide.
    // With radius 10 and an angle of a quarter turn, the offset is (0, -5): the insect starts 5
    // below the hole and moves up.
    const float a = RollFloat(0, kPi);
    const float r = level.spawnRadius;
    const float vx = r * std::cos(a), vy = r * std::sin(a);
    insect->startOffset[0] = -vx;
    insect->startOffset[1] = -0.5f * vy;
    insect->x = m_pHole->Place().x - insect->startOffset[0];
    insect->y = m_pHole->Place().y - insect->startOffset[1];
    insect->FlyTo(limb->segment, level.moveSpeed, true);
    return insect->alive;
}

void CInsectsEffect::RebuildLists() {
    m_Living.clear();
    m_Dying.clear();
    for (const auto& i : m_Insects) {
        if (!i->alive) continue;
        (i->IsDying() ? m_Dying : m_Living).push_back(i.get());
    }
    if (m_pHovered && (!m_pHovered->alive || m_pHovered->IsDying())) m_pHovered = nullptr;
}

void CInsectsEffect::Update(float dt) {
    for (const auto& i : m_Insects) i->Update(dt);
    if (m_pHeld && !m_pHeld->alive) m_pHeld = nullptr;
    if (active) {
        m_fSpawnTimer -= dt;
        if (m_fSpawnTimer <= 0 && m_nPending > 0) {
            // Slots go out in order: with two insects, 2 pending picks slot 0 and 1 pending picks
            // slot 1. A failed release uses up its turn as well.
            Release(m_Insects[static_cast<size_t>(Count() - m_nPending)].get());
            m_nPending--;
            m_fSpawnTimer = m_fSpawnPeriod;
        }
    }
    // Rebuilt after the insects have moved and one may have been released, so the tests below and
    // Render work on the current state.
    RebuildLists();
    // With no insect living the effect ends, and Stop also cancels those still to come.
    if (active && m_Living.empty()) Stop();
    if (m_pHole && m_pHole->GetPlant() && enabled && !m_Living.empty()) {
        const int n = OnPlantCount();
        // Damage grows with the number of insects on the plant: two of them at a HealthDec of 1
        // take 0.04 in a step of 0.02.
        if (n > 0) m_pHole->AddPlantHealth(-static_cast<float>(n) * g_InsectsSettings.HealthDec * dt);
    }
}

int CInsectsEffect::OnPlantCount() const {
    int n = 0;
    for (const CInsect* i : m_Living) n += i->onPlant ? 1 : 0;
    return n;
}

void CInsectsEffect::Render() {
    for (CInsect* i : m_Living) {
        i->Sprite().highlighted = i == m_pHovered;
        i->Render();
    }
    for (CInsect* i : m_Dying) {
        i->Sprite().highlighted = i == m_pHeld;
        i->Render();
    }
}

bool CInsectsEffect::HitTest(float px, float py) {
    m_pHovered = nullptr;
    if (!m_bArmed || m_pHeld) return false;
    // Squared distance, so insects within 30 are reached. Each nearer one lowers the bound: at
    // distances 20 and 10 it falls to 400, then to 100, and the second is chosen. On a tie the
    // later slot wins.
    float best = 900.0f;
    for (const auto& i : m_Insects) {
        if (!i->alive || i->IsDying()) continue;
        const float dx = i->x - px, dy = i->y - py, d = dx * dx + dy * dy;
        if (d <= best) {
            best = d;
            m_pHovered = i.get();
        }
    }
    return m_pHovered != nullptr;
}

void CInsectsEffect::Backup(CInsectsBackup* out) const {
    if (!out) return;
    *out = CInsectsBackup();
    // The spawn timer is not recorded; after Restore it is 0, so a pending insect comes out at the
    // first Update.
    out->present = active ? 1 : 0;
    out->armed = m_bArmed ? 1 : 0;
    out->counter = m_nPending;
    const int n = std::min(Count(), CInsectsBackup::kInsects);
    for (int i = 0; i < n; i++) m_Insects[static_cast<size_t>(i)]->Save(&out->insects[i]);
}

void CInsectsEffect::Restore(const CInsectsBackup& in) {
    Deactivate();
    m_LoopSound.Stop();
    m_nPending = 0;
    m_fSpawnTimer = 0;
    m_fSpawnPeriod = level.spawnPeriod;
    // Fresh slots first. SetCount also clamps the number to the slots of a backup, which keeps the
    // loop below within in.insects.
    SetCount(level.count);
    m_bArmed = false;
    // Insects without a plant have nothing to climb: the hole comes back clean.
    if (!m_pHole || !m_pHole->GetPlant()) return;
    x = m_pHole->Place().x;
    y = m_pHole->Place().y;
    active = in.present != 0;
    m_bArmed = in.armed != 0;
    for (int i = 0; i < Count(); i++) m_Insects[static_cast<size_t>(i)]->Load(in.insects[i]);
    // The insects still to come are the last ones, none of them out yet.
    int unused = 0;
    while (unused < Count() && !m_Insects[static_cast<size_t>(Count() - 1 - unused)]->alive) unused++;
    // Update takes pending insects from the end of the array, so the counter may not reach back
    // past a slot in use. With four slots, the first two alive, a stored 3 becomes 2.
    m_nPending = std::clamp(in.counter, 0, unused);
    RebuildLists();
    if (active) m_LoopSound.Play();
}
