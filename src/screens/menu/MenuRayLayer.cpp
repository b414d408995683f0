/*
 * Keeps a fixed set of light rays, each of which brightens, fades and is then placed anew. Build
 * creates the rays and gives each a first Spawn; Update ages them and calls Spawn again when a
 * lifetime is over. Slots divide the angular range and keep rays apart, so Spawn has to look at
 * the whole set before it places one.
 */
#include "screens/menu/MenuRayLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/Globals.h"
#include "app/Settings.h"
#include "screens/menu/MenuCloudLayer.h"

namespace {
const float kPi = 3.14159265f;
}

void CMenuRayParams::Read(const char* section) {
    number = std::clamp(g_Settings.GetInt(section, "number", 0), 0, kMaxNumber);
    // Rays need at least one angular position to take (and to divide by).
    slots = std::max(1, g_Settings.GetInt(section, "slots", 0));
    x = g_Settings.GetFloat(section, "x", 0);
    y = g_Settings.GetFloat(section, "y", 0);
    // Angles are given in units of pi: 0.5 means 90 degrees.
    angStart = g_Settings.GetFloat(section, "ang_start", 0) * kPi;
    angEnd = g_Settings.GetFloat(section, "ang_end", 0) * kPi;
    r = g_Settings.GetFloat(section, "r", 0);
    lifetimeMin = g_Settings.GetFloat(section, "lifetime_min", 1.0f);
    lifetimeMax = g_Settings.GetFloat(section, "lifetime_max", 1.0f);
    scale = g_Settings.GetFloat(section, "scale", 1.0f);
    scaleRange = g_Settings.GetFloat(section, "scale_range", 0);
    scaleSpeed = g_Settings.GetFloat(section, "scale_speed", 1.0f);
    colStart = hgeColorRGB(g_Settings.GetColor(section, "col_start", "00ffffff"));
    colEnd = hgeColorRGB(g_Settings.GetColor(section, "col_end", "a0ffffff"));
    snprintf(spriteBase, sizeof(spriteBase), "spr%s", section);
}

CMenuRayLayer::CMenuRayLayer(int ctrlId) {
    id = ctrlId;
    bStatic = true;
}

CMenuRayLayer::~CMenuRayLayer() { Clear(); }

void CMenuRayLayer::Clear() {
    m_Rays.clear();
}

void CMenuRayLayer::Build(const CMenuRayParams& p) {
    Clear();
    m_Params = p;
    if (m_Params.slots < 1) m_Params.slots = 1;
    m_Params.number = std::clamp(m_Params.number, 0, CMenuRayParams::kMaxNumber);
    m_Sprites = CollectNumberedSprites(m_Params.spriteBase);
    // Every ray starts with slot -1, which no draw can yield, so rays not yet spawned block no
    // position.
    for (int i = 0; i < m_Params.number; i++) {
        auto r = std::make_unique<CMenuRay>();
        r->slot = -1;
        r->intensity = 1.0f;
        m_Rays.push_back(std::move(r));
    }
    for (int i = 0; i < int(m_Rays.size()); i++) Spawn(i, true);
}

bool CMenuRayLayer::Spawn(int i, bool initial) {
    if (i < 0 || i >= int(m_Rays.size())) return false;
    CMenuRay* ray = m_Rays[size_t(i)].get();
    const CMenuRayParams& p = m_Params;
    // Ten draws at most, so a crowded layer cannot loop forever. On failure the age and lifetime
    // stay as they were, which is what makes Update call again.
    int budget = 10;
    for (;;) {
        int slot = hge->Random_Int(0, p.slots - 1);
        bool clash = false;
        for (const auto& o : m_Rays)
            if (o.get() != ray && o->slot == slot) clash = true;
        ray->slot = slot;
        if (!clash) break;
        if (--budget < 1) return false;
    }
    ray->sprite = m_Sprites.empty() ? nullptr : m_Sprites[size_t(hge->Random_Int(0, int(m_Sprites.size()) - 1))];
    ray->color = p.colStart.GetHWColor();
    // The end angle itself is not used: 8 slots from 0 to 180 degrees stand 22.5 apart, the last
    // at 157.5.
    float a = p.angStart + (p.angEnd - p.angStart) / float(p.slots) * float(ray->slot);
    ray->rotation = a;
    ray->x = p.x + std::cos(a) * p.r;
    ray->y = p.y + std::sin(a) * p.r;
    ray->vscale = 1.0f;
    float s = 1 + hge->Random_Float(0, 1) * p.scaleRange;
    // Half of the rays on average are widened and half narrowed by the same factor: a range of 0.5
    // gives at most 1.5 times the scale or at least the scale divided by 1.5.
    ray->hscale = hge->Random_Int(0, 1) == 1 ? p.scale * s : p.scale / s;
    ray->lifetime = hge->Random_Float(p.lifetimeMin, p.lifetimeMax);
    // A negative age is a delay before the ray shows. The random delay keeps the first rays from
    // pulsing in step.
    ray->age = initial ? -hge->Random_Float(0, ray->lifetime) : 0.0f;
    return true;
}

void CMenuRayLayer::Update(float dt) {
    for (int i = 0; i < int(m_Rays.size()); i++) {
        CMenuRay* ray = m_Rays[size_t(i)].get();
        ray->age += dt;
        if (ray->age < 0) {
            ray->color = 0;
        } else if (ray->age <= ray->lifetime && ray->lifetime > 0) {
            float t = ray->age / ray->lifetime;
            // The blend peaks at mid-life: age 0.5 of lifetime 2 gives t 0.25 and k 0.75, so with
            // alphas 0 and 160 the ray has 120 before intensity is applied.
            float k = 4 * t * (1 - t);
            hgeColorRGB c = m_Params.colStart * (1 - k) + m_Params.colEnd * k;
            c.a *= ray->intensity;
            ray->color = c.GetHWColor();
            ray->hscale += m_Params.scaleSpeed * dt;
        } else {
            // Also reached with a lifetime of 0, as after a failed first Spawn; the test above
            // keeps that from dividing by zero.
            Spawn(i, false);
        }
    }
}

void CMenuRayLayer::Render() {
    for (const auto& r : m_Rays) r->Render();
}
