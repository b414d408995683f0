/*
 * Runs an umbrella through opening, standing open and closing, and simulates the drops falling
 * from it. Start draws the open time and marks the hole sheltered; Update then drives a spring
 * towards full openness until the time runs out. Stop only begins the closing: the hole stays
 * sheltered until Update finds the umbrella nearly shut and calls Reset to release it. The flag on
 * says whether it is opening or closing, sheltered whether the hole is still covered, and openness
 * scales the picture, its alpha and the number of drops.
 */
#include "gameplay/effects/StormShelterEffect.h"

#include <algorithm>
#include <cmath>

#include "app/Globals.h"
#include "app/Settings.h"
#include "gameplay/effects/EffectHole.h"
#include "gameplay/effects/EffectSupport.h"
#include "hgeresource.h"
#include "hgesprite.h"
#include "plants/Plant.h"

CShelterSettings g_ShelterSettings;

namespace {

constexpr float kPi = 3.14159265359f;
// Longest step the spring may take; a larger one could make it swing wildly instead of settling.
constexpr float kMaxSpringStep = 0.04f;
constexpr float kClosed = 0.05f;

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

} // namespace

void LoadShelterSettings() {
    const char* n = "Gameplay.Effect.StormShelter";
    // A fresh object supplies the fallbacks, so a missing key gives the built-in default and not
    // the value loaded before.
    CShelterSettings d;
    CShelterSettings& s = g_ShelterSettings;
    s.x = g_Settings.GetFloat(n, "x", d.x);
    s.y = g_Settings.GetFloat(n, "y", d.y);
    s.scale = g_Settings.GetFloat(n, "scale", d.scale);
    s.hide_speed_coeff = g_Settings.GetFloat(n, "hide_speed_coeff", d.hide_speed_coeff);
    s.drop_life_min = g_Settings.GetFloat(n, "drop_life_min", d.drop_life_min);
    s.drop_life_max = g_Settings.GetFloat(n, "drop_life_max", d.drop_life_max);
    s.drop_path = g_Settings.GetFloat(n, "drop_path", d.drop_path);
    s.drop_alpha_min = g_Settings.GetFloat(n, "drop_alpha_min", d.drop_alpha_min);
    s.drop_alpha_max = g_Settings.GetFloat(n, "drop_alpha_max", d.drop_alpha_max);
}

CStormShelterEffect::CStormShelterEffect(IEffectHole* hole)
    : m_pHole(hole), m_pUmbrella(CopyResourceSprite("sprGameplay.Effect.StormShelter")),
      m_pDrop(CopyResourceSprite("sprGameplay.Effect.StormDrop")) {
    m_Show.Load("Sound.ShelterShow");
    m_Hide.Load("Sound.ShelterHide");
}

CStormShelterEffect::~CStormShelterEffect() {
    m_Show.Stop();
    m_Hide.Stop();
}

// The spring swings past 1 before it settles. Render uses the raw value to show that, while
// callers of this get 0..1.
float CStormShelterEffect::GetOpenness() const { return Clamp01(openness); }

void CStormShelterEffect::Start() {
    float lo = durationMin, hi = durationMax;
    // Bad ranges are mended before the draw: a lower end that is not finite becomes 0, such an
    // upper end takes the lower one, and a reversed pair is swapped.
    if (!std::isfinite(lo)) lo = 0;
    if (!std::isfinite(hi)) hi = lo;
    if (hi < lo) std::swap(lo, hi);
    duration = RollFloat(lo, hi);
    timeLeft = duration;
    // Tested before the flag is set below: an umbrella still covering the hole resumes from 0.8
    // instead of springing up from nothing.
    if (sheltered) openness = 0.8f;
    sheltered = true;
    on = true;
    active = true;
    if (m_pHole) m_pHole->SetSheltered(true);
    const CShelterSettings& s = g_ShelterSettings;
    if (m_pHole) {
        x = m_pHole->Place().x + s.x;
        y = m_pHole->Place().y + s.y;
    }
    lift = size = 0;
    if (openness == 0) {
        for (int i = 0; i < kDrops; i++) StartDrop(i, true);
        visibleDrops = 0;
    }
    // A step of 0 works out lift, size and colour without running the clock. The dt > 0 test in
    // Update keeps it from closing a umbrella whose time is 0.
    Update(0);
}

void CStormShelterEffect::Stop() {
    on = false;
    active = false;
}

void CStormShelterEffect::PlaySound() {
    if (!on) {
        m_Hide.Play();
        return;
    }
    // After a reopening, where Start set openness to 0.8, the sound plays at half volume.
    m_Show.SetVolumeScale(openness >= 0.75f ? 0.5f : 1.0f);
    m_Show.Play();
}

// While on, this jumps to the fully open umbrella with its spring at rest. While off, it gives up
// the shelter, which is how Update ends a closing.
void CStormShelterEffect::Reset() {
    if (!on) {
        sheltered = false;
        if (m_pHole) m_pHole->SetSheltered(false);
        coverage = 0;
        return;
    }
    velocity = previousVelocity = 0;
    openness = 1;
    Update(0);
    sheltered = true;
    if (m_pHole) m_pHole->SetSheltered(true);
    coverage = 1;
}

void CStormShelterEffect::Update(float dt) {
    const CShelterSettings& s = g_ShelterSettings;
    if (on) {
        timeLeft -= dt;
        if (timeLeft <= 0 && dt > 0) {
            timeLeft = 0;
            // Stop must come first, because PlaySound picks the closing sound by on being false.
            Stop();
            PlaySound();
        }
    }
    if (const CPlant* p = m_pHole ? m_pHole->GetPlant() : nullptr) {
        const float k = m_pHole->Place().hscale;
        const float ps = p->GetScale();
        // Negative is up the screen: height 100 at plant scale 0.5 and hole scale 1 gives -65, and
        // size is then 0.65.
        lift = -(p->GetHeight() + 30) * ps * k;
        size = (0.7f * ps + 0.3f) * k;
    }
    coverage = Clamp01(coverage + (on ? dt : -dt));
    if (openness != 0) color = (static_cast<DWORD>(255.0f * Clamp01(openness)) << 24) | 0x00FFFFFFu;

    if (on) {
        const float h = std::min(dt, kMaxSpringStep);
        // A pull towards 1 against damping. From rest at 0 with steps of 0.02 s, velocity goes 4
        // then 6.72 and openness 0.08 then 0.2144.
        velocity += h * (200.0f * (1.0f - openness) - 12.0f * previousVelocity);
        openness += h * velocity;
        previousVelocity = velocity;
    } else if (openness != 0) {
        openness += dt * (-openness * s.hide_speed_coeff);
        // Losing a share each step never reaches 0, so the rest is cut off here. At a coefficient
        // of 2 that comes about 1.5 s after a full opening.
        if (openness < kClosed) {
            openness = 0;
            velocity = previousVelocity = 0;
            Reset();
        }
    }

    const float st = Clamp01(storm);
    // Half open in a storm of 0.5, 5 of the 20 drops are wanted.
    wantedDrops = static_cast<int>(Clamp01(openness) * static_cast<float>(kDrops) * st);
    if (visibleDrops == 0 && wantedDrops == 0) return;
    visibleDrops = 0;
    for (int i = 0; i < kDrops; i++) {
        MoveDrop(i, dt);
        if (m_Drops[i].active) visibleDrops++;
    }
    // A pick that hits a drop already in use costs a try, so the wanted number may take several
    // frames to reach.
    for (int tries = 0; tries < 10 && visibleDrops < wantedDrops; tries++) {
        const int i = RollInt(0, kDrops - 1);
        if (m_Drops[i].active) continue;
        StartDrop(i, false);
        visibleDrops++;
    }
}

void CStormShelterEffect::StartDrop(int i, bool hidden) {
    const CShelterSettings& s = g_ShelterSettings;
    Drop& d = m_Drops[i];
    float lo = s.drop_life_min, hi = s.drop_life_max;
    if (hi < lo) std::swap(lo, hi);
    // A drop of no life would fall at an infinite speed.
    const float life = std::max(RollFloat(lo, hi), kMinDropLife);
    d.delay = static_cast<float>(RollInt(0, 5)) * 0.5f;
    if (hidden) {
        d.active = false;
        return;
    }
    d.active = true;
    d.ox = RollFloat(-50, 50);
    d.oy = 0;
    const float u = std::min(std::fabs(d.ox) / 50.0f, 1.0f);
    // Drops further out lean more, up to 60 degrees: ox 25 gives 45 degrees, outwards to the
    // right.
    const float turn = u * (2 - u) * kPi / 3 * (d.ox < 0 ? 1.0f : -1.0f);
    const float speed = s.drop_path / life;
    // (0, speed) turned: a positive turn leans the drop to the left.
    d.vx = -std::sin(turn) * speed;
    d.vy = std::cos(turn) * speed;
    // The acceleration bends the path until the drop falls straight down at full speed when its
    // life ends.
    d.ax = (0 - d.vx) / life;
    d.ay = (speed - d.vy) / life;
    d.alpha = RollFloat(std::min(s.drop_alpha_min, s.drop_alpha_max), std::max(s.drop_alpha_min, s.drop_alpha_max));
    // Alpha doubles as the life clock: MoveDrop retires the drop when it reaches 0.
    d.alphaRate = -d.alpha / life;
}

void CStormShelterEffect::MoveDrop(int i, float t) {
    Drop& d = m_Drops[i];
    if (!d.active) return;
    if (d.delay != 0) {
        d.delay -= t;
        if (d.delay < 0) d.delay = 0;
        return;
    }
    d.alpha += d.alphaRate * t;
    if (d.alpha > 0) {
        d.ox += d.vx * t;
        d.oy += d.vy * t;
        d.vx += d.ax * t;
        d.vy += d.ay * t;
    } else {
        d.active = false;
        d.alpha = 0;
    }
}

void CStormShelterEffect::Render() {
    if (openness == 0) return;
    const CShelterSettings& s = g_ShelterSettings;
    const float rot = m_pHole ? m_pHole->Place().rotation : rotation;
    const float a = kPi / 2 - rot;
    const float px = x + std::cos(a) * lift, py = y + std::sin(a) * lift;
    const float k = size * s.scale;
    if (m_pUmbrella) {
        m_pUmbrella->SetColor(color);
        // Height follows the square of openness, so at 0.5 the umbrella has half its width but a
        // quarter of its height.
        m_pUmbrella->RenderEx(px, py, 0, k * openness, k * openness * openness);
    }
    if (!m_pDrop) return;
    const float base = std::floor(255.0f * Clamp01(openness) * Clamp01(storm));
    for (const Drop& d : m_Drops) {
        if (d.alpha == 0 || d.delay != 0 || !d.active) continue;
        const DWORD alpha = static_cast<DWORD>(std::clamp(base * d.alpha, 0.0f, 255.0f));
        m_pDrop->SetColor((alpha << 24) | 0x00FFFFFFu);
        // Turns the drop along its path; falling straight down gives an angle of 0.
        m_pDrop->RenderEx(px + d.ox * k, py + 10 + d.oy * k, std::atan2(d.vy, d.vx) - kPi / 2);
    }
}
