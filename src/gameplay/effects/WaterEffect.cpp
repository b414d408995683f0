/*
 * Shows that a plant lacks water, with a bobbing drop over spreading rings, and drains its health
 * meanwhile. Start sets thirsty if the plant has reached StageMin, and that flag then steers
 * Update: health falls after a delay, the drop fades in and each finished ring begins again. Stop
 * clears the flag, after which the drop fades out and the rings run to their end, so Update must
 * go on being called for that. Reset skips the build-up and goes straight to the settled picture.
 */
#include "gameplay/effects/WaterEffect.h"

#include <algorithm>
#include <cmath>

#include "app/Globals.h"
#include "app/Settings.h"
#include "gameplay/effects/EffectHole.h"
#include "gameplay/effects/EffectSupport.h"
#include "hgeresource.h"
#include "hgesprite.h"
#include "plants/Plant.h"

CWaterSettings g_WaterSettings;

namespace {

constexpr float kTwoPi = 6.28318530718f;

DWORD White(float alpha) {
    const float a = std::clamp(alpha, 0.0f, 1.0f);
    return (static_cast<DWORD>(a * 255.0f) << 24) | 0x00FFFFFFu;
}

} // namespace

// Puts the settings into the ranges the divisions here rely on and derives the gap between rings:
// 3 waves of 3 s start 1 s apart, and no waves give a gap of 0. The tests are written as !(v > 0)
// so that NaN is replaced too. Repeating the call changes nothing.
void PrepareWaterSettings(CWaterSettings& s) {
    s.waves_num = std::clamp(s.waves_num, 0, CWaterEffect::kMaxWaves);
    if (!(s.wave_time_max > 0)) s.wave_time_max = 1.0f;
    if (!(s.drop_period > 0)) s.drop_period = 1.0f;
    s.interval = s.waves_num > 0 ? s.wave_time_max / static_cast<float>(s.waves_num) : 0.0f;
}

void LoadWaterSettings() {
    const char* n = "Gameplay.Effect.Water";
    CWaterSettings d;
    CWaterSettings& s = g_WaterSettings;
    s.x = g_Settings.GetFloat(n, "x", d.x);
    s.y = g_Settings.GetFloat(n, "y", d.y);
    s.HealthDec = g_Settings.GetFloat(n, "HealthDec", d.HealthDec);
    s.HealthDecDelay = g_Settings.GetFloat(n, "HealthDecDelay", d.HealthDecDelay);
    s.StageMin = g_Settings.GetInt(n, "StageMin", d.StageMin);
    s.waves_num = g_Settings.GetInt(n, "waves_num", d.waves_num);
    s.wave_time_max = g_Settings.GetFloat(n, "wave_time_max", d.wave_time_max);
    s.wave_alpha_max = g_Settings.GetFloat(n, "wave_alpha_max", d.wave_alpha_max);
    s.wave_scale_max = g_Settings.GetFloat(n, "wave_scale_max", d.wave_scale_max);
    s.wave_scale_min = g_Settings.GetFloat(n, "wave_scale_min", d.wave_scale_min);
    s.drop_show_time = g_Settings.GetFloat(n, "drop_show_time", d.drop_show_time);
    s.drop_hide_time = g_Settings.GetFloat(n, "drop_hide_time", d.drop_hide_time);
    s.drop_y_max = g_Settings.GetFloat(n, "drop_y_max", d.drop_y_max);
    s.drop_period = g_Settings.GetFloat(n, "drop_period", d.drop_period);
    // Tested before PrepareWaterSettings corrects the values, or there would be nothing left to
    // report.
    if (hge && (s.waves_num < 0 || s.waves_num > CWaterEffect::kMaxWaves || !(s.wave_time_max > 0) || !(s.drop_period > 0)))
        hge->System_Log("Water effect -- waves_num must be 0..%d and wave_time_max, drop_period above 0",
                        CWaterEffect::kMaxWaves);
    PrepareWaterSettings(s);
}

CWaterEffect::CWaterEffect(IEffectHole* hole)
    : m_pHole(hole), m_pDrop(CopyResourceSprite("sprGameplay.Effect.WaterDrop")),
      m_pShadow(CopyResourceSprite("sprGameplay.Effect.WaterShadow")),
      m_pWave(CopyResourceSprite("sprGameplay.Effect.WaterWave")) {
    m_Sound.Load("Sound.TreeNoWater");
    // Settings that were never loaded still need their interval worked out, and the wave count
    // must be in range before it sizes the list.
    PrepareWaterSettings(g_WaterSettings);
    m_Waves.resize(static_cast<size_t>(g_WaterSettings.waves_num));
}

CWaterEffect::~CWaterEffect() { m_Sound.Stop(); }

void CWaterEffect::InitWave(size_t i) {
    const CWaterSettings& s = g_WaterSettings;
    Wave& w = m_Waves[i];
    // A negative clock is a waiting time: with an interval of 0.5, wave 2 starts at -1 and stays
    // unseen for a second.
    w.clock = -s.interval * static_cast<float>(i);
    w.scale = 0;
    w.alpha = s.wave_alpha_max;
    w.alive = true;
}

void CWaterEffect::UpdateWave(size_t i, float dt) {
    const CWaterSettings& s = g_WaterSettings;
    Wave& w = m_Waves[i];
    w.clock += dt;
    if (!w.alive || w.clock < 0) return;
    const float t = std::min(w.clock / s.wave_time_max, 1.0f);
    if (t >= 1.0f) {
        if (thirsty) {
            InitWave(i);
            // InitWave would make the ring wait for its turn again, so the clock is put back to 0
            // to follow on at once. t is still 1 below, which leaves the ring fully faded for this
            // step.
            w.clock = 0;
        } else {
            w.alive = false;
        }
    }
    // Fast at first, then slowing: halfway through, e is 0.75, so scales of 0.2 to 1 give 0.8,
    // while alpha falls evenly to half.
    const float e = (2 - t) * t;
    w.scale = (1 - e) * s.wave_scale_min + e * s.wave_scale_max;
    w.alpha = (1 - t) * s.wave_alpha_max;
}

void CWaterEffect::Start() {
    const CWaterSettings& s = g_WaterSettings;
    if (m_pHole) {
        x = m_pHole->Place().x + s.x;
        y = m_pHole->Place().y + s.y;
    }
    dropOffset = dropClock = dropAlpha = 0;
    const CPlant* p = m_pHole ? m_pHole->GetPlant() : nullptr;
    if (p && p->GetStage() >= s.StageMin) {
        thirsty = true;
        healthDelay = s.HealthDecDelay;
    }
    active = thirsty;
    for (size_t i = 0; i < m_Waves.size(); i++) InitWave(i);
}

void CWaterEffect::Stop() {
    thirsty = false;
    active = false;
}

void CWaterEffect::Update(float dt) {
    const CWaterSettings& s = g_WaterSettings;
    if (m_pHole && m_pHole->GetPlant() && thirsty && enabled) {
        // The step that ends the delay already takes its health.
        if (healthDelay > 0) healthDelay -= dt;
        // Once the delay is used up, health falls by HealthDec a second for as long as the plant
        // is thirsty.
        if (!(healthDelay > 0)) {
            healthDelay = 0;
            m_pHole->AddPlantHealth(-s.HealthDec * dt);
        }
    }
    dropAlpha += thirsty ? RampStep(dt, s.drop_show_time) : -RampStep(dt, s.drop_hide_time);
    dropAlpha = std::clamp(dropAlpha, 0.0f, 1.0f);
    dropClock += dt;
    // The remainder is kept so that the bobbing runs on smoothly: with a period of 2, a clock of
    // 2.1 becomes 0.1.
    if (dropClock >= s.drop_period) dropClock = std::fmod(dropClock, s.drop_period);
    if (!(dropClock >= 0)) dropClock = 0;
    // One full swing a period, lowest on the screen after a quarter of it when drop_y_max is
    // positive.
    dropOffset = std::sin(dropClock * kTwoPi / s.drop_period) * s.drop_y_max;
    for (size_t i = 0; i < m_Waves.size(); i++) UpdateWave(i, dt);
}

// Rings come first, then the shadow, then the drop, so that the drop lies on top. Only the drop
// takes the bobbing offset; the shadow stays in place.
void CWaterEffect::Render() {
    if (m_pWave)
        for (const Wave& w : m_Waves) {
            if (!w.alive || w.clock < 0) continue;
            m_pWave->SetColor(White(w.alpha));
            m_pWave->RenderEx(x, y, 0, w.scale);
        }
    if (dropAlpha != 0) {
        const DWORD c = White(dropAlpha);
        if (m_pShadow) {
            m_pShadow->SetColor(c);
            m_pShadow->RenderEx(x, y, 0);
        }
        if (m_pDrop) {
            m_pDrop->SetColor(c);
            m_pDrop->RenderEx(x, y + dropOffset, 0);
        }
    }
}

void CWaterEffect::Reset() {
    const CWaterSettings& s = g_WaterSettings;
    dropAlpha = thirsty ? 1.0f : 0.0f;
    for (size_t i = 0; i < m_Waves.size(); i++) {
        if (thirsty) {
            InitWave(i);
            // One whole wave time spreads the rings over the cycle as if they had long been
            // running. With 3 waves of 3 s the clocks reach 3, 2 and 1, and the first wraps to 0.
            UpdateWave(i, s.wave_time_max);
        } else {
            m_Waves[i].alive = false;
        }
    }
}
