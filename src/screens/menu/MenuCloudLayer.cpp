/*
 * Reads a cloud layer's settings, spreads its clouds along an arc and turns them about the
 * circle's centre frame by frame. Build takes parameters, normally filled by Read, and must run
 * before there is anything to update or draw. Place serves both the first spread and the return of
 * a cloud that has passed the arc's end. A cloud stores no angle or radius of its own: Update
 * works them out from its position.
 */
#include "screens/menu/MenuCloudLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/Globals.h"
#include "app/Settings.h"
#include "hgecolor.h"
#include "hgeresource.h"

namespace {
const float kPi = 3.14159265f;
}

// The first gap ends the search: with .1, .2 and .4 present, two sprites come back. The pointers
// are borrowed, and the list is empty without a resource manager or a base.
std::vector<hgeSprite*> CollectNumberedSprites(const char* base) {
    std::vector<hgeSprite*> out;
    if (!g_pResources || !base) return out;
    for (int k = 1;; k++) {
        char name[96];
        snprintf(name, sizeof(name), "%s.%d", base, k);
        hgeSprite* s = g_pResources->Has(name) ? g_pResources->GetSprite(name) : nullptr;
        if (!s) break;
        out.push_back(s);
    }
    return out;
}

void CMenuCloudParams::Read(const char* section) {
    number = std::clamp(g_Settings.GetInt(section, "number", 5), 0, kMaxNumber);
    cx = g_Settings.GetFloat(section, "x", 400);
    cy = g_Settings.GetFloat(section, "y", 1500);
    angMin = kPi / 4;
    angMax = 3 * kPi / 4;
    // The circle's top lies at cy - radius, which is 300 - r wherever the centre is: y 1500 and r
    // 0 give radius 1200 and a top at 300.
    radius = g_Settings.GetFloat(section, "r", 0) + cy - 300;
    radiusRange = g_Settings.GetFloat(section, "r_range", 50);
    // This is a speed along the circle, turned into an angular one below: 12 at radius 1200 gives
    // 0.01 radians a second.
    float v = g_Settings.GetFloat(section, "v", 0);
    // A circle of radius 0 has no speed along it (and must not divide by 0).
    angSpeed = std::fabs(radius) > 1e-3f ? v / radius : 0.0f;
    angRange = g_Settings.GetFloat(section, "ang_range", 0);
    scale = g_Settings.GetFloat(section, "scale", 1.0f);
    scaleRange = g_Settings.GetFloat(section, "scale_range", 0.2f);
    snprintf(spriteBase, sizeof(spriteBase), "spr%s", section);
    colEndTop = g_Settings.GetColor(section, "col_end_top", "ff000000");
    colEndBottom = g_Settings.GetColor(section, "col_end_btm", "ff000000");
}

void CMenuCloud::Render() {
    if (!sprite) return;
    // Clouds can share a sprite, so its vertex colours are set again before each draw.
    for (int i = 0; i < 4; i++) sprite->SetColor(corner[i], i);
    sprite->RenderEx(x, y, rotation, hscale, 0.0f);
}

CMenuCloudLayer::CMenuCloudLayer(int ctrlId) {
    id = ctrlId;
    bStatic = true;
}

CMenuCloudLayer::~CMenuCloudLayer() { Clear(); }

void CMenuCloudLayer::Clear() {
    m_Clouds.clear();
    m_Sprites.clear();
}

void CMenuCloudLayer::Build(const CMenuCloudParams& p) {
    Clear();
    const int number = std::clamp(p.number, 0, CMenuCloudParams::kMaxNumber);
    // All clouds must exist before the first Place, which divides the arc by their count.
    for (int i = 0; i < number; i++) m_Clouds.push_back(std::make_unique<CMenuCloud>());
    m_Sprites = CollectNumberedSprites(p.spriteBase);
    m_fAngSpeed = p.angSpeed;
    m_fAngRange = p.angRange;
    m_fScale = p.scale;
    m_fScaleRange = p.scaleRange;
    m_fRadius = p.radius;
    m_fRadiusRange = p.radiusRange;
    m_fCx = p.cx;
    m_fCy = p.cy;
    m_fAngMin = p.angMin;
    m_fAngMax = p.angMax;
    m_dwEndTop = p.colEndTop;
    m_dwEndBottom = p.colEndBottom;
    // Zero makes HGE seed from the current time, so the layout varies between runs.
    hge->Random_Seed(0);
    for (int i = 0; i < int(m_Clouds.size()); i++) Place(i, true);
}

void CMenuCloudLayer::Place(int i, bool initial) {
    if (i < 0 || i >= int(m_Clouds.size())) return;
    CMenuCloud* c = m_Clouds[size_t(i)].get();
    c->sprite = m_Sprites.empty() ? nullptr : m_Sprites[size_t(hge->Random_Int(0, int(m_Sprites.size()) - 1))];
    float r = m_fRadius + hge->Random_Float(-1, 1) * m_fRadiusRange;
    // The first spread keeps clear of both ends: five clouds on the 90 degree arc start at 60, 75,
    // 90, 105 and 120 degrees, before the random offset.
    float a;
    if (initial)
        a = m_fAngMin + (m_fAngMax - m_fAngMin) / float(std::max(int(m_Clouds.size()) + 1, 2)) * float(i + 1);
    else
        a = m_fAngMin;
    a += hge->Random_Float(-1, 1) * m_fAngRange;
    c->x = m_fCx + std::cos(a) * r;
    c->y = m_fCy - std::sin(a) * r;
    c->rotation = kPi / 2 - a;
    c->hscale = m_fScale * (1 + hge->Random_Float(-1, 1) * m_fScaleRange);
    c->vscale = 0;
    c->color = 0xFFFFFFFF;
    for (DWORD& k : c->corner) k = 0xFFFFFFFF;
}

void CMenuCloudLayer::Update(float dt) {
    if (m_Clouds.empty()) return;
    float step = m_fAngSpeed * dt;
    float cs = std::cos(step), sn = std::sin(step);
    hgeColorRGB endTop(m_dwEndTop), endBottom(m_dwEndBottom), base(m_dwBase);
    for (int i = 0; i < int(m_Clouds.size()); i++) {
        CMenuCloud* c = m_Clouds[size_t(i)].get();
        // Screen y grows downwards, so it is flipped here and back again below. Rotating the
        // offset keeps each cloud's own radius.
        float vx = c->x - m_fCx, vy = m_fCy - c->y;
        float rx = vx * cs - vy * sn, ry = vx * sn + vy * cs;
        float a = std::atan2(ry, rx);
        c->x = m_fCx + rx;
        c->y = m_fCy - ry;
        c->rotation = kPi / 2 - a;
        // The tint starts at the middle and is full at the left edge: x 400 gives 0, x 100 gives
        // 0.75, x 0 gives 1.
        float f = std::clamp((400.0f - c->x) / 400.0f, 0.0f, 1.0f);
        DWORD top = (endTop * f + base * (1 - f)).GetHWColor();
        DWORD bottom = (endBottom * f + base * (1 - f)).GetHWColor();
        c->corner[0] = c->corner[1] = top;
        c->corner[2] = c->corner[3] = bottom;
        if (a > m_fAngMax) Place(i, false);
    }
}

void CMenuCloudLayer::Render() {
    for (const auto& c : m_Clouds) c->Render();
}
