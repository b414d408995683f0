/*
 * Moves a fixed set of clouds from right to left and recycles each one that leaves the screen. The
 * constructor reads the ranges and sprites but leaves the clouds without a picture, so Place must
 * run before anything is drawn. Update then shifts them and calls Respawn for those past the left
 * edge.
 */
#include "screens/maps/MapClouds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/GameConstants.h"
#include "app/Globals.h"
#include "app/Settings.h"
#include "gui/ControlFactory.h"
#include "hgeresource.h"
#include "hgesprite.h"

namespace {
constexpr const char* kSection = "Window.Map";
constexpr int kMaxClouds = 200;
}

CMapClouds::CMapClouds(int _id) {
    id = _id;
    bStatic = true;
    bVisible = true;
    bEnabled = false;
    int n = std::clamp(g_Settings.GetInt(kSection, "clouds_num", 20), 0, kMaxClouds);
    m_fSpeedMin = g_Settings.GetFloat(kSection, "clouds_speed_min", 0);
    m_fSpeedMax = g_Settings.GetFloat(kSection, "clouds_speed_max", 0);
    // Swapped so that the random range in Respawn always runs from low to high.
    if (m_fSpeedMax < m_fSpeedMin) std::swap(m_fSpeedMin, m_fSpeedMax);
    float alpha = std::clamp(g_Settings.GetFloat(kSection, "clouds_alpha", 0.5f), 0.0f, 1.0f);
    // White in the low 24 bits with the opacity on top: 0.5 * 255 = 127.5 rounds to 128, giving
    // 0x80FFFFFF.
    m_dwColor = 0x00FFFFFF | (DWORD(std::lround(alpha * 255)) << 24);
    float y1 = g_Settings.GetFloat(kSection, "clouds_y1", 0), y2 = g_Settings.GetFloat(kSection, "clouds_y2", 300);
    rect.Set(0, y1, float(kScreenWidth), std::max(y1, y2));
    for (int i = 1;; i++) {
        char name[40];
        snprintf(name, sizeof(name), "sprMap.Cloud.%d", i);
        hgeSprite* s = g_pResources && g_pResources->Has(name) ? CControlFactory::FindSprite(name) : nullptr;
        if (!s) break;
        m_Sprites.push_back(s);
    }
    m_Clouds.resize(size_t(n));
}

// With anywhere set, x is random over the whole width plus one sprite width on each side;
// otherwise the cloud starts one sprite width beyond the right edge and drifts in.
void CMapClouds::Respawn(Cloud& c, bool anywhere) {
    c.sprite = m_Sprites.empty() ? nullptr : m_Sprites[size_t(hge->Random_Int(0, int(m_Sprites.size()) - 1))];
    c.speed = hge->Random_Float(m_fSpeedMin, m_fSpeedMax);
    c.y = hge->Random_Float(rect.y1, rect.y2);
    float w = c.sprite ? c.sprite->GetWidth() : 0;
    c.x = anywhere ? hge->Random_Float(rect.x1 - w, rect.x2 + w) : rect.x2 + w;
}

void CMapClouds::Place() {
    if (!hge) return;
    for (Cloud& c : m_Clouds) Respawn(c, true);
}

void CMapClouds::Update(float dt) {
    if (!hge) return;
    for (Cloud& c : m_Clouds) {
        c.x -= c.speed * dt;
        float w = c.sprite ? c.sprite->GetWidth() : 0;
        // Waits until the cloud is more than its own width left of zero, so it doesn't vanish
        // while still in view.
        if (c.x < -w) Respawn(c, false);
    }
}

void CMapClouds::Render() {
    for (const Cloud& c : m_Clouds) {
        if (!c.sprite) continue;
        // Multiplies the clouds' own opacity by the control's: 128 and 128 give 128 * 128 / 255 +
        // 0.5, which is cut to 64.
        DWORD a = DWORD(float(m_dwColor >> 24) * float(color >> 24) / 255.0f + 0.5f);
        c.sprite->SetColor((m_dwColor & 0x00FFFFFF) | (a << 24));
        c.sprite->Render(c.x, c.y);
    }
}
